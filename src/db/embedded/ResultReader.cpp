/*
 * Turns the rows of a stepped SQLite statement into a Recordset. Each value is first read by its
 * storage class, then converted to its column's type when one is known. That type comes from the
 * caller's NamedColumn when given, else from the column's declared type through typeOfDeclaration.
 * RowReader fixes the per-column types once at construction, read steps the statement in batches,
 * and columns then derives the types of untyped columns from rows already read. readResult runs
 * all of this in one go, while runToEnd only counts the rows.
 */
#include "db/embedded/ResultReader.h"

#include "core/Convert.h"
#include "core/DateTime.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace db::embedded {

namespace {

/** A value by its storage class, as SQLite holds it. */
Value storedValue(sqlite3_stmt* statement, int column)
{
    // The storage class picks the accessor; default handles SQLITE_TEXT.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return Value(static_cast<int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        // The length is taken after the blob pointer so that it measures the same form of the
        // value.
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        // A zero-length blob yields a null pointer, so the empty literal stands in and the size of
        // 0 keeps the string empty.
        return Value(std::string(bytes ? bytes : "", size));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        // Text is copied with its byte count, so the whole stored length is kept.
        return Value(std::string(text ? text : "", size));
    }
    }
}

bool isBooleanWord(const std::string& text)
{
    // A case-insensitive match of the two words, so "TRUE" and "false" count as Boolean text while
    // "yes" does not.
    return sqlite3_stricmp(text.c_str(), "True") == 0 || sqlite3_stricmp(text.c_str(), "False") == 0;
}

/** The stored value as the declared type, or nothing when it does not read as one. */
std::optional<Value> asDeclared(const Value& stored, ValueType declared)
{
    const std::string* text = stored.textIf();
    // Each case accepts only the forms it can read and otherwise returns nullopt, so readValue
    // keeps the value as stored.
    switch (declared) {
    case ValueType::Boolean:
        if (stored.isNumber() || (text && (core::isNumeric(*text) || isBooleanWord(*text))))
            return Value(stored.toBool());
        return std::nullopt;
    // Only a stored integer is accepted: a real 3.0 or the text "3" keeps its own type.
    case ValueType::Integer:
        if (stored.type() == ValueType::Integer)
            return stored;
        return std::nullopt;
    case ValueType::Double:
        if (stored.isNumber())
            return Value(stored.toDouble());
        return std::nullopt;
    case ValueType::Currency:
        if (stored.isNumber() || (text && core::isNumeric(*text)))
            return Value(Currency::fromDouble(stored.toDouble()));
        return std::nullopt;
    // Only text that core::parseDateTime reads becomes a DateTime; a stored number stays a number.
    case ValueType::DateTime:
        if (text) {
            if (auto parsed = core::parseDateTime(*text))
                return Value(*parsed);
        }
        return std::nullopt;
    case ValueType::Text:
        if (text)
            return stored;
        return std::nullopt;
    // A declared Null converts nothing.
    case ValueType::Null:
        break;
    }
    return std::nullopt;
}

/** A SQLite column accepts any value; one that does not fit the declared type is returned as it is stored. */
Value readValue(sqlite3_stmt* statement, int column, std::optional<ValueType> declared)
{
    Value stored = storedValue(statement, column);
    // Null stays Null whatever the declared type, and a column with no type keeps its storage
    // class.
    if (stored.isNull() || !declared)
        return stored;
    // asDeclared has already read stored and built its own result, so moving stored into the
    // fallback afterwards is harmless.
    return asDeclared(stored, *declared).value_or(std::move(stored));
}

void throwUnlessDone(sqlite3* handle, int rc)
{
    // Anything other than DONE is an error here, SQLITE_ROW included, so callers only call this
    // once stepping has stopped.
    if (rc != SQLITE_DONE)
        throw sqliteError(handle);
}

} // namespace

