#include "request/document/Numbering.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "db/Connection.h"

#include <QString>
#include <array>

namespace request::document {

namespace {

constexpr std::array<RequestOrderKind, 4> kinds = {{
    {"RO-", "RONumber"},
    {"CO-", "CONumber"},
    {"RJEP-", "RJEPNumber"},
    {"OF-", "OFNumber"},
}};

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

} // namespace

int requestOrderKindIndex(int kind) { return kind >= 0 && kind < static_cast<int>(kinds.size()) ? kind : 0; }

const RequestOrderKind& requestOrderKind(int kind)
{
    return kinds[static_cast<std::size_t>(requestOrderKindIndex(kind))];
}

std::string getNewDocNumber(db::Connection& connection)
{
    std::string sql;
    if (app::state().ClientName != "TZRA")
        sql = "SELECT (MAX(CAST(DocumentNumber AS FLOAT)) + 1) AS DocNum FROM INVENTORY..tbInvWithdrawRequest "
              "WHERE isnumeric(DocumentNumber) = 1 ";
    else if (app::state().IsWDEntered)
        sql = "EXEC INVENTORY..sp_inv_getMRISDocNum";
    else
        sql = "SELECT (MAX(CAST(DocumentNumber AS FLOAT)) + 1) AS DocNum FROM INVENTORY..tbInvWithdrawRequest "
              "WHERE ISNUMERIC(DocumentNumber) = 1 ";
    db::Recordset number = connection.open(sql);
    if (number.recordCount() == 0)
        return "1";
    number.moveFirst();
    return db::NzValue(number.field("Docnum"), 1).toText();
}

void updateDocumentNumber(db::Connection& connection)
{
    connection.execute("UPDATE INVENTORY..tbInvMRISDocnum SET SequenceNumber = SequenceNumber + 1 ");
}

bool verifyDocumentNumber(db::Connection& connection, const std::string& documentNumber)
{
    return connection
               .open("SELECT DocumentNumber FROM INVENTORY..tbInvWithdrawRequest WHERE DocumentNumber = '"
                   + app::sqlText(trimmed(documentNumber)) + "'")
               .recordCount()
        > 0;
}

std::string getNewRONumber(db::Connection& connection, int kind)
{
    const RequestOrderKind& chosen = requestOrderKind(kind);
    const std::string counter = chosen.counterColumn;
    db::Recordset number = connection.open("SELECT '" + std::string(chosen.prefix)
        + "' + CAST(YEAR(GETDATE()) AS VARCHAR(4)) + '-' + CAST(ISNULL(" + counter
        + ", 0) + 1 AS VARCHAR(10)) AS RONumber FROM INVENTORY..tbInvCANumber ");
    std::string result;
    if (!number.eof())
        result = number.field("RONumber").toText();
    connection.execute("UPDATE INVENTORY..tbInvCANumber SET " + counter + " = ISNULL(" + counter + ", 0) + 1 ");
    return result;
}

} // namespace request::document
