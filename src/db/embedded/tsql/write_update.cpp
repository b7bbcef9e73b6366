// UPDATE t SET ... WHERE, and UPDATE alias SET ... FROM t alias JOIN ... (SQLite's UPDATE ... FROM).
#include "db/embedded/tsql/JoinRef.h"
#include "db/embedded/tsql/UpdateStatement.h"
#include "db/embedded/tsql/Writer.h"

#include <algorithm>

namespace db::embedded::tsql {

namespace {

struct FromItem {
    const TableRef* source;
    const Expr* condition; // the ON condition that joined it, null for the first
};

/** The sources of a FROM clause in order, with their join conditions; refuses outer joins. */
void flatten(const TableRef& ref, std::vector<FromItem>& items)
{
    if (ref.kind() != TableRefKind::Join) {
        items.push_back({&ref, nullptr});
        return;
    }
    const auto& join = ref.as<JoinRef>();
    if (join.type == JoinType::Left || join.type == JoinType::Right) {
        unsupported("UPDATE ... FROM with an outer join", join.pos());
    }
    flatten(*join.left, items);
    flatten(*join.right, items);
    items.back().condition = join.condition.get();
}

/** Whether a FROM source is the table an UPDATE names: by alias, or by table name when it has none. */
bool isTarget(const TableRef& source, const BaseTableRef& target)
{
    if (source.kind() != TableRefKind::BaseTable) {
        return target.database.empty() && sameName(source.alias, target.name);
    }
    const auto& table = source.as<BaseTableRef>();
    if (!table.alias.empty()) {
        return target.database.empty() && target.schema.empty() && sameName(table.alias, target.name);
    }
    return sameName(table.name, target.name) && (target.database.empty() || sameName(table.database, target.database));
}

} // namespace

void Writer::writeUpdate(const UpdateStatement& statement)
{
    Step& step = beginStep(StepKind::Statement);
    Scope scope;
    std::string target;
    std::string tail; // FROM and WHERE, after the SET list
    if (!statement.from) {
        writeBaseTable(*statement.target, scope, target);
        if (statement.where) {
            tail = " WHERE ";
            writeExpr(*statement.where, scope, tail);
        }
    } else {
        std::vector<FromItem> items;
        flatten(*statement.from, items);
        auto found = std::find_if(items.begin(), items.end(),
            [&](const FromItem& item) { return isTarget(*item.source, *statement.target); });
        if (found == items.end() || found->source->kind() != TableRefKind::BaseTable) {
            unsupported("UPDATE of a table that its FROM clause does not name", statement.target->pos());
        }
        // SQLite joins the target implicitly: the other sources go to its FROM, every ON condition to WHERE.
        writeBaseTable(found->source->as<BaseTableRef>(), scope, target);
        for (const FromItem& item : items) {
            if (item.source != found->source) {
                tail += tail.empty() ? " FROM " : ", ";
                writeTableRef(*item.source, scope, tail);
            }
        }
        std::string where;
        for (const FromItem& item : items) {
            if (item.condition) {
                where += where.empty() ? " WHERE " : " AND ";
                writeExpr(*item.condition, scope, where);
            }
        }
        if (statement.where) {
            where += where.empty() ? " WHERE " : " AND ";
            writeExpr(*statement.where, scope, where);
        }
        tail += where;
    }
    step.sql = "UPDATE " + target + " SET ";
    const std::vector<ColumnInfo>& columns = scope.sources.front().columns;
    for (size_t i = 0; i < statement.assignments.size(); ++i) {
        const UpdateStatement::Assignment& assignment = statement.assignments[i];
        auto column = std::find_if(
            columns.begin(), columns.end(), [&](const ColumnInfo& c) { return sameName(c.name, assignment.column); });
        if (column == columns.end()) {
            throw TranslateError("Invalid column name '" + assignment.column + "'.", assignment.pos);
        }
        std::string value;
        SqlType type = writeExpr(*assignment.value, scope, value);
        step.sql += (i ? ", " : "") + quoteName(column->name) + " = "
            + convert(std::move(value), type, column->type, ConversionPurpose::Store);
    }
    step.sql += tail;
}

} // namespace db::embedded::tsql
