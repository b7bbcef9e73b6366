/*
 * Reads stored requests and request orders into the document types. readRequest takes the header
 * from the first row of either the load procedure or, for a consolidation, a query over the
 * consolidation table shaped in the procedure's columns, then turns every row, the first included,
 * into a line. readRequestOrderLines and readRequestOrder read the request-order table: all of its
 * lines, and the header fields of one row. Each query selects by document number passed through
 * app::sqlText.
 */
#include "request/document/RequestReader.h"

#include "app/SqlText.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "db/Connection.h"

namespace request::document {

namespace {

// A column the result set lacks reads as "" instead of failing, so the procedure's rows and the
// consolidation query's rows go through the same readers.
std::string text(const db::Recordset& rows, const char* field)
{
    return rows.hasField(field) ? rows.field(field).toText() : std::string();
}

// A Null date reads as ""; any other is written in the same pattern the save uses for its
// TransDate literal.
std::string dateText(const db::Value& value)
{
    return value.isNull() ? std::string() : core::formatDateTime(value.toDateTime(), "MM/dd/yyyy HH:mm:ss AMPM");
}

RequestLine readLine(const db::Recordset& rows)
{
    RequestLine line;
    line.itemId = text(rows, "ItemID");
    line.description = text(rows, "Description");
    line.unitOfMeasure = text(rows, "UnitOfMeasure");
    line.quantity = text(rows, "Quantity");
    line.unitCost = text(rows, "UnitCost");
    // The total is computed rather than read, from the quantity times the unit cost with Null
    // taken as 0, so 3 and 2.5 give 7.5 before the mask formats it with four decimals.
    line.totalCost = core::formatNumber(
        db::NzValue(rows.field("Quantity"), 0).toDouble() * db::NzValue(rows.field("UnitCost"), 0).toDouble(),
        "###,###,##0.0000");
    line.forRetail = text(rows, "ForRetail");
    // The bit column becomes "Y" or "N" (Null as "N"); the save writes '1' only for "Y".
    line.isADS = db::NzValue(rows.field("isADS"), false).toBool() ? "Y" : "N";
    line.onHand = text(rows, "OnHand");
    line.lotNumber = text(rows, "LotNumber");
    // Set even when empty, so a read line always carries remarks of its own, and saving it again
    // stores these remarks, never the header's.
    line.remarks = text(rows, "Remarks");
    return line;
}

// A consolidation, read from its own table in the columns the request procedure gives.
db::Recordset consolidationRows(db::Connection& connection, const std::string& documentNumber)
{
    // Left joins keep a line whose item, unit, department, section or stock row is gone: OnHand
    // then reads 0, and a missing item gives the description " ", which the save refuses as empty
    // once trimmed.
    return connection.open(
        "SELECT A.DocumentNumber, CASE WHEN A.isTOA = 1 THEN 'TOA-' ELSE 'RIS-' END + A.DocumentNumber AS Docnum, "
        "A.TransDate, A.LocationID, A.TargetLocationID, A.Remarks, A.UserID, A.isRequest, A.isTOA, "
        "A.ApprovingOfficerID, A.Requestedby AS RequestedBy, A.DepartmentID, D.Department, A.SectionID, "
        "S.SectionName AS Section, A.ItemID, "
        "LTRIM(RTRIM(ISNULL(M.ItemName, ''))) + ' ' + ISNULL(M.ItemDesc, '') AS Description, U.UnitOfMeasure, "
        "A.Quantity, A.UnitCost, A.ForRetail, A.isADS, ISNULL(I.OnHand, 0) AS OnHand, A.LOTNumber AS LotNumber "
        "FROM INVENTORY..tbInvWithdrawRequestConsolidation A "
        "LEFT JOIN Build_File..tbCoDepartment D ON D.DepartmentID = A.DepartmentID "
        "LEFT JOIN Build_File..tbCoSection S ON S.SectionID = A.SectionID "
        "LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = A.ItemID "
        "LEFT JOIN INVENTORY..tbInvUnitOfMeasure U ON U.UnitOfMeasureID = M.UnitOfMeasureID "
        "LEFT JOIN INVENTORY..tbInvent I ON I.ItemID = A.ItemID AND I.LocationID = A.LocationID "
        "WHERE A.DocumentNumber = '"
        + app::sqlText(documentNumber) + "'");
}

} // namespace

std::optional<RequestDocument> readRequest(
    db::Connection& connection, const std::string& documentNumber, bool consolidation)
{
    // Both sources are read through the same column names below.
    db::Recordset rows = consolidation
        ? consolidationRows(connection, documentNumber)
        : connection.open("EXEC INVENTORY..sp_Inv_LoadWithdrawalRequest '" + app::sqlText(documentNumber) + "'");
    // A document without a row, including one with only a header and no line, reads as nothing.
    if (rows.recordCount() == 0)
        return std::nullopt;
    // The header fields come from the first row, which the loop below also reads as the first
    // line.
    rows.moveFirst();
    RequestDocument document;
    document.consolidation = consolidation;
    document.documentNumber = text(rows, "DocumentNumber");
    document.documentTag = text(rows, "Docnum");
    // A Null isRequest counts as a request and a Null isTOA as no transfer of accountability.
    document.isRequest = db::NzValue(rows.field("isRequest"), true).toBool();
    document.isTOA = db::NzValue(rows.field("isTOA"), false).toBool();
    document.locationId = text(rows, "LocationID");
    document.targetLocationId = text(rows, "TargetLocationID");
    document.remarks = text(rows, "Remarks");
    document.transDate = dateText(rows.field("TransDate"));
    document.userId = text(rows, "UserID");
    document.approvingOfficerId = text(rows, "ApprovingofficerID");
    document.requestedBy = text(rows, "RequestedBy");
    document.department = text(rows, "DepartmentID");
    document.section = text(rows, "SectionID");
    document.departmentName = text(rows, "Department");
    document.sectionName = text(rows, "Section");
    // Each row is one line; the header columns repeated on later rows are not read again.
    for (; !rows.eof(); rows.moveNext())
        document.lines.push_back(readLine(rows));
    return document;
}

std::vector<RequestOrderLine> readRequestOrderLines(db::Connection& connection, const std::string& documentNumber)
{
    // The unit of measure joins on the item's unit; joined on itself it would repeat every line once per unit.
    db::Recordset rows
        = connection.open("SELECT A.ItemID, B.ItemName, B.UnitOfMeasureID AS UOM, A.Qty, A.UnitCost, A.TotalCost "
                          "FROM INVENTORY..tbInvRequestOrder A "
                          "LEFT JOIN INVENTORY..tbInvMaster B ON B.ItemID = A.ItemID "
                          "LEFT JOIN INVENTORY..tbInvUnitOfMeasure C ON C.UnitOfMeasureID = B.UnitOfMeasureID "
                          "WHERE DocumentNumber = '"
            + app::sqlText(documentNumber) + "' ");
    std::vector<RequestOrderLine> lines;
    // The braces follow RequestOrderLine's member order (code, description, unit, quantity, cost,
    // total), so reordering those members would shift the cells without a compile error.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        lines.push_back({rows.field("ItemID").toText(), rows.field("ItemName").toText(), rows.field("UOM").toText(),
            rows.field("Qty").toText(), rows.field("UnitCost").toText(), rows.field("TotalCost").toText()});
    return lines;
}

