#pragma once

#include "request/document/Notice.h"

#include <optional>
#include <string>
#include <vector>

namespace request::document {

/** What the checks of a new or changed line read: the entry fields as typed, the site and its flags, and what the
 *  caller looked up (the lines already entered, the pending-request and request-order tests). */
struct LineEntry {
    std::string site; ///< the site code, compared exactly
    bool allowWDZeroOnHand = false; ///< hospital flag: no request for an item without stock
    bool stockLimit = false; ///< pharmacy switch "5": no quantity above the stock on hand
    bool addMode = true; ///< a new line (False when an entered line is being changed)

    std::string itemCode;
    std::string quantity; ///< as typed
    std::string unitCost; ///< as typed
    std::string onHand; ///< the stock on hand at the issuing location
    std::string ppmp; ///< the unit's remaining plan allocation, a number or "CONS" (site Q7XB)
    std::string blockedQty; ///< expired, damaged and reserved stock at the source (site VOQ)

    std::vector<std::string> enteredCodes; ///< the item codes of the lines already entered
    bool pendingRequest = false; ///< another request of the unit waits for the item (site Q7XB)
    bool onRequestOrderList = false; ///< the item is on the request's order list (site Q7XB)
};

/** What becomes of a line that passed every check. */
enum class LineOutcome { Write, ToRequestOrder, Refused };

/** The answer of the checks. The caller shows the warnings (the line goes on), then asks the question when there is
 *  one (No refuses the line with the focus in the quantity), then shows the messages; the outcome holds after a Yes.
 *  A refusal names the field that gets the focus (None: it stays where it is). */
struct LineVerdict {
    std::vector<Notice> warnings;
    std::optional<Notice> question;
    LineOutcome outcome = LineOutcome::Write;
    std::vector<Notice> messages;
    EntryField focus = EntryField::None;

    bool refused() const { return outcome == LineOutcome::Refused; }
};

/** The checks of the OK command on one line, in their order: the item already entered, a pending request (Q7XB), the
 *  code, the quantity, the pharmacy's stock limit, a zero quantity, the unit cost, a negative quantity, no stock
 *  when the hospital requires it, the above-stock warning (KARVEN), the plan allocation (Q7XB), the stock on hand
 *  by site, the request-order list (Q7XB) and the blocked stock (VOQ). */
LineVerdict checkLine(const LineEntry& entry);

/** The number a field holds: its value when numeric ("1,234.5" is 1234.5), else the number its text starts with
 *  ("12 PCS" is 12, "" and "CONS" are 0). */
double fieldNumber(const std::string& text);

/** Whether two item codes name the same item: as numbers when both are numeric ("00123" and "123"), otherwise as
 *  text with the blanks around them ignored (so "P001" and "P002" differ). */
bool sameItemCode(const std::string& a, const std::string& b);

/** The index of the first code in codes that names the same item as code; none when no code does. */
std::optional<std::size_t> findItemCode(const std::vector<std::string>& codes, const std::string& code);

} // namespace request::document
