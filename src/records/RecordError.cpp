/*
 * Replaces the error being handled with the record classes' class error, carrying along the caught
 * error's description and failed statement.
 */
#include "records/RecordError.h"

#include "app/ClassErrors.h"
#include "db/Error.h"

#include <exception>

namespace records {

void raiseRecordError(const std::string& source)
{
    std::string cause;
    std::string statement;
    try {
        // Rethrows the error being handled only to read it, so this must run inside a catch block;
        // otherwise throw calls std::terminate.
        throw;
    } catch (const std::exception& caught) {
        cause = app::errorDescription(caught);
        statement = db::failedStatement(caught);
    } catch (...) {
        cause = "unknown exception";
    }
    try {
        modInventory::RaiseClassError(app::kRecordClassError, source);
    } catch (const db::Error& raised) {
        db::Error error(raised.number(), raised.source(), raised.description(), cause);
        error.setStatement(statement);
        throw error;
    }
}

} // namespace records
