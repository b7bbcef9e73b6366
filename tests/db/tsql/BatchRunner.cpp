/*
 * Runs T-SQL batches against an in-memory SQLite connection for tests. The constructor opens the
 * handle, registers the dialect's functions with a fixed clock and attaches four databases, then
 * builds the catalog and the translator over it. run translates a batch, checks its parameter
 * count and walks the steps. Statements are bound from literals, positional cells, variables or
 * the row count, and their rows are rendered as text; Declare, Assign, Use and Call steps update
 * the runner's own state. Schema changes clear the catalog and the translation cache, while
 * m_rowCount carries over between batches.
 */
#include "BatchRunner.h"

#include "db/embedded/tsql/Functions.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace db::embedded::tsql::test {

namespace {

// Lets a unique_ptr finalize a prepared statement on every exit path, including exceptions thrown
// from binding or stepping.
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Renders a cell by its storage class. Floats use %.15g, so 1.25 shows as "1.25". Empty text shows
// as "(empty)", which keeps it apart from "NULL".
std::string show(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return "NULL";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", sqlite3_column_double(statement, column));
        return buffer;
    }
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text && *text ? std::string(text) : "(empty)";
    }
    }
}

// Builds the type name shown for a result column. An integer of length 8 is "bigint" and any other
// is "int". A text length below zero drops the parentheses, so a fixed length of 4 gives "char(4)"
// and -1 gives "varchar".
std::string typeText(const SqlType& type)
{
    switch (type.kind) {
    case TypeKind::Integer:
        return type.length == 8 ? "bigint" : "int";
    case TypeKind::Decimal:
        return "decimal(" + std::to_string(type.precision) + ',' + std::to_string(type.scale) + ')';
    case TypeKind::Text:
        return (type.fixedLength ? "char" : "varchar")
            + (type.length >= 0 ? '(' + std::to_string(type.length) + ')' : std::string());
    case TypeKind::Unknown:
        return "unknown";
    case TypeKind::Null:
        return "null";
    default:
        return typeName(type);
    }
}

// The checks run in a fixed order: NULL, then quoted text, integer, double and plain text. So "12"
// binds as integer 12, "'12'" binds as text 12, "1.5" binds as a double and "abc" binds as text.
void bindCell(sqlite3_stmt* statement, int index, const std::string& cell)
{
    if (cell == "NULL") {
        sqlite3_bind_null(statement, index);
        return;
    }
    if (cell.size() >= 2 && cell.front() == '\'' && cell.back() == '\'') {
        sqlite3_bind_text(statement, index, cell.c_str() + 1, static_cast<int>(cell.size() - 2), SQLITE_TRANSIENT);
        return;
    }
    int64_t integer = 0;
    // The whole cell must be consumed. "12x" fails here, and strtod also stops at the x, so the
    // cell binds as text.
    auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), integer);
    if (error == std::errc() && end == cell.data() + cell.size()) {
        sqlite3_bind_int64(statement, index, integer);
        return;
    }
    char* rest = nullptr;
    double real = std::strtod(cell.c_str(), &rest);
    // strtod consumes nothing on an empty cell and leaves rest at its terminator, so without the
    // emptiness check "" would bind as 0.0; this way it binds as empty text.
    if (!cell.empty() && rest && *rest == '\0') {
        sqlite3_bind_double(statement, index, real);
        return;
    }
    sqlite3_bind_text(statement, index, cell.c_str(), static_cast<int>(cell.size()), SQLITE_TRANSIENT);
}

} // namespace

BatchRunner::BatchRunner(bool allowSchemaChanges)
{
    if (sqlite3_open(":memory:", &m_handle) != SQLITE_OK) {
        throw std::runtime_error("cannot open an in-memory database");
    }
    FunctionSettings settings;
    // A fixed clock keeps the results of date functions the same on every run.
    settings.clock = [] { return core::DateTime{2024, 8, 14, 22, 59, 0, 0}; };
    registerFunctions(m_handle, settings);
    DatabaseSettings databases{
        {"INVENTORY", "PASSWORD", "PATIENT_DATA", "Build_File"}, "INVENTORY", allowSchemaChanges};
    // runSqlite skips forgetSchema here, because m_catalog is still null until the catalog is
    // created below.
    for (const std::string& database : databases.databases) {
        runSqlite("ATTACH DATABASE ':memory:' AS " + database);
    }
    m_catalog = std::make_unique<SqliteCatalog>(m_handle);
    m_translator = std::make_unique<Translator>(*m_catalog, databases);
}

BatchRunner::~BatchRunner()
{
    // Each variable value is a duplicate owned by the runner, so it is freed before the handle
    // closes.
    for (auto& [name, value] : m_variables) {
        sqlite3_value_free(value);
    }
    sqlite3_close(m_handle);
}

// Any SQL may change the schema, so the caches are cleared after it succeeds. If runControl throws
// first, the caches are left as they were.
void BatchRunner::runSqlite(const std::string& sql)
{
    runControl(sql);
    if (m_catalog) {
        forgetSchema();
    }
}

