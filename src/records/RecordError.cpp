#include "records/RecordError.h"

#include "app/ClassErrors.h"
#include "db/Error.h"

#include <exception>

namespace records {

void raiseRecordError(const std::string& source)
{
    std::string cause;
    try {
        throw;
    } catch (const std::exception& caught) {
        cause = app::errorDescription(caught);
    } catch (...) {
        cause = "unknown exception";
    }
    try {
        modInventory::RaiseClassError(app::kRecordClassError, source);
    } catch (const db::Error& raised) {
        throw db::Error(raised.number(), raised.source(), raised.description(), cause);
    }
}

} // namespace records
