#pragma once

#include "db/Connection.h"
#include "db/Recordset.h"

#include <cstdint>
#include <map>
#include <string>

/** Schema probes and small tools. Statements run in the connection's default database; errors pass to the caller. */
namespace modTools2 {

/** Whether the table (or view) has columns in INFORMATION_SCHEMA.COLUMNS. */
bool TableExists(db::Connection& connection, const std::string& tableName);

/** Whether the table has the column. */
bool ColumnExists(db::Connection& connection, const std::string& tableName, const std::string& columnName);

/** Whether the recordset has a field of this name, ignoring case. */
bool RecordsetHasField(const db::Recordset& recordset, const std::string& fieldName);

/** The text as a number when it is numeric, else 0. */
double ToNumber(const std::string& text);

/** Fills the dictionary with the table's column names in upper case and their ordinal positions; it is emptied
 *  first. */
void LoadColumnOrdinals(
    db::Connection& connection, const std::string& tableName, std::map<std::string, int16_t>& ordinals);

} // namespace modTools2
