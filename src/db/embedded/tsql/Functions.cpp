#include "db/embedded/tsql/Functions.h"

#include "db/embedded/tsql/FunctionSupport.h"

namespace tsql {

void registerFunctions(sqlite3* handle, FunctionSettings settings)
{
    detail::registerTextFunctions(handle);
    detail::registerNumberFunctions(handle);
    detail::registerConversionFunctions(handle);
    detail::registerDateFunctions(handle, std::move(settings.clock));
}

} // namespace tsql
