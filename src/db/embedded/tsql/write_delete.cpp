// DELETE [FROM] table [WHERE ...], and DELETE alias FROM t alias JOIN ... (the rows of alias that the join keeps).
#include "db/embedded/tsql/DeleteStatement.h"
#include "db/embedded/tsql/JoinRef.h"
#include "db/embedded/tsql/Writer.h"

namespace db::embedded::tsql {

namespace {

/** The base table of a FROM clause that a DELETE names: by alias, or by table name when it has none. */
const BaseTableRef* namedSource(const TableRef& ref, const BaseTableRef& target)
{
    if (ref.kind() == TableRefKind::Join) {
        const auto& join = ref.as<JoinRef>();
        const BaseTableRef* left = namedSource(*join.left, target);
        return left ? left : namedSource(*join.right, target);
    }
    if (ref.kind() != TableRefKind::BaseTable || !target.database.empty()) {
        return nullptr;
    }
    const auto& table = ref.as<BaseTableRef>();
    return sameName(table.alias.empty() ? table.name : table.alias, target.name) ? &table : nullptr;
}

} // namespace

void Writer::writeDelete(const DeleteStatement& statement)
{
    Step& step = beginStep(StepKind::Statement);
    Scope scope;
    if (!statement.from) {
        std::string from;
        writeBaseTable(*statement.target, scope, from);
        step.sql = "DELETE FROM " + from;
        if (statement.where) {
            step.sql += " WHERE ";
            writeExpr(*statement.where, scope, step.sql);
        }
        return;
    }
    // SQLite deletes from one table: the rows are those whose rowid the joined query keeps.
    const BaseTableRef* table = namedSource(*statement.from, *statement.target);
    if (!table) {
        throw TranslateError("Invalid object name '" + statement.target->name + "'.", statement.target->pos());
    }
    std::string query = "SELECT " + quoteName(table->alias.empty() ? table->name : table->alias) + ".rowid FROM ";
    writeTableRef(*statement.from, scope, query);
    if (statement.where) {
        query += " WHERE ";
        writeExpr(*statement.where, scope, query);
    }
    step.sql = "DELETE FROM " + qualifiedTable(*table) + " WHERE rowid IN (" + query + ')';
}

} // namespace db::embedded::tsql
