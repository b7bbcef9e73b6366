/*
 * Loads an item's master row into public fields and keeps the IDs of its supplier, manufacturer,
 * generic, unit of measure and classification, from which those records are built on first use
 * over the same connection. Any new load drops all sub-records, so each accessor then loads
 * afresh. The accessors wrap their errors as the class's record error; LoadItem and SearchItem let
 * errors pass unchanged.
 */
#include "records/clsItemMaster.h"

#include "app/SqlText.h"
#include "records/ActiveConnection.h"
#include "records/FieldValues.h"
#include "records/ItemLookup.h"
#include "records/RecordError.h"

namespace {

/** A sub-record made on first use: given the connection, then loaded by its key. */
template <typename Record, typename Key>
Record& subRecord(std::unique_ptr<Record>& held, db::Connection* connection, const Key& key, bool (Record::*load)(Key))
{
    // Built only when nothing is held; the load's boolean result is ignored, so a key that finds
    // no row still yields a record, in the state its load leaves.
    if (!held) {
        auto record = std::make_unique<Record>();
        record->ActiveConnection(connection);
        ((*record).*load)(key);
        // Stored only after the load returns, so a load that throws leaves nothing held and the
        // next call tries again.
        held = std::move(record);
    }
    return *held;
}

} // namespace

db::Connection& clsItemMaster::connection() const { return records::requireConnection(m_connection, "clsItemMaster"); }

void clsItemMaster::Class_Initialize()
{
    AverageCost = {};
    EndorseMedicine = "X";
    BarCode.clear();
    VAT = 0;
    Packing = 0;
    ItemStatus = 0;
    SalesTax = 0;
    Freight = 0;
    ListCost = {};
    DownTime = 0;
    MarkupOut = 0;
    MarkupIn = 0;
    ItemDesc.clear();
    ItemName.clear();
    ItemID.clear();
    m_supplierID.clear();
    m_manufacturerID.clear();
    m_genericID.clear();
    m_unitOfMeasureID = 0;
    m_itemClassificationID.clear();
}

void clsItemMaster::releaseSubRecords()
{
    m_supplier.reset();
    m_manufacturer.reset();
    m_generic.reset();
    m_unitOfMeasure.reset();
    m_itemClass.reset();
}

clsSupplier& clsItemMaster::Supplier()
{
    return records::classMember("clsItemMaster:Supplier Property Get", [&]() -> clsSupplier& {
        return subRecord<clsSupplier, const std::string&>(
            m_supplier, m_connection, m_supplierID, &clsSupplier::LoadSupplier);
    });
}

clsSupplier& clsItemMaster::Manufacturer()
{
    return records::classMember("clsItemMaster:Manufacturer Property Get", [&]() -> clsSupplier& {
        return subRecord<clsSupplier, const std::string&>(
            m_manufacturer, m_connection, m_manufacturerID, &clsSupplier::LoadSupplier);
    });
}

clsGeneric& clsItemMaster::Generic()
{
    return records::classMember("clsItemMaster:Generic Property Get", [&]() -> clsGeneric& {
        return subRecord<clsGeneric, const std::string&>(
            m_generic, m_connection, m_genericID, &clsGeneric::LoadGeneric);
    });
}

clsUnitOfMeasure& clsItemMaster::UnitOfMeasure()
{
    return records::classMember("clsItemMaster:UnitOfMeasure Property Get", [&]() -> clsUnitOfMeasure& {
        // The unit of measure is keyed by its 16-bit ID, so Key is int16_t and the load takes it
        // by value.
        return subRecord<clsUnitOfMeasure, int16_t>(
            m_unitOfMeasure, m_connection, m_unitOfMeasureID, &clsUnitOfMeasure::LoadUOM);
    });
}

clsItemClass& clsItemMaster::ItemClass()
{
    return records::classMember("clsItemMaster:ItemClass Property Get", [&]() -> clsItemClass& {
        return subRecord<clsItemClass, const std::string&>(
            m_itemClass, m_connection, m_itemClassificationID, &clsItemClass::LoadItemClass);
    });
}

bool clsItemMaster::LoadItem(const std::string& itemID)
{
    // Only a complete earlier load of the same ID skips the query, keeping the sub-records already
    // built.
    if (m_loaded == itemID)
        return true;
    // Forgotten before querying, so a load that fails part way is read again on the next call.
    m_loaded.reset();
    releaseSubRecords();
    // A blank ID resets without a query and returns true; nothing is remembered, so each blank
    // call resets again.
    if (records::trimmed(itemID).empty()) {
        Class_Initialize();
        return true;
    }
    db::Recordset row
        = connection().open("Select * From INVENTORY..tbInvMaster Where ItemID = '" + app::sqlText(itemID) + "'");
    if (row.recordCount() == 0) {
        Class_Initialize();
        return false;
    }
    row.moveFirst();
    copyRow(row);
    m_loaded = itemID;
    return true;
}

void clsItemMaster::copyRow(const db::Recordset& row)
{
    using namespace records;
    // In this order: a failure leaves the values copied before it.
    ItemID = textField(row, "ItemID");
    ItemName = textField(row, "ItemName", "");
    ItemDesc = textField(row, "ItemDesc", "");
    MarkupIn = integerField(row, "MarkupIn", 0);
    MarkupOut = integerField(row, "MarkupOut", 0);
    DownTime = doubleField(row, "DownTime", 0);
    ListCost = currencyField(row, "ListCost", db::Currency{});
    Freight = doubleField(row, "Freight", 0);
    SalesTax = doubleField(row, "SalesTax", 0);
    ItemStatus = integerField(row, "ItemStatus", 0);
    Packing = integerField(row, "Packing", 0);
    VAT = integerField(row, "VAT", 0);
    // A Null bar code reads as the number 0, so it shows as "0" (a reset gives "").
    BarCode = textField(row, "BarCode", "0");
    m_supplierID = textField(row, "SupplierID", "");
    m_itemClassificationID = textField(row, "ItemClassificationID", "");
    m_unitOfMeasureID = integerField(row, "UnitOfMeasureID", 0);
    EndorseMedicine = textField(row, "OralInject", "X");
    AverageCost = currencyField(row, "AverageCost", db::Currency{});
    m_genericID = textField(row, "GenericID", "");
    m_manufacturerID = textField(row, "ManufacturerID", "");
    // No fallback: a Null IsSeniorDiscounted fails with the earlier fields copied, the later ones
    // as they were, and no ID remembered.
    SeniorCitizenDiscount = booleanField(row, "IsSeniorDiscounted");
    WithLotNumber = booleanField(row, "WithLotNumber", false);
    MedicareType = textField(row, "MedicareType", "N");
    MedicareCategory = textField(row, "MedicareCategory", "A");
    GLCode = textField(row, "GLCode", "");
}

bool clsItemMaster::SearchItem(const std::string& lstrItemCode)
{
    std::optional<std::string> picked;
    {
        const std::unique_ptr<records::ItemLookup> lookup = records::newItemLookup();
        lookup->LocationName("");
        lookup->LocationID("");
        lookup->SearchString(lstrItemCode);
        // A direct hit is always taken here, and the empty LocationID makes the lookup search the
        // item master only.
        picked = records::pickItem(*lookup, true);
    }
    // When nothing is picked, LoadItem is never called and the record stays unchanged.
    return picked && LoadItem(*picked);
}
