#pragma once

#include "db/Recordset.h"
#include "db/embedded/SqliteSupport.h"

#include <optional>
#include <string_view>

namespace db::embedded {

/** The value type that a declared column type stands for ("varchar(50)" → Text, "money" → Currency); nothing for
 *  an expression or a type it does not know. */
std::optional<ValueType> typeOfDeclaration(std::string_view declaredType);

/** Runs a statement to its end and returns all its rows. Columns keep the names SQLite gives them, duplicates and
 *  empty names included; a column's type comes from its declared type, else from its first non-Null value. */
Recordset readResult(sqlite3* handle, sqlite3_stmt* statement);

/** Runs a statement to its end, passing over any rows. */
void runToEnd(sqlite3* handle, sqlite3_stmt* statement);

} // namespace db::embedded