void BatchRunner::runControl(const std::string& sql)
{
    char* error = nullptr;
    // SQLite allocates the error message, so it is copied into a std::string before sqlite3_free
    // releases it.
    if (sqlite3_exec(m_handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

void BatchRunner::forgetSchema()
{
    m_catalog->clear();
    m_translator->clearCache();
}

// SQLite placeholders count from 1, so the i-th parameter source binds to index i + 1.
// m_variables.at throws for a variable that was never declared. A declared variable that was never
// assigned holds nullptr and binds NULL.
void BatchRunner::bind(
    sqlite3_stmt* statement, const Step& step, const TranslatedBatch& batch, const std::vector<std::string>& parameters)
{
    for (size_t i = 0; i < step.params.size(); ++i) {
        const ParamSource& source = step.params[i];
        int index = static_cast<int>(i + 1);
        switch (source.kind) {
        case ParamSourceKind::Literal:
            bindLiteral(statement, index, batch.literals.at(source.index));
            break;
        case ParamSourceKind::Positional:
            bindCell(statement, index, parameters.at(source.index));
            break;
        case ParamSourceKind::Variable:
            if (sqlite3_value* value = m_variables.at(source.variable)) {
                sqlite3_bind_value(statement, index, value);
            } else {
                sqlite3_bind_null(statement, index);
            }
            break;
        case ParamSourceKind::RowCount:
            sqlite3_bind_int64(statement, index, m_rowCount);
            break;
        }
    }
}

ResultRows BatchRunner::runStatement(
    const Step& step, const TranslatedBatch& batch, const std::vector<std::string>& parameters)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_handle, step.sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string(sqlite3_errmsg(m_handle)) + " in: " + step.sql);
    }
    StatementPtr statement(raw);
    bind(raw, step, batch, parameters);
    ResultRows result;
    // Column names and types come from the translator's column list, not from SQLite. Each row's
    // cells are counted with sqlite3_column_count.
    for (const ResultColumn& column : step.columns) {
        result.names.push_back(column.name.empty() ? "(empty)" : column.name);
        result.types.push_back(typeText(column.type));
    }
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(raw); ++c) {
            row.push_back(show(raw, c));
        }
        result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(m_handle));
    }
    // A step that returns rows sets the count to its row count, so a SELECT of 3 rows gives 3. Any
    // other step takes SQLite's count of changes.
    m_rowCount = step.returnsRows ? static_cast<int64_t>(result.rows.size()) : sqlite3_changes64(m_handle);
    return result;
}

ResultRows BatchRunner::run(const std::string& batchText, const std::vector<std::string>& parameters, Plan plan)
{
    TranslatedBatch batch = m_translator->translate(batchText, plan);
    // A count mismatch throws before any step runs, so the previous batch's variables are kept
    // until the next successful check.
    if (static_cast<int>(parameters.size()) != batch.translation->parameterCount) {
        throw std::runtime_error("the batch has " + std::to_string(batch.translation->parameterCount)
            + " parameters, the case gives " + std::to_string(parameters.size()));
    }
    for (auto& [name, value] : m_variables) {
        sqlite3_value_free(value); // variables live for one batch
    }
    m_variables.clear();
    ResultRows last;
    for (const Step& step : batch.translation->steps) {
        switch (step.kind) {
        case StepKind::Statement: {
            ResultRows rows = runStatement(step, batch, parameters);
            // The steps of this batch are already translated; clearing the caches only makes later
            // translations see the changed schema.
            if (step.sql.starts_with("CREATE") || step.sql.starts_with("DROP")) {
                forgetSchema();
            }
            // last keeps only the latest step that returns rows. A batch with none returns an
            // empty ResultRows.
            if (step.returnsRows) {
                last = std::move(rows);
            }
            break;
        }
        case StepKind::Declare:
            // std::map::emplace leaves an existing entry alone, so declaring a variable twice
            // keeps its current value.
            m_variables.emplace(step.variable, nullptr); // a declared variable is NULL
            break;
        case StepKind::Assign: {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(m_handle, step.sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
                throw std::runtime_error(std::string(sqlite3_errmsg(m_handle)) + " in: " + step.sql);
            }
            StatementPtr statement(raw);
            bind(raw, step, batch, parameters);
            // Only the first column of the first row is kept. A query that returns no row makes
            // the assignment throw.
            if (sqlite3_step(raw) != SQLITE_ROW) {
                throw std::runtime_error(sqlite3_errmsg(m_handle));
            }
            // operator[] adds the variable if it is absent. The column value is duplicated because
            // it is invalid once the statement is finalized.
            sqlite3_value_free(m_variables[step.variable]);
            m_variables[step.variable] = sqlite3_value_dup(sqlite3_column_value(raw, 0));
            m_rowCount = 1; // SET @v = … sets @@ROWCOUNT to 1, as on SQL Server
            break;
        }
        case StepKind::Use:
            // This only changes the default database for batches translated later, because this
            // batch's steps are already translated.
            m_translator->setDefaultDatabase(step.database);
            break;
        case StepKind::Call: {
            ResultRows arguments;
            // The argument query goes through runStatement, which also sets m_rowCount.
            if (!step.sql.empty()) {
                arguments = runStatement(step, batch, parameters);
            }
            // Gives one row of database and procedure. Each value in the first argument row adds
            // an "argument" column, so arguments 5 and x give four columns.
            last = {{"database", "procedure"}, {}, {{step.database, step.procedure}}};
            if (!arguments.rows.empty()) {
                for (const std::string& value : arguments.rows[0]) {
                    last.names.push_back("argument");
                    last.rows[0].push_back(value);
                }
            }
            break;
        }
        }
    }
    return last;
}

} // namespace db::embedded::tsql::test
