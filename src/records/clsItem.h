#pragma once

#include "core/DateTime.h"
#include "db/Connection.h"
#include "db/Value.h"
#include "records/FieldValues.h"
#include "records/clsItemMaster.h"
#include "records/clsLocation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

/** An item as stocked at one location: stock figures, costs and prices, planning values and unit of measure, read
 *  from the stock procedure. It owns its item master and location records, made on first use and released when
 *  another item (or location) is loaded. A reset (a new object, an unknown item, a blank ID) clears only the values
 *  it names below; the others keep what an earlier item left in them. */
class clsItem {
public:
    clsItem() = default;
    clsItem(const clsItem&) = delete;
    clsItem& operator=(const clsItem&) = delete;

    // Kept across a reset.
    double Floor = 0;
    double Ceiling = 0;
    int16_t Packing = 0;
    double LastDeliveryQty = 0;
    core::DateTime LastDeliveryDate = records::kDateZero;
    std::string UOMDescription;
    int16_t UOM = 0; ///< the unit-of-measure ID
    double ListCost = 0;
    std::string EndDate;
    std::string StartDate;
    bool MinimumOrAverageConsumption = false;
    double POMonthsToDeliver = 0;
    std::string GLCode;
    bool IsFloor = false;
    bool IsCeiling = false;
    bool IsADSStock = false;
    double ADSStock = 0;

    // Cleared by a reset.
    core::DateTime ExpiryDate = records::kDateZero;
    core::DateTime LastInventoryCount = records::kDateZero;
    double AveConsumption = 0;
    double MinimumStockLevel = 0;
    db::Currency AverageCost;
    int16_t ItemStatus = 0; ///< 1: the item is inactive
    db::Currency SellingPriceOut;
    db::Currency SellingPriceIn;
    double OnOrder = 0;
    double OnHand = 0;
    /** The maximum stock level, from the stock procedure's column "MaxStockLevel"; 0 when the procedure of an
     *  older server does not return it (its "MinStockLevel" is the minimum and is never shown as the maximum). */
    double MaxStock = 0;
    db::Currency NetAmount;
    int16_t MarkupOut = 0;
    int16_t MarkupIn = 0;
    std::string ItemID;

    /** The connection handed on to the sub-records; not owned, and it must outlive this record (it is the
     *  login's connection, which lives as long as the program). */
    void ActiveConnection(db::Connection* connection) { m_connection = connection; }

    /** The item master of the loaded item, loaded on first use on ActiveConnection. Errors of its load pass. */
    clsItemMaster& ItemMaster();
    void ItemMaster(std::unique_ptr<clsItemMaster> master) { m_itemMaster = std::move(master); }

    /** The location of the loaded stock row, loaded on first use on ActiveConnection. */
    clsLocation& Location();
    void Location(std::unique_ptr<clsLocation> location) { m_location = std::move(location); }

    /** Loads the item's stock at the location through the current user's connection. False (after a reset) when
     *  the item is not stocked there; a blank ID resets and gives True. The item and location already loaded
     *  are not read again. An error (a database error, a Null where the column has no default) is raised as
     *  error base + 100 from "prjInventoryRequest.clsItem.LoadItem"; the values copied before it stay. */
    bool LoadItem(const std::string& itemID, const std::string& LocationID);

    /** Lets the user find the item in the item lookup (a direct hit on a non-empty code is taken without showing
     *  it), then loads the pick at SourceLocationID. False, the record unchanged, when nothing was picked; a code
     *  that finds no item shows no lookup and sets FoundNothing. */
    bool SearchItem(const std::string& lstrItemCode, const std::string& lstrLocationName,
        const std::string& lstrLocationID, const std::string& SourceLocationID);
    /** True when the last SearchItem's code found no item at its locations. */
    bool FoundNothing() const { return m_foundNothing; }

    /** The reset: clears the values that a reset clears. */
    void Class_Initialize();

private:
    void releaseSubRecords();
    void copyRow(const db::Recordset& row);

    db::Connection* m_connection = nullptr;
    std::unique_ptr<clsItemMaster> m_itemMaster;
    std::unique_ptr<clsLocation> m_location;
    std::string m_locationID; ///< LocationID of the loaded stock row
    /** The item and location of the last complete load; a load of the same pair reads nothing. */
    std::optional<std::pair<std::string, std::string>> m_loaded;
    bool m_foundNothing = false;
};
