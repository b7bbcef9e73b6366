#pragma once

#include "core/DateTime.h"

#include <functional>

struct sqlite3;

namespace tsql {

/** What the functions need from outside: the current date and time (replaceable in tests). */
struct FunctionSettings {
    std::function<core::DateTime()> clock = [] { return core::DateTime::now(); };
};

/** Registers on a SQLite handle everything translated statements call: the collation TSQL_CI (case and trailing
 *  blanks ignored) and the tsql_* functions (text +, LIKE patterns, conversions, dates, ISNUMERIC, ...). Throws
 *  std::runtime_error when SQLite refuses a registration. */
void registerFunctions(sqlite3* handle, FunctionSettings settings = {});

} // namespace tsql
