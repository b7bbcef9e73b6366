#pragma once

#include "core/DateTime.h"

#include <functional>

struct sqlite3;

namespace db::embedded::tsql {

/** What the functions need from outside: the current date and time (replaceable in tests). */
struct FunctionSettings {
    std::function<core::DateTime()> clock = [] { return core::DateTime::now(); };
};

/** Prepares a SQLite handle for translated statements: registers the collation TSQL_CI (case and trailing blanks
 *  ignored) and the tsql_* functions (text +, LIKE patterns, conversions, dates, ISNUMERIC, ...), and switches off
 *  the join Bloom filter, which loses rows under TSQL_CI. Throws std::runtime_error when SQLite refuses. */
void registerFunctions(sqlite3* handle, FunctionSettings settings = {});

} // namespace db::embedded::tsql
