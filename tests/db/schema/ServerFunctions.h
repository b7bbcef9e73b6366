#pragma once

#include "db/embedded/tsql/Functions.h"

#include <sqlite3.h>

namespace schematest {

/** Registers what a server's tables need on a raw handle, exactly as the embedded connection does: the TSQL_CI
 *  collation of every text column and the dialect's functions. */
inline void registerCollation(sqlite3* db) { db::embedded::tsql::registerFunctions(db); }

} // namespace schematest
