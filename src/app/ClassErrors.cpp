/*
 * Builds application errors: record-class errors carrying the fixed unknown-error text, and
 * shared-class errors that wrap a caught exception with its source and line.
 */
#include "app/ClassErrors.h"

namespace modInventory {

std::string GetErrorText(int32_t) { return "An unknown error has occurred!"; }

void RaiseClassError(int32_t number, const std::string& source)
{
    throw db::Error(db::vbObjectError + number, source, GetErrorText(number));
}

} // namespace modInventory

namespace app {

std::string errorDescription(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::Error*>(&error))
        return dbError->description();
    return error.what();
}

db::Error sharedClassError(const std::exception& caught, const std::string& source, int line)
{
    db::Error shared(
        kSharedClassError, source, errorDescription(caught) + "\nin " + source + " at line " + std::to_string(line));
    shared.setStatement(db::failedStatement(caught));
    return shared;
}

} // namespace app