std::optional<StoredRequestOrder> readRequestOrder(db::Connection& connection, const std::string& documentNumber)
{
    // The inner joins make a row whose location or target location is missing from the location
    // table read as nothing.
    db::Recordset rows = connection.open(
        "SELECT TOP 1 A.Remarks, A.TransDate, A.LocationID, B.Location, A.TargetLocationID, C.Location AS TLocation, "
        "A.DocumentNumber, ISNULL(A.ReqType, 0) ReqType, RJEPRemarks1, RJEPRemarks2, RJEPRemarks3, A.SupplierID "
        "FROM INVENTORY..tbInvRequestOrder A "
        "INNER JOIN INVENTORY..tbInvLocation B ON B.LocationID = A.LocationID "
        "INNER JOIN INVENTORY..tbInvLocation C ON C.LocationID = A.TargetLocationID "
        "WHERE A.DocumentNumber = '"
        + app::sqlText(documentNumber) + "' ");
    if (rows.recordCount() == 0)
        return std::nullopt;
    rows.moveFirst();
    StoredRequestOrder order;
    order.documentNumber = text(rows, "DocumentNumber");
    // Null ReqType is 0 both in the query and here; a number outside 0 to 3 is kept as read.
    order.kind = static_cast<int>(db::NzValue(rows.field("ReqType"), 0).toInt());
    order.locationId = text(rows, "LocationID");
    order.targetLocationId = text(rows, "TargetLocationID");
    order.transDate = dateText(rows.field("TransDate"));
    order.remarks = text(rows, "Remarks");
    // The three RJEP remark columns fill the array in column order.
    order.rjepRemarks = {text(rows, "RJEPRemarks1"), text(rows, "RJEPRemarks2"), text(rows, "RJEPRemarks3")};
    order.supplierId = text(rows, "SupplierID");
    return order;
}

} // namespace request::document