std::optional<ValueType> typeOfDeclaration(std::string_view declaredType)
{
    // Compares only the part before '(', lowercased and with trailing spaces removed; for example,
    // "VARCHAR (50)" becomes "varchar" and maps to Text. Leading spaces are not removed.
    std::string base(declaredType.substr(0, declaredType.find('(')));
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
    base.erase(
        std::find_if(base.rbegin(), base.rend(), [](unsigned char c) { return !std::isspace(c); }).base(), base.end());

    // Matches are exact, so "int unsigned" or "nvarchar2" give nothing.
    static const std::pair<const char*, ValueType> types[] = {
        {"bit", ValueType::Boolean},
        {"int", ValueType::Integer},
        {"integer", ValueType::Integer},
        {"bigint", ValueType::Integer},
        {"smallint", ValueType::Integer},
        {"tinyint", ValueType::Integer},
        {"float", ValueType::Double},
        {"real", ValueType::Double},
        {"double", ValueType::Double},
        {"money", ValueType::Currency},
        {"smallmoney", ValueType::Currency},
        {"decimal", ValueType::Currency},
        {"numeric", ValueType::Currency},
        {"datetime", ValueType::DateTime},
        {"smalldatetime", ValueType::DateTime},
        {"datetime2", ValueType::DateTime},
        {"date", ValueType::DateTime},
        {"char", ValueType::Text},
        {"varchar", ValueType::Text},
        {"nchar", ValueType::Text},
        {"nvarchar", ValueType::Text},
        {"text", ValueType::Text},
        {"ntext", ValueType::Text},
    };
    for (const auto& [name, type] : types) {
        if (base == name)
            return type;
    }
    return std::nullopt;
}

Recordset readResult(sqlite3* handle, sqlite3_stmt* statement)
{
    // This overload supplies names only; each column's type then comes from its declaration.
    const int count = sqlite3_column_count(statement);
    std::vector<NamedColumn> columns(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) {
        const char* name = sqlite3_column_name(statement, c);
        // A null name becomes empty, so the column is still kept.
        columns[c].name = name ? name : "";
    }
    return readResult(handle, statement, columns);
}

RowReader::RowReader(sqlite3* handle, sqlite3_stmt* statement, const std::vector<NamedColumn>& named)
    : m_handle(handle)
    , m_statement(statement)
{
    const int count = sqlite3_column_count(statement);
    if (named.size() != static_cast<std::size_t>(count))
        throw serverError(SQLITE_INTERNAL,
            "The result has " + std::to_string(count) + " columns where " + std::to_string(named.size())
                + " were named.");
    for (int c = 0; c < count; ++c) {
        m_names.push_back(named[c].name);
        m_scales.push_back(named[c].scale);
        const char* declaration = sqlite3_column_decltype(statement, c);
        // The caller's type wins; otherwise the declared type is used. An expression column (whose
        // declared type is null) or an unknown declaration gets nullopt and is typed later in
        // columns.
        m_declared.push_back(named[c].type ? named[c].type
                : declaration              ? typeOfDeclaration(declaration)
                                           : std::nullopt);
    }
}

std::vector<Recordset::Row> RowReader::read(std::size_t count)
{
    std::vector<Recordset::Row> rows;
    int rc = SQLITE_DONE;
    // The size test comes before sqlite3_step, so reaching count never steps past a row that would
    // then be dropped. For count 0, rc stays DONE and nothing is stepped.
    while (rows.size() < count && (rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
        Recordset::Row row;
        row.reserve(m_declared.size());
        for (std::size_t c = 0; c < m_declared.size(); ++c)
            row.push_back(readValue(m_statement, static_cast<int>(c), m_declared[c]));
        rows.push_back(std::move(row));
    }
    // Fewer rows than asked means stepping stopped, either at DONE or at an error that is then
    // thrown. When exactly count rows are read, the statement may hold more and no check is made.
    if (rows.size() < count)
        throwUnlessDone(m_handle, rc);
    return rows;
}

std::vector<Column> RowReader::columns(const std::vector<Recordset::Row>& rows) const
{
    std::vector<Column> columns(m_names.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        columns[c].name = m_names[c];
        columns[c].scale = m_scales[c];
        if (m_declared[c]) {
            columns[c].type = *m_declared[c];
            continue;
        }
        // An expression: the type of its first value that is not Null, else text.
        const auto found = std::find_if(rows.begin(), rows.end(), [c](const auto& row) { return !row[c].isNull(); });
        columns[c].type = found == rows.end() ? ValueType::Text : (*found)[c].type();
    }
    return columns;
}

Recordset readResult(sqlite3* handle, sqlite3_stmt* statement, const std::vector<NamedColumn>& named)
{
    RowReader reader(handle, statement, named);
    // SIZE_MAX reads until the statement is done.
    std::vector<Recordset::Row> rows = reader.read(SIZE_MAX);
    std::vector<Column> columns = reader.columns(rows);
    return Recordset(std::move(columns), std::move(rows));
}

int64_t runToEnd(sqlite3* handle, sqlite3_stmt* statement)
{
    int64_t rows = 0;
    int rc;
    // Rows are stepped over without being read; only their number is kept.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
    }
    throwUnlessDone(handle, rc);
    return rows;
}

} // namespace db::embedded
