#pragma once

#include <string>

namespace db {
class Connection;
}

namespace request::document {

/** What is left of the unit's procurement-plan (PPMP) allocation for the item, as the server gives it: a number,
 *  or "CONS" for an item on consignment; "0" when the server gives no row. */
std::string ppmpAllocation(db::Connection& connection, const std::string& unitID, const std::string& itemCode);

/** The item's blocked stock at the source (expired lots, damaged and reserved quantities) as text; "0" when the
 *  source has no stock row of it. */
std::string blockedQuantity(db::Connection& connection, const std::string& sourceID, const std::string& itemCode);

/** The item's planned unit cost (its list cost when it has none); 0 for an unknown item. */
double ppmpCost(db::Connection& connection, const std::string& itemCode);

/** Whether another request of the unit (a request line or a pending request-order line, in other documents than
 *  these two) waits for the item. */
bool hasPendingRequest(db::Connection& connection, const std::string& itemCode, const std::string& unitID,
    const std::string& documentNumber, const std::string& requestOrderNumber);

/** Whether the item is a kit: the kit procedure lists components for it. */
bool isKit(db::Connection& connection, const std::string& itemCode);

} // namespace request::document
