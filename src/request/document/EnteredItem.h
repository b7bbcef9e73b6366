#pragma once

#include "request/document/LineChecks.h"
#include "request/document/Notice.h"

#include <optional>
#include <string>

class clsItem;

namespace db {
class Connection;
}

namespace request::document {

/** Where a line is entered: the request's two locations, its mode and its numbers, as item entry reads them from
 *  the screen (the import from its command line). */
struct EntryPlace {
    bool requestMode = true; ///< False for a return
    std::string unitID; ///< the requesting (or returning) unit
    std::string sourceID; ///< the source (or, for a return, the target) location
    std::string documentNumber = "NEW";
    std::string requestOrderNumber = "NEW";

    /** The location whose stock the line takes: the source of a request, the unit of a return. */
    const std::string& issuingID() const { return requestMode ? sourceID : unitID; }
};

/** Loads the item of a code at the issuing location as the code button accepts it: an item the unit's look-up
 *  offers (active in the master, stocked and active at the unit, active at the source, no fixed asset), not
 *  inactive at the issuing location, and with stock where the hospital requires it. Nothing when accepted;
 *  otherwise the box that refuses it ("Item not found.", the inactive item, no stock). */
std::optional<Notice> loadEnteredItem(
    db::Connection& connection, clsItem& item, const std::string& code, const EntryPlace& place);

/** The unit cost offered for a loaded item: the list cost at ZEPRA, else the stock's average cost with Switch59,
 *  else the list cost. */
std::string offeredUnitCost(clsItem& item);

/** What the checks of OK read for a new line of a loaded item: the site and its flags, the item's stock at the
 *  issuing location, and by site the plan allocation (Q7XB), other pending requests (Q7XB) and the blocked stock
 *  (VOQ). The caller adds the lines already entered and the request-order list. */
LineEntry enteredLine(db::Connection& connection, const EntryPlace& place, clsItem& item, const std::string& quantity,
    const std::string& unitCost);

} // namespace request::document
