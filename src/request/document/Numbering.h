#pragma once

#include <string>

namespace db {
class Connection;
}

namespace request::document {

/** The prefixes and counter columns of the four request-order kinds: 0 RO, 1 consignment order, 2 RJEP, 3 order
 *  form. */
struct RequestOrderKind {
    const char* prefix;
    const char* counterColumn;
};
/** The kind's index: 0 to 3, and 0 for any other number. */
int requestOrderKindIndex(int kind);
/** The kind with this index (requestOrderKindIndex). */
const RequestOrderKind& requestOrderKind(int kind);

/** The next document number: at TZRA with IsWDEntered from the site's procedure, elsewhere one above the highest
 *  whole document number ("1" when there is none), counted in exact digits, never through a double; a consolidation's
 *  number (TZRA) also above the other consolidations'. A number longer than the column's 20 characters is refused.
 *  Reserves nothing by itself: a caller that stores the number draws it in the transaction that writes the
 *  document. */
std::string getNewDocNumber(db::Connection& connection, bool consolidation = false);

/** Advances the TZRA document counter. */
void updateDocumentNumber(db::Connection& connection);

/** Whether a request with this number (trimmed) is stored. */
bool verifyDocumentNumber(db::Connection& connection, const std::string& documentNumber);

/** The next request-order number of a kind ("RO-2024-15"), "" when the counter table has no row; advances the
 *  kind's counter in every case. */
std::string getNewRONumber(db::Connection& connection, int kind);

} // namespace request::document
