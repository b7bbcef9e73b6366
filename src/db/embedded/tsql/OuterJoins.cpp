// Outer joins that the WHERE clause makes inner: the classic null-rejection rewrite.
#include "db/embedded/tsql/OuterJoins.h"

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/BetweenExpr.h"
#include "db/embedded/tsql/ColumnRefExpr.h"
#include "db/embedded/tsql/ComparisonExpr.h"
#include "db/embedded/tsql/ConjunctionExpr.h"
#include "db/embedded/tsql/InListExpr.h"
#include "db/embedded/tsql/IsNullExpr.h"
#include "db/embedded/tsql/LikeExpr.h"
#include "db/embedded/tsql/SubqueryExpr.h"
#include "db/embedded/tsql/Writer.h"

#include <algorithm>
#include <string>

namespace db::embedded::tsql {

namespace {

using Names = std::vector<std::string>; // lower-case exposed names of sources

void collectNames(const TableRef& ref, Names& names)
{
    if (ref.kind() == TableRefKind::Join) {
        collectNames(*ref.as<JoinRef>().left, names);
        collectNames(*ref.as<JoinRef>().right, names);
        return;
    }
    const std::string& name
        = ref.alias.empty() && ref.kind() == TableRefKind::BaseTable ? ref.as<BaseTableRef>().name : ref.alias;
    names.push_back(lowerName(name));
}

/** A column of one of the sources, named with its qualifier. Unqualified names are not resolved here, so they never
 *  count: the rewrite is skipped, never wrongly applied. */
bool isColumnOf(const Expr& expr, const Names& sources)
{
    if (expr.kind() != ExprKind::ColumnRef || expr.as<ColumnRefExpr>().qualifier.empty()) {
        return false;
    }
    std::string qualifier = lowerName(expr.as<ColumnRefExpr>().qualifier);
    return std::find(sources.begin(), sources.end(), qualifier) != sources.end();
}

/** True when the condition is false or unknown for every row in which the columns of the sources are NULL. */
bool rejectsNull(const Expr& expr, const Names& sources)
{
    switch (expr.kind()) {
    case ExprKind::Conjunction: {
        const auto& conjunction = expr.as<ConjunctionExpr>();
        bool left = rejectsNull(*conjunction.left, sources);
        bool right = rejectsNull(*conjunction.right, sources);
        return conjunction.isAnd ? left || right : left && right;
    }
    case ExprKind::Comparison: {
        const auto& comparison = expr.as<ComparisonExpr>();
        return isColumnOf(*comparison.left, sources) || isColumnOf(*comparison.right, sources);
    }
    case ExprKind::Between: // NULL BETWEEN and NOT BETWEEN are both unknown
        return isColumnOf(*expr.as<BetweenExpr>().operand, sources);
    case ExprKind::Like: // so are NULL LIKE and NOT LIKE
        return isColumnOf(*expr.as<LikeExpr>().operand, sources) || isColumnOf(*expr.as<LikeExpr>().pattern, sources);
    case ExprKind::InList: // the list is never empty, so NULL [NOT] IN (list) is unknown
        return isColumnOf(*expr.as<InListExpr>().operand, sources);
    case ExprKind::Subquery: {
        // NULL NOT IN (an empty subquery) is true, so only IN counts.
        const auto& subquery = expr.as<SubqueryExpr>();
        return subquery.type == SubqueryType::In && !subquery.negated && isColumnOf(*subquery.operand, sources);
    }
    case ExprKind::IsNull:
        return expr.as<IsNullExpr>().negated && isColumnOf(*expr.as<IsNullExpr>().operand, sources);
    default:
        return false;
    }
}

void collectJoins(const TableRef& ref, const Expr& where, std::vector<const JoinRef*>& joins)
{
    if (ref.kind() != TableRefKind::Join) {
        return;
    }
    const auto& join = ref.as<JoinRef>();
    collectJoins(*join.left, where, joins);
    collectJoins(*join.right, where, joins);
    if (join.type != JoinType::Left && join.type != JoinType::Right) {
        return;
    }
    Names nullable;
    collectNames(join.type == JoinType::Left ? *join.right : *join.left, nullable);
    if (rejectsNull(where, nullable)) {
        joins.push_back(&join);
    }
}

} // namespace

std::vector<const JoinRef*> nullRejectedJoins(const TableRef& from, const Expr& where)
{
    std::vector<const JoinRef*> joins;
    collectJoins(from, where, joins);
    return joins;
}

} // namespace db::embedded::tsql
