#pragma once

#include "db/Connection.h"
#include "db/Value.h"
#include "records/clsGeneric.h"
#include "records/clsItemClass.h"
#include "records/clsSupplier.h"
#include "records/clsUnitOfMeasure.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

/** The location-independent master record of an item, a row of INVENTORY..tbInvMaster. It owns its supplier,
 *  manufacturer, generic name, unit of measure and classification records, made on first use from the keys the
 *  row holds and released when another item is loaded. A reset clears only the values it names below. */
class clsItemMaster {
public:
    clsItemMaster() = default;
    clsItemMaster(const clsItemMaster&) = delete;
    clsItemMaster& operator=(const clsItemMaster&) = delete;

    // Kept across a reset.
    std::string GLCode;
    bool ByProduct = false;
    bool WithMedicare = false;
    std::string MedicareType;
    std::string MedicareCategory;
    bool WithLotNumber = false;
    bool SeniorCitizenDiscount = false;
    std::string ItemClassTag; ///< set by callers; written as the item's ItemClass

    // Cleared by a reset.
    db::Currency AverageCost;
    std::string EndorseMedicine = "X"; ///< OralInject
    std::string BarCode;
    int16_t VAT = 0;
    int16_t Packing = 0;
    int16_t ItemStatus = 0;
    double SalesTax = 0;
    double Freight = 0;
    db::Currency ListCost;
    double DownTime = 0;
    int16_t MarkupOut = 0;
    int16_t MarkupIn = 0;
    std::string ItemDesc;
    std::string ItemName;
    std::string ItemID;

    /** The connection LoadItem and Update run on and the sub-records get; not owned, and it must outlive this
     *  record (it is the login's connection, which lives as long as the program). */
    void ActiveConnection(db::Connection* connection) { m_connection = connection; }

    // The sub-records, each loaded on first use by the key of the loaded row. Errors are raised as 9999 from
    // "clsItemMaster:<name> Property Get"; a Set stores the given record.
    clsSupplier& Supplier();
    void Supplier(std::unique_ptr<clsSupplier> supplier) { m_supplier = std::move(supplier); }
    clsSupplier& Manufacturer();
    void Manufacturer(std::unique_ptr<clsSupplier> manufacturer) { m_manufacturer = std::move(manufacturer); }
    clsGeneric& Generic();
    void Generic(std::unique_ptr<clsGeneric> generic) { m_generic = std::move(generic); }
    clsUnitOfMeasure& UnitOfMeasure();
    void UnitOfMeasure(std::unique_ptr<clsUnitOfMeasure> unit) { m_unitOfMeasure = std::move(unit); }
    clsItemClass& ItemClass();
    void ItemClass(std::unique_ptr<clsItemClass> itemClass) { m_itemClass = std::move(itemClass); }

    /** Loads the item's master row on ActiveConnection; False (after a reset) when there is none, True after a
     *  reset for a blank ID. The item already loaded is not read again. Errors pass to the caller unchanged. */
    bool LoadItem(const std::string& ItemID);

    /** Lets the user find the item in the item lookup (a direct hit is taken without showing it), then loads the
     *  pick. False, the record unchanged, when nothing was picked. Errors pass to the caller unchanged. */
    bool SearchItem(const std::string& lstrItemCode);

    /** Saves the item: inserts it under the next free numeric code when its ItemID is not in the table, else
     *  updates it. True when done; errors are raised as 9999 from "clsItemMaster:Update Method". */
    bool Update();

    /** The reset: clears the values that a reset clears and the sub-records' keys. */
    void Class_Initialize();

private:
    db::Connection& connection() const;
    void releaseSubRecords();
    void copyRow(const db::Recordset& row);
    struct LinkedCodes {
        std::string supplierID;
        std::string classID;
        int16_t unitID = 0;
        std::string manufacturerID;
    };
    LinkedCodes linkedCodes();
    std::string insertStatement();
    std::string updateStatement();

    db::Connection* m_connection = nullptr;
    std::unique_ptr<clsSupplier> m_supplier;
    std::unique_ptr<clsSupplier> m_manufacturer;
    std::unique_ptr<clsGeneric> m_generic;
    std::unique_ptr<clsUnitOfMeasure> m_unitOfMeasure;
    std::unique_ptr<clsItemClass> m_itemClass;
    // The sub-records' keys, from the loaded row.
    std::string m_supplierID;
    std::string m_manufacturerID;
    std::string m_genericID;
    int16_t m_unitOfMeasureID = 0;
    std::string m_itemClassificationID;
    /** The item of the last complete load; loading it again reads nothing. */
    std::optional<std::string> m_loaded;
};
