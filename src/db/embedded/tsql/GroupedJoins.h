#pragma once

#include "db/embedded/tsql/JoinRef.h"
#include "db/embedded/tsql/QueryNode.h"
#include "db/embedded/tsql/SelectNode.h"

#include <optional>
#include <string>
#include <vector>

namespace db::embedded::tsql {

/** A join to a grouped query on its group key (`JOIN (SELECT SUM(x) AS s, k FROM t GROUP BY k) E ON E.k = A.k`),
 *  which may be written without the join: each column of E as a correlated aggregate over the rows of t whose key
 *  equals A.k, and an inner join as an EXISTS test. SQLite materialises a grouped query whole before joining it;
 *  the correlated form reads only the groups of the rows the query keeps. */
struct GroupedJoin {
    const SelectNode* grouped = nullptr; // one table, one group key, no DISTINCT, TOP or HAVING
    const Expr* outerKey = nullptr; // the other side of the ON equality: a qualified column of another source
    bool inner = false; // only rows that have a group are kept
};

/** The grouped join of `join`, whose right side is the query `right` (a derived table's, or a WITH table's whose
 *  column list is `renamed`), or nothing when the rewrite would not keep the rows the same. `from` is the whole FROM
 *  clause of the query and `innerJoins` the outer joins in it that are written as inner joins. */
std::optional<GroupedJoin> groupedJoin(const JoinRef& join, const QueryNode& right,
    const std::vector<std::string>& renamed, const TableRef& from, const std::vector<const JoinRef*>& innerJoins);

} // namespace db::embedded::tsql
