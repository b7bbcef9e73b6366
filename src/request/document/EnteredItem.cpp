/*
 * Looks up an item typed at entry and builds the figures for its detail line. loadEnteredItem
 * loads the item for the issuing location, applies the site's found-item check, and then confirms
 * that the unit's lookup would offer it. It returns a notice to show, or nothing when the item is
 * accepted. offeredUnitCost picks between list and average cost by site and switch. enteredLine
 * fills a LineEntry with the current site's rules plus PPMP and pending-request figures at Q7XB,
 * or the blocked quantity at VOQ.
 */
#include "request/document/EnteredItem.h"

#include "app/AppState.h"
#include "app/HospitalInfo.h"
#include "app/SqlText.h"
#include "core/Convert.h"
#include "db/Connection.h"
#include "records/clsItem.h"
#include "request/document/EntryRules.h"
#include "request/document/ItemFigures.h"

using app::sqlText;

namespace request::document {

namespace {

// The filter of the item lookup for one code: what the unit's search would list.
bool offeredByLookup(db::Connection& connection, const std::string& code, const ItemSearch& search)
{
    // Joins are added only for the places that are known. D keeps items the unit stocks, and E,
    // only when both unit and source are given, keeps items active at the source. With no unit,
    // only the master status and the fixed-asset test filter. The classification is left-joined so
    // an unclassified item is not dropped.
    std::string sql = "SELECT A.ItemID FROM INVENTORY..tbInvMaster A";
    if (!search.locationID.empty())
        sql += " INNER JOIN INVENTORY..tbInvent D ON A.ItemID = D.ItemID AND D.LocationID = '"
            + sqlText(search.locationID) + "'";
    sql += " LEFT OUTER JOIN INVENTORY..tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID";
    if (!search.locationID.empty() && !search.sourceLocationID.empty())
        sql += " INNER JOIN INVENTORY..tbInvent E ON E.ItemID = A.ItemID AND E.LocationID = '"
            + sqlText(search.sourceLocationID) + "' AND E.ItemStatus = 0";
    sql += " WHERE (A.ItemStatus = 0 OR A.ItemStatus IS NULL)";
    if (!search.locationID.empty())
        sql += " AND (D.ItemStatus = 0 OR D.ItemStatus IS NULL)";
    sql += " AND ISNULL(C.IsFixedAsset, 0) <> 1 AND A.ItemID = '" + sqlText(code) + "'";
    return connection.open(sql).recordCount() > 0;
}

} // namespace

std::optional<Notice> loadEnteredItem(
    db::Connection& connection, clsItem& item, const std::string& code, const EntryPlace& place)
{
    const std::string& site = app::state().ClientName;
    // A failed load and a lookup that would not list the item give the same notice.
    const Notice notFound{"Item not found.", Icon::Information, kApplicationTitle};
    item.ActiveConnection(&connection);
    if (!item.LoadItem(code, place.issuingID()) || item.ItemID.empty())
        return notFound;
    clsItemMaster& master = item.ItemMaster();
    const FoundItemVerdict found = checkFoundItem(
        site, app::state().AllowWDZeroOnHand, {item.ItemStatus, item.OnHand, master.ItemName, master.ItemDesc});
    if (found.check != FoundItemCheck::Accepted)
        return found.notice;
    if (!offeredByLookup(
            connection, item.ItemID, itemSearch(site, place.requestMode, place.unitID, "", place.sourceID)))
        return notFound;
    return std::nullopt;
}

std::string offeredUnitCost(clsItem& item)
{
    return offeredUnitCost(app::state().ClientName, app::state().InvSwitches.Switch59(),
        item.ItemMaster().ListCost.toDouble(), item.AverageCost.toDouble());
}

LineEntry enteredLine(db::Connection& connection, const EntryPlace& place, clsItem& item, const std::string& quantity,
    const std::string& unitCost)
{
    LineEntry entry;
    entry.site = app::state().ClientName;
    entry.allowWDZeroOnHand = app::state().AllowWDZeroOnHand;
    entry.stockLimit = modInventory::GetPharmaSwitch("5");
    entry.itemCode = item.ItemID;
    // When validQuantity rejects the text, the typed quantity is kept unchanged, so later checks
    // still see what the user entered.
    entry.quantity = validQuantity(quantity).value_or(quantity);
    entry.unitCost = unitCost;
    entry.onHand = core::numberText(item.OnHand);
    if (entry.site == "Q7XB") {
        entry.ppmp = ppmpAllocation(connection, place.unitID, item.ItemID);
        entry.pendingRequest
            = hasPendingRequest(connection, item.ItemID, place.unitID, place.documentNumber, place.requestOrderNumber);
    }
    if (entry.site == "VOQ")
        entry.blockedQty = blockedQuantity(connection, place.sourceID, item.ItemID);
    return entry;
}

} // namespace request::document
