/*
 * Probes tables and columns through INFORMATION_SCHEMA.COLUMNS, checks recordset fields by name
 * and reads numbers from text. Names are passed through app::sqlText before being put in the
 * statements, and name comparisons upper-case both sides.
 */
#include "app/modTools2.h"

#include "app/SqlText.h"
#include "core/Convert.h"

#include <algorithm>
#include <cctype>

namespace modTools2 {

namespace {

std::string upperCase(std::string text)
{
    // The unsigned char parameter keeps std::toupper defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

bool TableExists(db::Connection& connection, const std::string& tableName)
{
    // TOP 1 stops at the first column found, so the count is 0 or 1.
    return connection
               .open("SELECT TOP 1 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '" + app::sqlText(tableName)
                   + "'")
               .recordCount()
        > 0;
}

bool ColumnExists(db::Connection& connection, const std::string& tableName, const std::string& columnName)
{
    return connection
               .open("SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '" + app::sqlText(tableName)
                   + "' AND COLUMN_NAME = '" + app::sqlText(columnName) + "'")
               .recordCount()
        > 0;
}

bool RecordsetHasField(const db::Recordset& recordset, const std::string& fieldName)
{
    const std::string wanted = upperCase(fieldName);
    return std::any_of(recordset.columns().begin(), recordset.columns().end(),
        [&](const db::Column& column) { return upperCase(column.name) == wanted; });
}

// Text that isNumeric rejects, such as "" or "abc", gives 0 instead of an error.
double ToNumber(const std::string& text) { return core::isNumeric(text) ? core::toNumber(text) : 0.0; }

void LoadColumnOrdinals(
    db::Connection& connection, const std::string& tableName, std::map<std::string, int16_t>& ordinals)
{
    ordinals.clear();
    db::Recordset columns
        = connection.open("SELECT COLUMN_NAME, ORDINAL_POSITION FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '"
            + app::sqlText(tableName) + "'");
    // When two names upper-case to the same key, the ordinal of the last row read is kept.
    for (columns.moveFirst(); !columns.eof(); columns.moveNext())
        ordinals[upperCase(columns.field("COLUMN_NAME").toText())]
            = static_cast<int16_t>(columns.field("ORDINAL_POSITION").toInt());
}

} // namespace modTools2
