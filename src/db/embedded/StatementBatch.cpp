/*
 * Splits one SQL text into statements and prepares them one at a time with sqlite3_prepare_v2,
 * moving an offset past each statement it prepares. It hands out the batch's parameter list across
 * those statements in order: each statement takes as many parameters as it has markers, starting
 * where the one before stopped. next is called until it returns null, and the leftover-parameter
 * check runs once only blanks and semicolons remain. bindParameter converts one Value by its
 * declared parameter type, binds Null as NULL, and turns a conversion failure into an
 * SQLITE_MISMATCH error that names the parameter.
 */
#include "db/embedded/StatementBatch.h"

#include "core/Convert.h"

#include <algorithm>
#include <cctype>

namespace db::embedded {

namespace {

// Turns a failed sqlite3_bind_* result into the handle's error, which then carries the message of
// that failure.
void checkBind(sqlite3* handle, int resultCode)
{
    if (resultCode != SQLITE_OK)
        throw sqliteError(handle);
}

} // namespace

StatementBatch::StatementBatch(sqlite3* handle, std::string sql, std::vector<Parameter> parameters)
    : m_handle(handle)
    , m_sql(std::move(sql))
    , m_parameters(std::move(parameters))
{
}

StatementPtr StatementBatch::next()
{
    while (m_offset < m_sql.size()) {
        const char* start = m_sql.c_str() + m_offset;
        const char* tail = nullptr;
        sqlite3_stmt* raw = nullptr;
        // The length is the number of bytes left from the offset, so SQLite parses only the
        // remaining text; tail comes back pointing just past the first complete statement.
        const int rc = sqlite3_prepare_v2(m_handle, start, static_cast<int>(m_sql.size() - m_offset), &raw, &tail);
        // Taken into ownership before the result check, so the statement is finalized on every
        // path, the throw included.
        StatementPtr statement(raw);
        if (rc != SQLITE_OK)
            throw sqliteError(m_handle);
        // Example: with "CREATE TABLE t(a); SELECT a FROM t" the offset moves past the first
        // semicolon, and the next call starts at the SELECT.
        m_offset += static_cast<std::size_t>(tail - start);
        if (!statement)
            continue; // only blanks or a comment were left
        bindParameters(statement.get());
        // Leftover parameters are refused before the last statement runs, so a plain one-statement call with too
        // many parameters changes nothing.
        if (restIsBlank())
            checkAllParametersUsed();
        return statement;
    }
    // Also reached when the last statement was followed by a comment: restIsBlank counts a comment
    // as text, so leftover parameters are not checked on that path and checkAllParametersUsed must
    // be called.
    return nullptr;
}

void StatementBatch::checkAllParametersUsed() const
{
    // m_nextParameter counts the parameters bound so far, which is the number of markers in the
    // statements prepared; for example, 2 markers and 5 parameters give "2 parameter markers but
    // 5".
    if (m_nextParameter < m_parameters.size())
        throw serverError(SQLITE_RANGE,
            "The statement has " + std::to_string(m_nextParameter) + " parameter markers but "
                + std::to_string(m_parameters.size()) + " parameters were given.");
}

void StatementBatch::bindParameters(sqlite3_stmt* statement)
{
    // Positions run from 1 to the highest marker index; for plain ? markers that is the number of
    // markers.
    const int count = sqlite3_bind_parameter_count(statement);
    for (int position = 1; position <= count; ++position) {
        // Fails before binding past the end; for example, three markers with two parameters left
        // bind positions 1 and 2 and then throw at position 3.
        if (m_nextParameter >= m_parameters.size())
            throw serverError(SQLITE_RANGE,
                "The statement has more parameter markers than the " + std::to_string(m_parameters.size())
                    + " parameters given.");
        // The number passed counts from 1 across the whole batch, so messages name the parameter
        // as the caller counted it, not by its position in this statement.
        bindParameter(m_handle, statement, position, m_parameters[m_nextParameter], m_nextParameter + 1);
        ++m_nextParameter;
    }
}

void bindParameter(
    sqlite3* handle, sqlite3_stmt* statement, int position, const Parameter& parameter, std::size_t number)
{
    const Value& value = parameter.value;
    // Null binds as NULL whatever the declared type, so no conversion is tried.
    if (value.isNull()) {
        checkBind(handle, sqlite3_bind_null(statement, position));
        return;
    }
    try {
        switch (parameter.type) {
        case ParameterType::Boolean:
            checkBind(handle, sqlite3_bind_int(statement, position, value.toBool() ? 1 : 0));
            return;
        case ParameterType::Integer:
            checkBind(handle, sqlite3_bind_int64(statement, position, value.toInt()));
            return;
        case ParameterType::Double:
            checkBind(handle, sqlite3_bind_double(statement, position, value.toDouble()));
            return;
        case ParameterType::Currency:
            // Money keeps four decimals.
            checkBind(
                handle, sqlite3_bind_double(statement, position, Currency::fromDouble(value.toDouble()).toDouble()));
            return;
        case ParameterType::DateTime: {
            // Date-times are stored as ISO text so that they sort and compare as date-times.
            const std::string text = value.toDateTime().isoText();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because text is a local that is
            // destroyed when this block ends.
            checkBind(handle,
                sqlite3_bind_text(statement, position, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
            return;
        }
        case ParameterType::Text:
            break;
        }
        // Only Text breaks out of the switch; every other type has already bound and returned.
        const std::string text = value.toText();
        checkBind(handle,
            sqlite3_bind_text(statement, position, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    } catch (const core::ConversionError& e) {
        // A conversion failure from the Value accessors becomes SQLITE_MISMATCH; for example
        // "Parameter 2 (name): …", with the parenthesized name only when one is set.
        throw serverError(SQLITE_MISMATCH,
            "Parameter " + std::to_string(number) + (parameter.name.empty() ? "" : " (" + parameter.name + ")") + ": "
                + e.what());
    }
}

bool StatementBatch::restIsBlank() const
{
    // Semicolons count as blank, so "SELECT 1;;" ends after its first statement; comment text does
    // not count as blank.
    return std::all_of(m_sql.begin() + static_cast<std::ptrdiff_t>(m_offset), m_sql.end(),
        [](unsigned char c) { return std::isspace(c) || c == ';'; });
}

} // namespace db::embedded
