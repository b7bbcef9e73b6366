/*
 * Runs the steps of a translated T-SQL batch on SQLite. The constructor checks the caller's
 * parameters against the translation's ? markers. Each step is then prepared and bound through
 * bind, which fills each placeholder from a literal of the text, a caller parameter, a variable or
 * the current row count. Variables live in a map of duplicated sqlite3_value copies, so a value
 * outlives the statement it came from; declare resets a variable to Null and assign fills it.
 * resultColumns maps the translation's static types to the value types and decimal places used for
 * reading results.
 */
#include "db/embedded/StepRunner.h"

#include "db/embedded/StatementBatch.h"
#include "db/embedded/tsql/Translator.h"

namespace db::embedded {

namespace {

/** How a value of a static type reads back; none when only the value can tell. */
std::optional<ValueType> valueType(const tsql::SqlType& type)
{
    switch (type.kind) {
    case tsql::TypeKind::Text:
        return ValueType::Text;
    case tsql::TypeKind::Integer:
        return ValueType::Integer;
    case tsql::TypeKind::Bit:
        return ValueType::Boolean;
    case tsql::TypeKind::Float:
        return ValueType::Double;
    case tsql::TypeKind::Money:
        return ValueType::Currency;
    case tsql::TypeKind::Decimal:
        // Currency keeps four places: a decimal with more (a quotient) is read as a double, as through ODBC.
        return type.scale > 4 ? ValueType::Double : ValueType::Currency;
    case tsql::TypeKind::DateTime:
    case tsql::TypeKind::Date:
        return ValueType::DateTime;
    // Unknown and Null give no type, so each value read decides its own.
    case tsql::TypeKind::Unknown:
    case tsql::TypeKind::Null:
        break;
    }
    return std::nullopt;
}

/** The places after the point of a decimal or money type; -1 for other types. */
int placesOf(const tsql::SqlType& type)
{
    // Money always has four places, the same as Currency.
    if (type.kind == tsql::TypeKind::Money)
        return 4;
    // For example, DECIMAL(10,2) gives 2 and a Float gives -1.
    return type.kind == tsql::TypeKind::Decimal ? type.scale : -1;
}

} // namespace

StepRunner::StepRunner(sqlite3* handle, tsql::TranslatedBatch batch, std::vector<Parameter> parameters)
    : m_handle(handle)
    , m_batch(std::move(batch))
    , m_parameters(std::move(parameters))
{
    // Checked once here rather than at each step, so a mismatch fails before any step has changed
    // the database.
    const auto markers = static_cast<std::size_t>(m_batch.translation->parameterCount);
    if (m_parameters.size() != markers)
        throw serverError(SQLITE_RANGE,
            "The statement has " + std::to_string(markers) + " parameter markers but "
                + std::to_string(m_parameters.size()) + " parameters were given.");
}

StatementPtr StepRunner::prepare(const tsql::Step& step)
{
    sqlite3_stmt* raw = nullptr;
    // No tail is read back, so only the first statement in step.sql is prepared and any text after
    // it is ignored.
    const int rc = sqlite3_prepare_v2(m_handle, step.sql.c_str(), static_cast<int>(step.sql.size()), &raw, nullptr);
    // Owned at once so the statement is finalized when bind throws.
    StatementPtr statement(raw);
    if (rc != SQLITE_OK)
        throw sqliteError(m_handle);
    bind(statement.get(), step);
    return statement;
}

// reset stores a null pointer, which bind turns into NULL; declaring a variable again also clears
// its earlier value.
void StepRunner::declare(const tsql::Step& step) { m_variables[step.variable].reset(); }

void StepRunner::assign(const tsql::Step& step)
{
    StatementPtr statement = prepare(step);
    // Only the first row is read; any further rows are dropped when the statement is finalized.
    const int rc = sqlite3_step(statement.get());
    // No row at all is an internal error that names the variable; any other result is SQLite's own
    // error.
    if (rc != SQLITE_ROW)
        throw rc == SQLITE_DONE ? serverError(SQLITE_INTERNAL, "No value to assign to " + step.variable + ".")
                                : sqliteError(m_handle);
    // Duplicated because a column value is valid only until the statement steps again or is
    // finalized, and that happens when statement leaves scope.
    VariableValue value(sqlite3_value_dup(sqlite3_column_value(statement.get(), 0)));
    // sqlite3_value_dup returns null when it cannot allocate.
    if (!value)
        throw serverError(SQLITE_NOMEM, "Out of memory assigning " + step.variable + ".");
    m_variables[step.variable] = std::move(value);
}

std::vector<Value> StepRunner::arguments(const tsql::Step& step)
{
    // A Call step without SQL has no arguments.
    if (step.sql.empty())
        return {};
    StatementPtr statement = prepare(step);
    const Recordset row = readResult(m_handle, statement.get());
    // Only the first row gives arguments; a query with no row gives none.
    return row.rows().empty() ? std::vector<Value>{} : row.rows().front();
}

std::vector<NamedColumn> StepRunner::resultColumns(const tsql::Step& step)
{
    std::vector<NamedColumn> columns;
    columns.reserve(step.columns.size());
    for (const tsql::ResultColumn& column : step.columns)
        columns.push_back({column.name, valueType(column.type), placesOf(column.type)});
    return columns;
}

void StepRunner::bind(sqlite3_stmt* statement, const tsql::Step& step)
{
    for (std::size_t i = 0; i < step.params.size(); ++i) {
        const tsql::ParamSource& source = step.params[i];
        // Placeholders are numbered from 1, in the order of step.params.
        const int position = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        switch (source.kind) {
        case tsql::ParamSourceKind::Literal:
            // at() throws std::out_of_range for an index outside the literals, as it does below
            // for parameters and variables.
            rc = tsql::bindLiteral(statement, position, m_batch.literals.at(static_cast<std::size_t>(source.index)));
            break;
        case tsql::ParamSourceKind::Positional: {
            const auto number = static_cast<std::size_t>(source.index);
            // bindParameter throws on its own failures, so rc stays SQLITE_OK; index counts from 0
            // and the number used in messages counts from 1.
            bindParameter(m_handle, statement, position, m_parameters.at(number), number + 1);
            break;
        }
        case tsql::ParamSourceKind::Variable: {
            // A declared variable that was never assigned holds null and binds as NULL; an
            // undeclared one makes at() throw.
            const sqlite3_value* value = m_variables.at(source.variable).get();
            rc = value ? sqlite3_bind_value(statement, position, value) : sqlite3_bind_null(statement, position);
            break;
        }
        case tsql::ParamSourceKind::RowCount:
            // The value setRowCount stored after the previous statement, or 0 before any was set.
            rc = sqlite3_bind_int64(statement, position, m_rowCount);
            break;
        }
        if (rc != SQLITE_OK)
            throw sqliteError(m_handle);
    }
}

} // namespace db::embedded
