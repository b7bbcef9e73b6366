// clsItemMaster::Update: the insert of a new item and the update of a known one.
#include "app/SqlText.h"
#include "core/Convert.h"
#include "records/FieldValues.h"
#include "records/RecordError.h"
#include "records/clsItemMaster.h"

namespace {

std::string quoted(const std::string& text) { return app::sqlText(text); }

const char* digit(bool flag) { return flag ? "1" : "0"; }

} // namespace

bool clsItemMaster::Update()
{
    return records::classMember("clsItemMaster:Update Method", [&] {
        db::Connection& db = connection();
        const bool found
            = db.open("Select ItemID From INVENTORY..tbInvMaster Where ItemID = '" + quoted(ItemID) + "'").recordCount()
            > 0;
        if (found) {
            db.execute(updateStatement());
            return true;
        }
        // A new item is numbered after the highest numeric part of the codes; the new code carries no P. It is
        // written in the column's width: a narrower text would turn 10000 into '*'.
        db::Recordset next = db.open("Select Convert(VarChar(15),Max( Convert(Integer,Replace(itemid,'P','')) ) + 1) "
                                     " as MaxCode From INVENTORY..tbInvMaster");
        ItemID = "1";
        if (next.recordCount() > 0) {
            next.moveFirst();
            ItemID = records::textField(next, "MaxCode", "1");
        }
        db.execute(insertStatement());
        return true;
    });
}

clsItemMaster::LinkedCodes clsItemMaster::linkedCodes()
{
    // The sub-records are read first: each may load itself on first use. One whose row is missing has no code;
    // the item keeps the code it holds rather than losing the link.
    LinkedCodes codes{Supplier().SupplierID, ItemClass().Code, UnitOfMeasure().Code, Manufacturer().SupplierID};
    if (codes.supplierID.empty())
        codes.supplierID = m_supplierID;
    if (codes.classID.empty())
        codes.classID = m_itemClassificationID;
    if (codes.unitID == 0)
        codes.unitID = m_unitOfMeasureID;
    if (codes.manufacturerID.empty())
        codes.manufacturerID = m_manufacturerID;
    return codes;
}

std::string clsItemMaster::insertStatement()
{
    const auto [supplierID, classID, unitID, manufacturerID] = linkedCodes();
    std::string sql = "Insert Into INVENTORY..tbInvMaster "
                      "(ItemID,ItemName, ItemDesc, SupplierId, MarkupIn, "
                      " MarkupOut, DownTime, Listcost, ItemClassificationID, ItemStatus, "
                      " UnitOfMeasureID, Packing, BarCode, MedicareType,IncludeInStatement,OralInject, AverageCost, "
                      "ManufacturerID, IsSeniorDiscounted, WithLOTNumber, MedicareCategory, GLCode ) "
                      "Values ('"
        + quoted(ItemID) + "','" + quoted(ItemName) + "','" + quoted(ItemDesc) + "','" + quoted(supplierID) + "',"
        + core::formatNumber(MarkupIn, "#####0") + "," + core::formatNumber(MarkupOut, "#####0") + ","
        + core::formatNumber(DownTime, "##0.00") + "," + core::formatNumber(ListCost.toDouble(), "#######0.0000") + ",'"
        + quoted(classID) + "'," + core::numberText(ItemStatus) + "," + core::formatNumber(unitID, "######0") + ","
        + core::formatNumber(Packing, "#####0") + ",'" + quoted(BarCode);
    // Items without medicare are stored with medicare type 2.
    sql += WithMedicare ? "','" + quoted(MedicareType) + "',1,'" : std::string("','2',1,'");
    return sql + quoted(EndorseMedicine) + "'," + core::formatNumber(AverageCost.toDouble(), "#######0.0000") + ", '"
        + quoted(manufacturerID) + "'," + digit(SeniorCitizenDiscount) + "," + digit(WithLotNumber) + ",'"
        + quoted(MedicareCategory) + "','" + quoted(GLCode) + "')";
}

std::string clsItemMaster::updateStatement()
{
    const auto [supplierID, classID, unitID, manufacturerID] = linkedCodes();
    std::string sql = "Update INVENTORY..tbInvMaster Set ItemName = '" + quoted(ItemName) + "', ItemDesc = '"
        + quoted(ItemDesc) + "', SupplierId = '" + quoted(supplierID) + "', MarkupIn = "
        + core::formatNumber(MarkupIn, "#####0") + ", MarkupOut = " + core::formatNumber(MarkupOut, "#####0")
        + ", DownTime = " + core::formatNumber(DownTime, "##0.00")
        + ", Listcost = " + core::formatNumber(ListCost.toDouble(), "#######0.0000") + ", ItemClassificationID = '"
        + quoted(classID) + "', ItemStatus = " + core::numberText(ItemStatus) + ", UnitOfMeasureID = "
        + core::formatNumber(unitID, "######0") + ", Packing = " + core::formatNumber(Packing, "#####0")
        + ", AverageCost = " + core::formatNumber(AverageCost.toDouble(), "#######0.0000") + ", BarCode = '"
        + quoted(BarCode) + "', OralInject = '" + quoted(EndorseMedicine) + "', " + " ManufacturerID = '"
        + quoted(manufacturerID) + "' " + ", IsSeniorDiscounted = " + digit(SeniorCitizenDiscount)
        + ", WithLOTNumber = " + digit(WithLotNumber);
    if (WithMedicare)
        sql += ", MedicareType = '" + quoted(MedicareType) + "' ";
    sql += ", MedicareCategory = '" + quoted(MedicareCategory) + "' " + ", GLCode = '" + quoted(GLCode)
        + "', ItemClass = '" + quoted(ItemClassTag) + "'";
    // The statement without a medicare type has one more blank before its WHERE.
    return sql + (WithMedicare ? "" : " ") + " Where ItemID = '" + quoted(ItemID) + "'";
}
