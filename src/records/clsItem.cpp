/*
 * Loads an item's stock row at one location into public fields, and hands out item master and
 * location records built on first use from the loaded IDs. LoadItem skips the query for the pair
 * already loaded, releases the sub-records on any new load, and turns a std::exception into the
 * shared class error tagged with the failing step. SearchItem runs the item lookup, then LoadItem
 * on the pick.
 */
#include "records/clsItem.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "records/ActiveConnection.h"
#include "records/ItemLookup.h"

namespace {

const std::string kLoadItemSource = "prjInventoryRequest.clsItem.LoadItem";

// The lines reported with a LoadItem error: the step that failed.
constexpr int kLineQuery = 4;
// Reported once a row is found, so a Null or out-of-range field is told apart from a failed query.
constexpr int kLineCopy = 6;

} // namespace

// Clears only the "cleared" group and the stock row's LocationID; the kept fields, the sub-records
// and the loaded pair are not touched here.
void clsItem::Class_Initialize()
{
    ExpiryDate = records::kDateZero;
    LastInventoryCount = records::kDateZero;
    AveConsumption = 0;
    MinimumStockLevel = 0;
    AverageCost = {};
    ItemStatus = 0;
    SellingPriceOut = {};
    SellingPriceIn = {};
    OnOrder = 0;
    OnHand = 0;
    MaxStock = 0;
    NetAmount = {};
    MarkupOut = 0;
    MarkupIn = 0;
    ItemID.clear();
    m_locationID.clear();
}

void clsItem::releaseSubRecords()
{
    m_itemMaster.reset();
    m_location.reset();
}

clsItemMaster& clsItem::ItemMaster()
{
    // Built once per loaded item: releaseSubRecords drops it on the next new load, and it is then
    // rebuilt for the new ItemID.
    if (!m_itemMaster) {
        auto master = std::make_unique<clsItemMaster>();
        master->ActiveConnection(m_connection);
        master->LoadItem(ItemID);
        m_itemMaster = std::move(master);
    }
    return *m_itemMaster;
}

clsLocation& clsItem::Location()
{
    if (!m_location) {
        auto location = std::make_unique<clsLocation>();
        // Loaded by the stock row's LocationID, not by the location passed to LoadItem.
        location->LoadLocation(m_locationID, records::requireConnection(m_connection, "clsItem"));
        m_location = std::move(location);
    }
    return *m_location;
}

bool clsItem::LoadItem(const std::string& itemID, const std::string& LocationID)
{
    // The held figures answer only for the same item at the same location: another location has its own stock.
    if (m_loaded && m_loaded->first == itemID && m_loaded->second == LocationID)
        return true;
    int line = kLineQuery;
    try {
        // The pair is forgotten first, so a load that fails part way is read again on the next
        // call, even for the same pair.
        m_loaded.reset();
        releaseSubRecords();
        // A blank ID (only spaces) resets without a query; no pair is remembered, so each blank
        // call resets again.
        if (records::trimmed(itemID).empty()) {
            Class_Initialize();
            return true;
        }
        db::Recordset row = app::InvConnection().open(
            "Inventory..sp_Inv_SearchItem_In_Invent '" + app::sqlText(itemID) + "','" + app::sqlText(LocationID) + "'");
        if (row.recordCount() == 0) {
            Class_Initialize();
            return false;
        }
        line = kLineCopy;
        row.moveFirst();
        copyRow(row);
        m_loaded.emplace(itemID, LocationID);
        return true;
    } catch (const std::exception& error) {
        // Only std::exception is caught and rethrown with the line of the step reached; other
        // exceptions pass unchanged.
        throw app::sharedClassError(error, kLoadItemSource, line);
    }
}

void clsItem::copyRow(const db::Recordset& row)
{
    using namespace records;
    // In this order: a failure leaves the values copied before it.
    m_locationID = textField(row, "LocationID", "");
    ItemID = textField(row, "ItemID");
    MarkupIn = integerField(row, "Markup_In", 0);
    MarkupOut = integerField(row, "Markup_Out", 0);
    NetAmount = currencyField(row, "NetAmount", db::Currency{});
    OnHand = doubleField(row, "OnHand", 0);
    // A row without the column gives 0 without reading any field.
    MaxStock = row.hasField("MaxStockLevel") ? doubleField(row, "MaxStockLevel", 0) : 0;
    OnOrder = doubleField(row, "OnOrder", 0);
    SellingPriceIn = currencyField(row, "SellingPriceIn", db::Currency{});
    SellingPriceOut = currencyField(row, "SellingPriceOut", db::Currency{});
    ItemStatus = integerField(row, "ItemStatus", 0);
    AverageCost = currencyField(row, "AverageCost", db::Currency{});
    MinimumStockLevel = doubleField(row, "MinStockLevel", 0);
    AveConsumption = doubleField(row, "AveConsumption", 0);
    LastInventoryCount = dateField(row, "LastInventoryCount", kDateZero);
    ExpiryDate = dateField(row, "ExpiryDate", kDateZero);
    GLCode = textField(row, "NewGLCode", "");
    POMonthsToDeliver = doubleField(row, "POMonthsToDeliver", 0);
    // From here on a Null is an error: these columns have no default.
    MinimumOrAverageConsumption = booleanField(row, "MinimumOrAverage");
    StartDate = textField(row, "StartDate");
    EndDate = textField(row, "EndDate");
    ListCost = doubleField(row, "ListCost");
    UOM = integerField(row, "UnitOfMeasureID");
    UOMDescription = textField(row, "UnitOfMeasure");
    LastDeliveryDate = dateField(row, "Last DDate");
    LastDeliveryQty = doubleField(row, "Last Qty");
    Packing = integerField(row, "Packing");
    IsFloor = booleanField(row, "IsFloor");
    IsCeiling = booleanField(row, "IsCeiling");
    Floor = doubleField(row, "Floor");
    Ceiling = doubleField(row, "Ceiling");
    IsADSStock = booleanField(row, "IsADSStock");
    ADSStock = doubleField(row, "ADSStock");
}

bool clsItem::SearchItem(const std::string& lstrItemCode, const std::string& lstrLocationName,
    const std::string& lstrLocationID, const std::string& SourceLocationID)
{
    std::optional<std::string> picked;
    {
        const std::unique_ptr<records::ItemLookup> lookup = records::newItemLookup();
        lookup->LocationName(lstrLocationName);
        lookup->LocationID(lstrLocationID);
        lookup->SearchString(lstrItemCode);
        lookup->SourceLocationID(SourceLocationID);
        // A direct hit is taken only for a non-empty code; an empty code makes pickItem show the
        // screen, since its nothing-found branch needs a search text.
        picked = records::pickItem(*lookup, !lstrItemCode.empty());
        // Read inside the block, before the lookup is destroyed.
        m_foundNothing = !lookup->Found();
    }
    // Short-circuits: when nothing is picked, LoadItem is never called and the record stays
    // unchanged.
    return picked && LoadItem(*picked, SourceLocationID);
}
