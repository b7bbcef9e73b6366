// Requests: the pending-request check, the TZRA document counter, and a request document with its lines.
#include "db/embedded/procedures/ProcedureList.h"

#include <sqlite3.h>

namespace db::embedded::procedures {

namespace {

using db::ValueType;

const std::vector<db::Column> pendingColumns = {
    {"DocumentNumber", ValueType::Text},
    {"Kind", ValueType::Text},
    {"TransDate", ValueType::DateTime},
    {"Quantity", ValueType::Double},
};

// clang-format off
const std::vector<db::Column> documentColumns = {
    {"DocumentNumber", ValueType::Text},   {"Docnum", ValueType::Text},
    {"TransDate", ValueType::DateTime},    {"LocationID", ValueType::Text},
    {"Location", ValueType::Text},         {"TargetLocationID", ValueType::Text},
    {"TargetLocation", ValueType::Text},   {"Remarks", ValueType::Text},
    {"UserID", ValueType::Text},           {"Status", ValueType::Text},
    {"VerifiedBy", ValueType::Text},       {"VerifiedDate", ValueType::DateTime},
    {"isRequest", ValueType::Boolean},     {"isTOA", ValueType::Boolean},
    {"ApprovingOfficerID", ValueType::Text}, {"RequestedBy", ValueType::Text},
    {"DepartmentID", ValueType::Text},     {"Department", ValueType::Text},
    {"SectionID", ValueType::Text},        {"Section", ValueType::Text},
    {"ItemID", ValueType::Text},           {"Description", ValueType::Text},
    {"UnitOfMeasure", ValueType::Text},    {"Quantity", ValueType::Double},
    {"UnitCost", ValueType::Currency},     {"ForRetail", ValueType::Text},
    {"isADS", ValueType::Boolean},         {"OnHand", ValueType::Double},
    {"LotNumber", ValueType::Text},
};
// clang-format on

/** The lines of a document in table, in the order they were saved. OnHand is the stock at the issuing location,
 *  which is the stored LocationID for requests and returns alike. */
db::Recordset documentLines(Context& context, const std::string& table, const std::string& document)
{
    const std::string sql = "SELECT A.DocumentNumber,"
                            " CASE WHEN A.isTOA = 1 THEN 'TOA-' ELSE 'RIS-' END || A.DocumentNumber,"
                            " A.TransDate, A.LocationID, B.Location, A.TargetLocationID, C.Location, A.Remarks,"
                            " A.UserID, A.Status, A.VerifiedBy, A.VerifiedDate, A.isRequest, A.isTOA,"
                            " A.ApprovingOfficerID, A.Requestedby, A.DepartmentID, D.Department, A.SectionID,"
                            " S.SectionName, A.ItemID, "
        + productNameSql("M")
        + ", U.UnitOfMeasure, A.Quantity, A.UnitCost, A.ForRetail, A.isADS,"
          " COALESCE(I.OnHand, 0), A.LOTNumber"
          " FROM INVENTORY."
        + table
        + " A"
          " LEFT JOIN INVENTORY.tbInvLocation B ON B.LocationID = A.LocationID"
          " LEFT JOIN INVENTORY.tbInvLocation C ON C.LocationID = A.TargetLocationID"
          " LEFT JOIN Build_File.tbCoDepartment D ON D.DepartmentID = A.DepartmentID"
          " LEFT JOIN Build_File.tbCoSection S ON S.SectionID = A.SectionID"
          " LEFT JOIN INVENTORY.tbInvMaster M ON M.ItemID = A.ItemID"
          " LEFT JOIN INVENTORY.tbInvUnitOfMeasure U ON U.UnitOfMeasureID = M.UnitOfMeasureID"
          " LEFT JOIN INVENTORY.tbInvent I ON I.ItemID = A.ItemID AND I.LocationID = A.LocationID"
          " WHERE A.DocumentNumber = ? ORDER BY A.rowid";
    return typed(context.query(sql, {document}), documentColumns);
}

bool documentExists(Context& context, int64_t number)
{
    return context
               .query("SELECT 1 FROM INVENTORY.tbInvWithdrawRequest WHERE DocumentNumber = ? LIMIT 1",
                   {std::to_string(number)})
               .recordCount()
        > 0;
}

} // namespace

// Another pending request of the same unit for the item: pending request lines (no status) of other documents, and
// pending, unposted request-order lines of other request orders. Arguments: item, unit, the document being edited
// and its request order ('NEW' while unsaved).
db::Recordset sp_inv_checkCurrentRequest(Context& context, const Arguments& arguments)
{
    const db::Value item = textArgument(arguments, 0);
    const db::Value unit = textArgument(arguments, 1);
    const db::Value document = textArgument(arguments, 2);
    const db::Value requestOrder = textArgument(arguments, 3);
    const char* sql = "SELECT DocumentNumber, 'Request', TransDate, Quantity FROM INVENTORY.tbInvWithdrawRequest"
                      " WHERE ItemID = ? AND TargetLocationID = ? AND DocumentNumber <> ?"
                      " AND (Status IS NULL OR Status = '')"
                      " UNION ALL"
                      " SELECT DocumentNumber, 'Request Order', TransDate, Qty FROM INVENTORY.tbInvRequestOrder"
                      " WHERE ItemID = ? AND TargetLocationID = ? AND DocumentNumber <> ?"
                      " AND (Status IS NULL OR Status = '') AND COALESCE(isPosted, 0) = 0"
                      " ORDER BY 3, 1";
    return typed(context.query(sql, {item, unit, document, item, unit, requestOrder}), pendingColumns);
}

// The next document number of the TZRA counter: SequenceNumber holds the last number issued, and the caller
// advances it after drawing (in the same transaction when saving). A number already held by a stored request is
// passed over, the counter moved up to just below the number returned, so that a save never overwrites another
// document. A missing or Null counter starts at 0.
db::Recordset sp_inv_getMRISDocNum(Context& context, const Arguments&)
{
    int64_t next = 0;
    context.allOrNothing([&] {
        if (context.query("SELECT 1 FROM INVENTORY.tbInvMRISDocnum").recordCount() == 0)
            context.execute("INSERT INTO INVENTORY.tbInvMRISDocnum (SequenceNumber) VALUES (0)");
        context.execute("UPDATE INVENTORY.tbInvMRISDocnum SET SequenceNumber = 0 WHERE SequenceNumber IS NULL");
        next = context.query("SELECT MAX(SequenceNumber) + 1 FROM INVENTORY.tbInvMRISDocnum").at(0, 0).toInt();
        const int64_t drawn = next;
        while (documentExists(context, next))
            ++next;
        if (next != drawn)
            context.execute("UPDATE INVENTORY.tbInvMRISDocnum SET SequenceNumber = ?", {db::Value(next - 1)});
    });
    return db::Recordset({{"Docnum", ValueType::Integer}}, {{db::Value(next)}});
}

// A request document, one row per line with the header fields repeated. A document not found among the requests is
// looked for among the consolidations; 'NEW' gives the columns and no row.
db::Recordset sp_Inv_LoadWithdrawalRequest(Context& context, const Arguments& arguments)
{
    const std::string document = textArgument(arguments, 0);
    if (sqlite3_stricmp(document.c_str(), "NEW") == 0)
        return db::Recordset(documentColumns, {});
    db::Recordset lines = documentLines(context, "tbInvWithdrawRequest", document);
    if (lines.recordCount() > 0)
        return lines;
    return documentLines(context, "tbInvWithdrawRequestConsolidation", document);
}

} // namespace db::embedded::procedures
