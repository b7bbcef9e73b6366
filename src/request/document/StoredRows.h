#pragma once

#include <set>
#include <string>
#include <utility>

namespace db {
class Connection;
}

namespace request::document {

/** The request table a document is stored in: the consolidation table for a consolidation. */
const char* requestTable(bool consolidation);

/** What the request table holds of one document when it is read. */
struct StoredRows {
    std::string text; ///< every column of every row: two reads are equal only when nothing changed between them
    bool exists = false; ///< the table holds a row of the document
    bool editable = true; ///< every row is pending (no status), unverified and, for a request order, unposted
    /// each row's TargetLocationID and UserID: whose unit it is for and who saved it (a save writes one pair)
    std::set<std::pair<std::string, std::string>> owners;
};

/** Reads the stored rows of a document (its trimmed number) in the request table or the consolidation table. */
StoredRows readStoredRows(db::Connection& connection, bool consolidation, const std::string& documentNumber);

/** Reads the stored rows of a request order (its trimmed number). */
StoredRows readStoredRequestOrder(db::Connection& connection, const std::string& requestOrderNumber);

} // namespace request::document
