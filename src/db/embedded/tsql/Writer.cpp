/*
 * Writes a parsed batch as the steps of a Translation. write dispatches each statement by kind.
 * beginStep opens a step and points m_step at it, and parameter() numbers ParamSources within that
 * current step. m_defaultDatabase starts from the settings and changes when a USE is written, so
 * later statements of the same batch resolve against it. The free helpers quote text and names for
 * SQLite and compare or lower names in ASCII only.
 */
#include "db/embedded/tsql/Writer.h"

#include "db/embedded/tsql/CreateTableStatement.h"
#include "db/embedded/tsql/DeclareStatement.h"
#include "db/embedded/tsql/DeleteStatement.h"
#include "db/embedded/tsql/ExecStatement.h"
#include "db/embedded/tsql/InsertStatement.h"
#include "db/embedded/tsql/SelectStatement.h"
#include "db/embedded/tsql/SetVariableStatement.h"
#include "db/embedded/tsql/TransactionStatement.h"
#include "db/embedded/tsql/UpdateStatement.h"
#include "db/embedded/tsql/UseStatement.h"

#include <strings.h>

namespace db::embedded::tsql {

std::string quoteText(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        // Each single quote is doubled, so O'Brien becomes 'O''Brien'.
        quoted += c == '\'' ? "'" : "";
    }
    return quoted + "'";
}

std::string quoteName(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // SQLite identifiers use double quotes; an embedded quote is doubled, so a"b becomes
        // "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

bool sameName(std::string_view a, std::string_view b)
{
    // Sizes are compared first because strncasecmp reads only a.size() bytes; the views need no
    // terminator. Only ASCII case is ignored.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string lowerName(std::string_view name)
{
    // Only ASCII letters are lowered; bytes of other UTF-8 characters pass through unchanged.
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

Writer::Writer(Catalog& catalog, const DatabaseSettings& settings, Plan plan)
    : m_catalog(catalog)
    , m_settings(settings)
    , m_defaultDatabase(settings.defaultDatabase)
    , m_plan(plan)
{
}

Translation Writer::write(const ParsedBatch& batch)
{
    m_translation.parameterCount = batch.parameterCount;
    for (const StatementPtr& statement : batch.statements) {
        switch (statement->kind()) {
        case StatementKind::Select:
            writeSelectStatement(statement->as<SelectStatement>());
            break;
        case StatementKind::Insert:
            writeInsert(statement->as<InsertStatement>());
            break;
        case StatementKind::Update:
            writeUpdate(statement->as<UpdateStatement>());
            break;
        case StatementKind::Delete:
            writeDelete(statement->as<DeleteStatement>());
            break;
        case StatementKind::Declare:
            writeDeclare(statement->as<DeclareStatement>());
            break;
        case StatementKind::SetVariable:
            writeSetVariable(statement->as<SetVariableStatement>());
            break;
        case StatementKind::Exec:
            writeExec(statement->as<ExecStatement>());
            break;
        case StatementKind::CreateTable:
            writeCreateTable(statement->as<CreateTableStatement>());
            break;
        case StatementKind::DropTable:
            writeDropTable(statement->as<DropTableStatement>());
            break;
        case StatementKind::Transaction:
            writeTransaction(statement->as<TransactionStatement>());
            break;
        case StatementKind::Use: {
            const auto& use = statement->as<UseStatement>();
            // The USE name must match a configured database, or databaseOf throws. Its configured
            // spelling becomes the default for the rest of this batch and the Use step.
            m_defaultDatabase = databaseOf(use.database, use.pos());
            beginStep(StepKind::Use).database = m_defaultDatabase;
            break;
        }
        }
    }
    // The translation is moved out; Translator builds a fresh Writer for each batch it writes.
    return std::move(m_translation);
}

Step& Writer::beginStep(StepKind kind)
{
    m_translation.steps.emplace_back();
    // m_step points into steps and a later emplace_back may reallocate it, so it is valid only
    // until the next beginStep, which resets it.
    m_step = &m_translation.steps.back();
    m_step->kind = kind;
    return *m_step;
}

std::string Writer::parameter(ParamSource source)
{
    std::vector<ParamSource>& params = m_step->params;
    size_t index = 0;
    // Equal sources share one number within a step. For example, sources literal 0, @x, literal 0
    // are written as ?1, ?2, ?1.
    while (index < params.size() && !(params[index] == source)) {
        ++index;
    }
    if (index == params.size()) {
        params.push_back(std::move(source));
    }
    return "?" + std::to_string(index + 1);
}

std::string Writer::databaseOf(const std::string& name, SourcePos pos) const
{
    // An empty name means the current default, which an earlier USE in the batch may have changed.
    const std::string& wanted = name.empty() ? m_defaultDatabase : name;
    for (const std::string& database : m_settings.databases) {
        if (sameName(database, wanted)) {
            // The configured spelling is returned, so a name given in any letter case maps to one
            // stored name.
            return database;
        }
    }
    throw TranslateError("Database '" + wanted + "' does not exist.", pos);
}

std::vector<ColumnInfo> Writer::tableColumns(const BaseTableRef& table, const std::string& database)
{
    // The catalog yields no value for a table that does not exist in that database.
    std::optional<std::vector<CatalogColumn>> columns = m_catalog.columns(database, table.name);
    if (!columns) {
        std::string shown = table.database.empty() ? table.name : table.database + ".." + table.name;
        throw TranslateError("Invalid object name '" + shown + "'.", table.pos());
    }
    std::vector<ColumnInfo> result;
    result.reserve(columns->size());
    for (const CatalogColumn& column : *columns) {
        // Each column's type is derived from its declared type text.
        result.push_back({column.name, typeFromDeclaration(column.declaredType)});
    }
    return result;
}

} // namespace db::embedded::tsql
