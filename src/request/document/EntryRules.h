#pragma once

#include "request/document/Notice.h"

#include <optional>
#include <string>

namespace request::document {

/** Where an item code is searched: the requesting location (its name shown by the lookup) and the location whose
 *  stock is shown. */
struct ItemSearch {
    std::string locationName;
    std::string locationID;
    std::string sourceLocationID;
};

/** The search of an entered code. The unit in targetID asks the source in sourceID; a return (requestMode False)
 *  searches the other way round. At GRI the item is searched in the unit alone, without a source. */
ItemSearch itemSearch(const std::string& site, bool requestMode, const std::string& targetID,
    const std::string& targetName, const std::string& sourceID);

/** The figures of a found item that decide whether it may go on a request. */
struct FoundItem {
    int itemStatus = 0; ///< 1: inactive
    double onHand = 0;
    std::string itemName;
    std::string itemDesc;
};

/** Whether a found item may be entered. */
enum class FoundItemCheck { Accepted, Inactive, NoStock };

struct FoundItemVerdict {
    FoundItemCheck check = FoundItemCheck::Accepted;
    Notice notice; ///< the box of a refusal
};

/** An inactive item is refused with its name; when the hospital allows no request without stock, an item with
 *  nothing on hand is refused (with the site's own words at MOVKAT). */
FoundItemVerdict checkFoundItem(const std::string& site, bool allowWDZeroOnHand, const FoundItem& item);

/** The box of a code that finds no item stocked at the unit and, when one is searched, the source. */
Notice unknownCodeNotice(const std::string& code, const std::string& unitName, const std::string& sourceName);

/** The unit cost offered for a found item: the list cost at ZEPRA, else the average cost with Switch59 on, else the
 *  list cost; a chosen cost other than the plain list cost shows four decimals. */
std::string offeredUnitCost(const std::string& site, bool switch59, double listCost, double averageCost);

/** A typed quantity as the entry field keeps it: "" is "0", a number is rounded to a whole number ("2.6" is "3");
 *  anything else is no quantity (nothing returned). */
std::optional<std::string> validQuantity(const std::string& typed);

/** A typed unit cost as the entry field keeps it: "" is "0.00", a cost of zero or less "0.00", another number is
 *  kept as typed; anything else is no cost (nothing returned). */
std::optional<std::string> validUnitCost(const std::string& typed);

/** The line total of a quantity and a unit cost, "###,###,##0.0000"; a field that is not numeric counts 0. */
std::string lineTotal(const std::string& quantity, const std::string& unitCost);

} // namespace request::document
