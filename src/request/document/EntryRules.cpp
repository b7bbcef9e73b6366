/*
 * Pure rules of item entry that touch no database: where a code is searched, whether a found item
 * may be entered, the box for an unknown code, the offered unit cost, how a typed quantity and
 * cost are kept, and a line's total. Each function takes the site and the flags it needs as
 * arguments, so callers read them first.
 */
#include "request/document/EntryRules.h"

#include "core/Convert.h"

namespace request::document {

ItemSearch itemSearch(const std::string& site, bool requestMode, const std::string& targetID,
    const std::string& targetName, const std::string& sourceID)
{
    // GRI searches the unit alone, so the source ID is left empty. In every case the name shown is
    // the unit's, and a return only swaps the two IDs.
    if (site == "GRI")
        return {targetName, targetID, ""};
    if (requestMode)
        return {targetName, targetID, sourceID};
    return {targetName, sourceID, targetID};
}

FoundItemVerdict checkFoundItem(const std::string& site, bool allowWDZeroOnHand, const FoundItem& item)
{
    // The inactive check comes first, so an inactive item with no stock is reported as inactive.
    if (item.itemStatus == 1)
        return {FoundItemCheck::Inactive,
            {item.itemName + " " + item.itemDesc + " is inactive.", Icon::Information, kApplicationTitle}};
    if (allowWDZeroOnHand && item.onHand <= 0) {
        const char* text = site == "MOVKAT" ? "The item requested has no Stocks left."
                                            : "Quantity requested is greater than item on hand.";
        return {FoundItemCheck::NoStock, {text, Icon::Critical, kApplicationTitle}};
    }
    return {};
}

Notice unknownCodeNotice(const std::string& code, const std::string& unitName, const std::string& sourceName)
{
    const std::string where = sourceName.empty() ? unitName : unitName + " and " + sourceName;
    return {"No item with code " + code + " is stocked at " + where + ".", Icon::Information, kApplicationTitle};
}

std::string offeredUnitCost(const std::string& site, bool switch59, double listCost, double averageCost)
{
    if (site == "ZEPRA")
        return core::formatNumber(listCost, "########0.0000");
    if (switch59)
        return core::formatNumber(averageCost, "########0.0000");
    return core::numberText(listCost);
}

std::optional<std::string> validQuantity(const std::string& typed)
{
    if (typed.empty())
        return "0";
    if (!core::isNumeric(typed))
        return std::nullopt;
    return core::formatNumber(core::toNumber(typed), "#########0");
}

std::optional<std::string> validUnitCost(const std::string& typed)
{
    if (typed.empty())
        return "0.00";
    if (!core::isNumeric(typed))
        return std::nullopt;
    // A positive number is returned as typed, not reformatted: "12.5" stays "12.5", while "-3"
    // becomes "0.00".
    return core::toNumber(typed) <= 0 ? std::string("0.00") : typed;
}

std::string lineTotal(const std::string& quantity, const std::string& unitCost)
{
    const double q = core::isNumeric(quantity) ? core::toNumber(quantity) : 0;
    const double cost = core::isNumeric(unitCost) ? core::toNumber(unitCost) : 0;
    return core::formatNumber(q * cost, "###,###,##0.0000");
}

} // namespace request::document
