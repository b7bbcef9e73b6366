#include "db/embedded/tsql/Functions.h"

#include "db/embedded/tsql/FunctionSupport.h"

#include <sqlite3.h>

#include <stdexcept>

namespace db::embedded::tsql {

namespace {

// SQLite's join Bloom filter hashes key values without their collating sequence, so under TSQL_CI it drops rows
// that compare equal ('b2' and 'B2 '); the optimization is switched off on the handle (SQLite's internal bit for it).
constexpr int bloomFilterOptimization = 0x00080000;

} // namespace

void registerFunctions(sqlite3* handle, FunctionSettings settings)
{
    detail::registerTextFunctions(handle);
    detail::registerNumberFunctions(handle);
    detail::registerConversionFunctions(handle);
    detail::registerDateFunctions(handle, std::move(settings.clock));
    if (sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, handle, bloomFilterOptimization) != SQLITE_OK) {
        throw std::runtime_error("cannot switch off SQLite's Bloom filter, which ignores collations");
    }
}

} // namespace db::embedded::tsql
