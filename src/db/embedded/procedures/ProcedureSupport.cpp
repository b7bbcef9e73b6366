/*
 * Converts procedure arguments and query results to the types the procedures need, and builds
 * shared SQL fragments. Each argument reader fetches argument i through argumentOrNull, so a
 * missing argument reads as Null. It then converts the value and turns a conversion failure, or a
 * Null where a value is required, into a procedureError that names the argument and quotes its
 * text. typed rebuilds a Recordset cell by cell under declared columns. The SQL builders put only
 * the given column or alias into the text; values go through ? parameters.
 */
#include "db/embedded/procedures/ProcedureSupport.h"

#include "core/Convert.h"
#include "db/Error.h"
#include "db/embedded/SqliteSupport.h"

#include <cmath>

namespace db::embedded::procedures {

namespace {

/** SQL Server's number for an error raised by procedure code. */
constexpr int32_t raisedErrorNumber = 50000;

// An index past the end gives one shared static Null, so a caller may pass fewer arguments than a
// procedure accepts.
const db::Value& argumentOrNull(const Arguments& arguments, std::size_t i)
{
    static const db::Value null;
    return i < arguments.size() ? arguments[i] : null;
}

db::Error conversionError(std::string_view name, const db::Value& value, std::string_view wanted)
{
    // For example, name Qty with text abc gives "The argument Qty ('abc') is not a whole number."
    return procedureError(
        "The argument " + std::string(name) + " ('" + value.toText() + "') is not " + std::string(wanted) + ".");
}

db::Value convertedTo(const db::Value& value, db::ValueType type)
{
    // Null stays Null under every column type.
    if (value.isNull())
        return value;
    switch (type) {
    case db::ValueType::Boolean:
        return db::Value(value.toBool());
    case db::ValueType::Integer:
        return db::Value(value.toInt());
    case db::ValueType::Double:
        return db::Value(value.toDouble());
    case db::ValueType::Currency:
        return db::Value(db::Currency::fromDouble(value.toDouble()));
    case db::ValueType::DateTime:
        return db::Value(value.toDateTime());
    case db::ValueType::Text:
        // A value that is already text is kept as it is; any other value is converted.
        return value.textIf() ? value : db::Value(value.toText());
    case db::ValueType::Null:
        break;
    }
    // A Null column type passes the value on unchanged.
    return value;
}

} // namespace

db::Error procedureError(std::string description)
{
    return db::Error(raisedErrorNumber, db::embedded::errorSource, std::move(description));
}

std::string textArgument(const Arguments& arguments, std::size_t i)
{
    std::string text = argumentOrNull(arguments, i).toText();
    // Only spaces are trimmed, not tabs or newlines; empty or all-space text gives "".
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // For example, "  A1 " gives first 2 and last 3, so the length is 2 and the result is "A1".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int64_t integerArgument(const Arguments& arguments, std::size_t i, std::string_view name)
{
    const db::Value& value = argumentOrNull(arguments, i);
    try {
        const double number = value.toDouble();
        if (value.isNull() || number != std::floor(number))
            throw conversionError(name, value, "a whole number");
        return value.toInt();
    } catch (const core::ConversionError&) {
        throw conversionError(name, value, "a whole number");
    }
}

double numberArgument(const Arguments& arguments, std::size_t i, std::string_view name)
{
    const db::Value& value = argumentOrNull(arguments, i);
    try {
        // Null is refused; a number is required.
        if (value.isNull())
            throw conversionError(name, value, "a number");
        return value.toDouble();
    } catch (const core::ConversionError&) {
        throw conversionError(name, value, "a number");
    }
}

bool booleanArgument(const Arguments& arguments, std::size_t i, std::string_view name)
{
    // Null, a missing argument and all-space text are False before any conversion; only spaces are
    // trimmed, so other blank characters still reach toBool.
    if (textArgument(arguments, i).empty())
        return false;
    const db::Value& value = argumentOrNull(arguments, i);
    try {
        return value.toBool();
    } catch (const core::ConversionError&) {
        throw conversionError(name, value, "True or False");
    }
}

core::DateTime dateArgument(const Arguments& arguments, std::size_t i, std::string_view name)
{
    const db::Value& value = argumentOrNull(arguments, i);
    try {
        // Null is refused; a date is required.
        if (value.isNull())
            throw conversionError(name, value, "a date");
        return value.toDateTime();
    } catch (const core::ConversionError&) {
        throw conversionError(name, value, "a date");
    }
}

db::Recordset typed(const db::Recordset& raw, const std::vector<db::Column>& columns)
{
    // The counts must match exactly, because cells are paired with columns by index.
    if (raw.fieldCount() != columns.size())
        throw procedureError("A procedure's query gave " + std::to_string(raw.fieldCount()) + " columns where "
            + std::to_string(columns.size()) + " were expected.");
    std::vector<db::Recordset::Row> rows;
    rows.reserve(raw.recordCount());
    for (const auto& rawRow : raw.rows()) {
        db::Recordset::Row row;
        row.reserve(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            try {
                // Each cell converts to its column's declared type; for example, a double under a
                // Currency column goes through Currency::fromDouble.
                row.push_back(convertedTo(rawRow[c], columns[c].type));
            } catch (const core::ConversionError& e) {
                // A single failing cell stops the whole result, and the message names the column
                // and quotes the cell's text.
                throw procedureError("The column " + columns[c].name + " holds '" + rawRow[c].toText()
                    + "', which does not convert: " + e.what());
            }
        }
        rows.push_back(std::move(row));
    }
    return db::Recordset(columns, std::move(rows));
}

std::string itemCodeCondition(std::string_view column, const db::Value& argument, std::vector<db::Value>& parameters)
{
    const std::string col(column);
    // The trimmed text of the argument is always the first parameter, compared exactly.
    parameters.push_back(db::Value(textArgument({argument}, 0)));
    // Only a numeric argument adds the all-digit comparison.
    if (!argument.isNumber())
        return col + " = ?";
    // GLOB '*[^0-9]*' matches any text that holds a non-digit, so NOT GLOB keeps nonempty
    // all-digit codes, whose integer value is compared with the number; for example, 123 matches
    // "123" and "00123".
    parameters.push_back(argument);
    return "(" + col + " = ? OR (" + col + " <> '' AND " + col + " NOT GLOB '*[^0-9]*' AND CAST(" + col
        + " AS INTEGER) = ?))";
}

std::string employeeNameSql(std::string_view alias)
{
    const std::string a(alias);
    // COALESCE keeps a missing part from making the whole name NULL, and TRIM drops the outer
    // blanks that empty parts leave; a LastName X alone gives "X,".
    return "TRIM(COALESCE(" + a + ".LastName, '') || ', ' || COALESCE(" + a + ".FirstName, '') || ' ' || COALESCE(" + a
        + ".MiddleName, ''))";
}

std::string productNameSql(std::string_view alias)
{
    const std::string a(alias);
    // Only ItemName is trimmed; the joining space is always added, so an empty ItemDesc leaves a
    // trailing space.
    return "TRIM(COALESCE(" + a + ".ItemName, '')) || ' ' || COALESCE(" + a + ".ItemDesc, '')";
}

} // namespace db::embedded::procedures
