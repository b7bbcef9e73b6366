/*
 * Builds TranslateError's what() text by appending the position to the message, and keeps the bare
 * message and position apart for callers.
 */
#include "db/embedded/tsql/Error.h"

namespace db::embedded::tsql {

namespace {

std::string withPosition(const std::string& message, SourcePos pos)
{
    return message + " (at " + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ")";
}

} // namespace

TranslateError::TranslateError(const std::string& message, SourcePos pos)
    : std::runtime_error(withPosition(message, pos))
    , m_message(message)
    , m_pos(pos)
{
}

void unsupported(const std::string& construct, SourcePos pos)
{
    throw TranslateError("Unsupported construct: " + construct + ".", pos);
}

} // namespace db::embedded::tsql
