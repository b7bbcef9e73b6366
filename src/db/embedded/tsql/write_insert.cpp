// INSERT ... VALUES and INSERT ... SELECT, each value converted to its column's type.
#include "db/embedded/tsql/InsertStatement.h"
#include "db/embedded/tsql/Writer.h"

namespace db::embedded::tsql {

namespace {

// Returns the first table column whose name matches under sameName; a name matching no column
// throws at the position given for that entry of the column list.
const ColumnInfo& findColumn(const std::vector<ColumnInfo>& columns, const std::string& name, SourcePos pos)
{
    for (const ColumnInfo& column : columns) {
        if (sameName(column.name, name)) {
            return column;
        }
    }
    throw TranslateError("Invalid column name '" + name + "'.", pos);
}

// Counts must be equal; either mismatch throws. For example, 3 columns and 2 values throws the
// "more columns" message, and 2 columns and 3 values throws the "fewer columns" one.
void checkCount(size_t columns, size_t values, SourcePos pos)
{
    if (values < columns) {
        throw TranslateError("There are more columns in the INSERT statement than values specified.", pos);
    }
    if (values > columns) {
        throw TranslateError("There are fewer columns in the INSERT statement than values specified.", pos);
    }
}

} // namespace

void Writer::writeInsert(const InsertStatement& statement)
{
    Step& step = beginStep(StepKind::Statement);
    const BaseTableRef& target = *statement.target;
    // The target may name no schema or dbo (compared with sameName); any other schema is reported
    // as an invalid object name.
    if (!target.schema.empty() && !sameName(target.schema, "dbo")) {
        throw TranslateError("Invalid object name '" + target.schema + "." + target.name + "'.", target.pos());
    }
    std::string database = databaseOf(target.database, target.pos());
    std::vector<ColumnInfo> tableColumns = this->tableColumns(target, database);
    std::vector<ColumnInfo> columns;
    // With no column list, every table column is a target in table order, and the loop below adds
    // nothing.
    if (statement.columns.empty()) {
        columns = tableColumns;
    }
    for (size_t i = 0; i < statement.columns.size(); ++i) {
        const ColumnInfo& column = findColumn(tableColumns, statement.columns[i], statement.columnPositions[i]);
        // Each listed column is compared only with those already accepted, so the second mention
        // of a name throws at its own position.
        for (const ColumnInfo& earlier : columns) {
            if (sameName(earlier.name, column.name)) {
                throw TranslateError("The column name '" + column.name
                        + "' is specified more than once in the "
                          "column list of an INSERT.",
                    statement.columnPositions[i]);
            }
        }
        columns.push_back(column);
    }
    std::string& sql = step.sql;
    sql = "INSERT INTO " + quoteName(database) + '.' + quoteName(target.name) + " (";
    // types holds the target column types in list order; they drive the conversion of both SELECT
    // outputs and VALUES entries.
    std::vector<SqlType> types;
    for (size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + quoteName(columns[i].name);
        types.push_back(columns[i].type);
    }
    sql += ") ";
    // INSERT ... SELECT: the query converts its items to types itself, and its output count is
    // checked only after it is written.
    if (statement.query) {
        std::string query;
        std::vector<ColumnInfo> values = writeQuery(*statement.query, nullptr, query, &types);
        checkCount(columns.size(), values.size(), statement.query->pos());
        sql += query;
        return;
    }
    sql += "VALUES ";
    for (size_t row = 0; row < statement.rows.size(); ++row) {
        const ExprList& values = statement.rows[row];
        // Each row is checked on its own; an empty row has no first value, so its error points at
        // the statement.
        checkCount(columns.size(), values.size(), values.empty() ? statement.pos() : values.front()->pos());
        sql += row ? ", (" : "(";
        for (size_t i = 0; i < values.size(); ++i) {
            std::string value;
            // Values are written in an empty Scope, with no FROM sources; types[i] exists because
            // checkCount made the counts equal.
            SqlType type = writeExpr(*values[i], Scope{}, value);
            sql += (i ? ", " : "") + convert(std::move(value), type, types[i], ConversionPurpose::Store);
        }
        sql += ')';
    }
}

} // namespace db::embedded::tsql
