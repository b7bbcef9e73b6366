#include "request/document/Numbering.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "db/Connection.h"
#include "db/Error.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace request::document {

namespace {

constexpr std::array<RequestOrderKind, 4> kinds = {{
    {"RO-", "RONumber"},
    {"CO-", "CONumber"},
    {"RJEP-", "RJEPNumber"},
    {"OF-", "OFNumber"},
}};

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// The widest document number the request table's column holds.
constexpr std::size_t kNumberWidth = 20;

// Digits without leading zeros ("0" for none); nothing when the text is not a whole number.
std::optional<std::string> wholeNumber(const std::string& text)
{
    const std::string number = trimmed(text);
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::size_t first = number.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : number.substr(first);
}

// One above a whole number, in exact decimal digits, refused past what the column holds.
std::string nextNumber(std::string digits)
{
    int position = static_cast<int>(digits.size()) - 1;
    for (; position >= 0 && digits[static_cast<std::size_t>(position)] == '9'; --position)
        digits[static_cast<std::size_t>(position)] = '0';
    if (position < 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[static_cast<std::size_t>(position)];
    if (digits.size() > kNumberWidth)
        throw db::Error(db::vbObjectError + 100, "getNewDocNumber",
            "Document numbers are used up: the next one, " + digits + ", is longer than the "
                + std::to_string(kNumberWidth) + " characters a document number holds.");
    return digits;
}

// The highest whole document number of a table, exactly ("0" when there is none). The server's floating-point
// maximum finds the top through its index; the numbers at the top, which a double may not tell apart, are then
// compared as digits. A top that is numeric but not whole ("12.5", "1E3") counts as the whole number below it.
std::string highestNumber(db::Connection& connection, const std::string& table)
{
    db::Recordset top = connection.open("SELECT MAX(CAST(DocumentNumber AS FLOAT)) AS DocNum FROM INVENTORY.." + table
        + " WHERE isnumeric(DocumentNumber) = 1 ");
    if (top.recordCount() == 0)
        return "0";
    top.moveFirst();
    if (top.field("DocNum").isNull())
        return "0";
    const double floor = std::floor(top.field("DocNum").toDouble());
    char bound[64];
    std::snprintf(bound, sizeof bound, "%.0f", floor);
    db::Recordset numbers = connection.open("SELECT DocumentNumber FROM INVENTORY.." + table
        + " WHERE isnumeric(DocumentNumber) = 1 AND CAST(DocumentNumber AS FLOAT) >= " + bound);
    std::string highest;
    for (numbers.moveFirst(); !numbers.eof(); numbers.moveNext()) {
        const auto number = wholeNumber(numbers.field("DocumentNumber").toText());
        if (number && (number->size() > highest.size() || (number->size() == highest.size() && *number > highest)))
            highest = *number;
    }
    if (!highest.empty())
        return highest;
    // Only numbers that are not whole at the top: the whole number below the highest, exact while a double is.
    if (floor >= 9007199254740992.0)
        throw db::Error(db::vbObjectError + 100, "getNewDocNumber",
            "The highest document number of " + table + " is not a whole number and too large to count on from.");
    return bound;
}

} // namespace

int requestOrderKindIndex(int kind) { return kind >= 0 && kind < static_cast<int>(kinds.size()) ? kind : 0; }

const RequestOrderKind& requestOrderKind(int kind)
{
    return kinds[static_cast<std::size_t>(requestOrderKindIndex(kind))];
}

std::string getNewDocNumber(db::Connection& connection, bool consolidation)
{
    if (app::state().ClientName == "TZRA" && app::state().IsWDEntered) {
        db::Recordset number = connection.open("EXEC INVENTORY..sp_inv_getMRISDocNum");
        if (number.recordCount() == 0)
            return "1";
        number.moveFirst();
        return db::NzValue(number.field("Docnum"), 1).toText();
    }
    // A consolidation (TZRA) is numbered above the requests, as ever, and above the other consolidations, which
    // live in a table of their own: two in a row never share a number.
    std::vector<const char*> tables = {"tbInvWithdrawRequest"};
    if (consolidation && app::state().ClientName == "TZRA")
        tables.push_back("tbInvWithdrawRequestConsolidation");
    std::string highest = "0";
    for (const char* table : tables) {
        const std::string top = highestNumber(connection, table);
        if (top.size() > highest.size() || (top.size() == highest.size() && top > highest))
            highest = top;
    }
    return nextNumber(highest);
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
