// Joins to a grouped query on its group key, written as correlated aggregates.
#include "db/embedded/tsql/GroupedJoins.h"

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/ColumnRefExpr.h"
#include "db/embedded/tsql/ComparisonExpr.h"
#include "db/embedded/tsql/Writer.h"

#include <algorithm>

namespace db::embedded::tsql {

namespace {

std::string exposedName(const TableRef& ref)
{
    return ref.alias.empty() && ref.kind() == TableRefKind::BaseTable ? ref.as<BaseTableRef>().name : ref.alias;
}

void collectSources(const TableRef& ref, std::vector<const TableRef*>& sources)
{
    if (ref.kind() == TableRefKind::Join) {
        collectSources(*ref.as<JoinRef>().left, sources);
        collectSources(*ref.as<JoinRef>().right, sources);
        return;
    }
    sources.push_back(&ref);
}

/** True when a RIGHT join stays one: moving an inner join's condition to WHERE would then drop preserved rows. */
bool keepsRightJoin(const TableRef& ref, const std::vector<const JoinRef*>& innerJoins)
{
    if (ref.kind() != TableRefKind::Join) {
        return false;
    }
    const auto& join = ref.as<JoinRef>();
    bool right
        = join.type == JoinType::Right && std::find(innerJoins.begin(), innerJoins.end(), &join) == innerJoins.end();
    return right || keepsRightJoin(*join.left, innerJoins) || keepsRightJoin(*join.right, innerJoins);
}

const ColumnRefExpr* qualifiedColumn(const Expr& expr)
{
    if (expr.kind() != ExprKind::ColumnRef || expr.as<ColumnRefExpr>().qualifier.empty()) {
        return nullptr;
    }
    return &expr.as<ColumnRefExpr>();
}

/** The grouped query, when it reads one table, groups by one of its columns and has no clause that the
 *  correlated form would change. */
const SelectNode* groupedQuery(const QueryNode& query)
{
    if (query.kind() != QueryKind::Select || !query.with.empty() || !query.orderBy.empty()) {
        return nullptr;
    }
    const auto& select = query.as<SelectNode>();
    bool plain = !select.distinct && !select.top && !select.having && select.groupBy.size() == 1
        && select.groupBy[0]->kind() == ExprKind::ColumnRef && select.from
        && select.from->kind() == TableRefKind::BaseTable;
    bool noStar = std::none_of(select.items.begin(), select.items.end(),
        [](const SelectItem& item) { return item.expr->kind() == ExprKind::Star; });
    return plain && noStar ? &select : nullptr;
}

/** Whether select item `index` is the group key itself. */
bool isGroupKey(const SelectNode& grouped, int index)
{
    if (index < 0 || index >= static_cast<int>(grouped.items.size())
        || grouped.items[index].expr->kind() != ExprKind::ColumnRef) {
        return false;
    }
    const auto& item = grouped.items[index].expr->as<ColumnRefExpr>();
    const auto& key = grouped.groupBy[0]->as<ColumnRefExpr>();
    return sameName(item.column, key.column) && sameName(item.qualifier, key.qualifier);
}

/** The position of a column among a query's output names (its alias, else its column name); -1 when absent. */
int outputIndex(const SelectNode& grouped, const std::vector<std::string>& renamed, const std::string& name)
{
    for (size_t i = 0; i < grouped.items.size(); ++i) {
        const SelectItem& item = grouped.items[i];
        std::string output = i < renamed.size()        ? renamed[i]
            : item.hasAlias                            ? item.alias
            : item.expr->kind() == ExprKind::ColumnRef ? item.expr->as<ColumnRefExpr>().column
                                                       : std::string();
        if (sameName(output, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

std::optional<GroupedJoin> groupedJoin(const JoinRef& join, const QueryNode& right,
    const std::vector<std::string>& renamed, const TableRef& from, const std::vector<const JoinRef*>& innerJoins)
{
    bool inner = join.type == JoinType::Inner
        || (join.type == JoinType::Right && std::find(innerJoins.begin(), innerJoins.end(), &join) != innerJoins.end());
    if ((!inner && join.type != JoinType::Left) || (inner && keepsRightJoin(from, innerJoins)) || !join.condition
        || join.condition->kind() != ExprKind::Comparison) {
        return std::nullopt;
    }
    const SelectNode* grouped = groupedQuery(right);
    const auto& equality = join.condition->as<ComparisonExpr>();
    if (!grouped || equality.op != CompareType::Equal) {
        return std::nullopt;
    }
    const std::string exposed = exposedName(*join.right);
    const ColumnRefExpr* left = qualifiedColumn(*equality.left);
    const ColumnRefExpr* other = qualifiedColumn(*equality.right);
    if (!left || !other) {
        return std::nullopt;
    }
    if (!sameName(left->qualifier, exposed)) {
        std::swap(left, other);
    }
    if (!sameName(left->qualifier, exposed) || sameName(other->qualifier, exposed)
        || !isGroupKey(*grouped, outputIndex(*grouped, renamed, left->column))) {
        return std::nullopt;
    }
    // The correlated aggregate names the grouped table inside the outer query: no outer source may share its name.
    std::vector<const TableRef*> sources;
    collectSources(from, sources);
    const std::string table = exposedName(*grouped->from);
    for (const TableRef* source : sources) {
        if (sameName(exposedName(*source), table)) {
            return std::nullopt;
        }
    }
    return GroupedJoin{grouped, other, inner};
}

} // namespace db::embedded::tsql
