// CREATE TABLE and DROP TABLE, in the table's database.
#include "db/embedded/tsql/CreateTableStatement.h"
#include "db/embedded/tsql/Writer.h"

namespace db::embedded::tsql {

namespace {

/** The declared type as the catalog reads it back: the SQL Server name with its length or scale. */
std::string declaration(const SqlType& type)
{
    switch (type.kind) {
    case TypeKind::Text:
        // Text columns are declared with the TSQL_CI collation, so comparisons on them get it as
        // well; a negative length gives varchar(max).
        return "varchar(" + (type.length < 0 ? std::string("max") : std::to_string(type.length)) + ") COLLATE TSQL_CI";
    case TypeKind::Decimal:
        // Only the scale survives, because the precision is always written as 38: decimal(10,2)
        // becomes decimal(38,2), and a negative scale becomes 0.
        return "decimal(38," + std::to_string(type.scale < 0 ? 0 : type.scale) + ")";
    default:
        return typeName(type);
    }
}

} // namespace

std::string Writer::qualifiedTable(const BaseTableRef& table)
{
    // A missing schema and dbo, compared with sameName, are the only ones accepted; any other
    // schema gets SQL Server's does-not-exist message.
    if (!table.schema.empty() && !sameName(table.schema, "dbo")) {
        throw TranslateError("The specified schema name \"" + table.schema + "\" does not exist.", table.pos());
    }
    return quoteName(databaseOf(table.database, table.pos())) + '.' + quoteName(table.name);
}

void Writer::writeCreateTable(const CreateTableStatement& statement)
{
    const BaseTableRef& table = *statement.target;
    // Permission is checked before existence, so a denied CREATE reports permission even if the
    // table already exists.
    if (!m_settings.allowSchemaChanges) {
        throw TranslateError(
            "CREATE TABLE permission denied in database '" + databaseOf(table.database, table.pos()) + "'.",
            statement.pos());
    }
    Step& step = beginStep(StepKind::Statement);
    // Any value returned by the catalog means a table of that name already exists in the target
    // database.
    if (m_catalog.columns(databaseOf(table.database, table.pos()), table.name)) {
        throw TranslateError("There is already an object named '" + table.name + "' in the database.", table.pos());
    }
    step.sql = "CREATE TABLE " + qualifiedTable(table) + " (";
    for (size_t i = 0; i < statement.columns.size(); ++i) {
        const CreateTableStatement::Column& column = statement.columns[i];
        // Each column is written as its quoted name and declared type, with a comma before every
        // column except the first.
        step.sql += (i ? ", " : "") + quoteName(column.name) + ' ' + declaration(column.type);
        step.sql += column.notNull ? " NOT NULL" : "";
        step.sql += column.primaryKey ? " PRIMARY KEY" : "";
    }
    // A table-level key is appended after the columns, so columns a and b with key (a, b) end in
    // ", PRIMARY KEY (a, b))", which also explains the double parenthesis on the last line.
    for (size_t i = 0; i < statement.primaryKey.size(); ++i) {
        step.sql += (i ? ", " : ", PRIMARY KEY (") + quoteName(statement.primaryKey[i]);
    }
    step.sql += statement.primaryKey.empty() ? ")" : "))";
}

void Writer::writeDropTable(const DropTableStatement& statement)
{
    Step& step = beginStep(StepKind::Statement);
    const BaseTableRef& table = *statement.target;
    const bool exists = m_catalog.columns(databaseOf(table.database, table.pos()), table.name).has_value();
    // A missing table without IF EXISTS and a writer that disallows schema changes both give the
    // same message; a missing table with IF EXISTS passes and becomes DROP TABLE IF EXISTS.
    if ((!exists && !statement.ifExists) || !m_settings.allowSchemaChanges) {
        throw TranslateError(
            "Cannot drop the table '" + table.name + "', because it does not exist or you do not have permission.",
            table.pos());
    }
    step.sql = std::string("DROP TABLE ") + (statement.ifExists ? "IF EXISTS " : "") + qualifiedTable(table);
}

} // namespace db::embedded::tsql
