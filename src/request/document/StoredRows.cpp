#include "request/document/StoredRows.h"

#include "app/SqlText.h"
#include "db/Connection.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace request::document {

namespace {

// Every column a save or a deletion writes, and those the store or another program sets after.
constexpr const char* kRequestColumns
    = "DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, LocationID, TargetLocationID, TransDate, UserID, "
      "Remarks, LOTNumber, isTOA, isRequest, ApprovingOfficerID, DepartmentID, SectionID, Requestedby, VerifiedBy, "
      "VerifiedDate, Status, ProcessDate, ProcessBy";
// The RJEP justification and the order form's supplier are left out: their dialogs write them after the save.
constexpr const char* kRequestOrderColumns
    = "DocumentNumber, LocationID, TargetLocationID, ItemID, Qty, UnitCost, TotalCost, UserID, TransDate, Remarks, "
      "ReqType, isRequest, VerifiedBy, VerifiedDate, Status, ProcessDate, ProcessBy, Reason, isPosted";

bool blank(const db::Value& value)
{
    return value.isNull() || QString::fromStdString(value.toText()).trimmed().isEmpty();
}

StoredRows readRows(
    db::Connection& connection, const std::string& table, const char* columns, const std::string& number)
{
    db::Recordset rows = connection.open(std::string("SELECT ") + columns + " FROM INVENTORY.." + table
        + " WHERE DocumentNumber = '" + app::sqlText(QString::fromStdString(number).trimmed().toStdString()) + "'");
    StoredRows stored;
    std::vector<std::string> texts;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        std::string row;
        for (std::size_t col = 0; col < rows.fieldCount(); ++col) {
            const db::Value& value = rows.field(col);
            // A Null is told apart from every text, the columns from each other.
            row += value.isNull() ? std::string("\x1d") : value.toText();
            row += '\x1f';
        }
        texts.push_back(row);
        const bool posted = rows.hasField("isPosted") && db::NzValue(rows.field("isPosted"), false).toBool();
        if (!blank(rows.field("Status")) || !blank(rows.field("VerifiedBy")) || posted)
            stored.editable = false;
        stored.owners.emplace(rows.field("TargetLocationID").toText(), rows.field("UserID").toText());
    }
    // The server gives the rows in no promised order.
    std::sort(texts.begin(), texts.end());
    for (const std::string& row : texts)
        stored.text += row + '\x1e';
    stored.exists = !texts.empty();
    return stored;
}

} // namespace

const char* requestTable(bool consolidation)
{
    return consolidation ? "tbInvWithdrawRequestConsolidation" : "tbInvWithdrawRequest";
}

StoredRows readStoredRows(db::Connection& connection, bool consolidation, const std::string& documentNumber)
{
    return readRows(connection, requestTable(consolidation), kRequestColumns, documentNumber);
}

StoredRows readStoredRequestOrder(db::Connection& connection, const std::string& requestOrderNumber)
{
    return readRows(connection, "tbInvRequestOrder", kRequestOrderColumns, requestOrderNumber);
}

} // namespace request::document
