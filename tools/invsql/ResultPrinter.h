#pragma once

#include "db/Recordset.h"
#include "invsql/Options.h"

#include <iosfwd>
#include <string>

namespace invsql {

/** How results look: the format, the column separator (empty for the format's own), no padding after values
 *  (-W), and the header: once per result (0), never (-1) or every n rows. */
struct PrintSettings {
    Format format = Format::Tabs;
    std::string separator;
    bool trimTrailing = false;
    int headerEvery = 0;
};

/** A value of a column as SQL Server's own tools show it: NULL for Null, date-times as 2024-08-07 13:05:09.000,
 *  decimals and money with every place of their type (11.2500). */
std::string cellText(const db::Value& value, const db::Column& column);

/** Writes a result's rows in the format asked for; a table ends with "(N rows affected)" as on a terminal. */
void printResult(std::ostream& out, const db::Recordset& result, const PrintSettings& settings);

} // namespace invsql
