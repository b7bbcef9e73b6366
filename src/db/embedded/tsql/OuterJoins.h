#pragma once

#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/JoinRef.h"

#include <vector>

namespace db::embedded::tsql {

/** The outer joins of a FROM clause that may be written as inner joins: every row such a join adds with its nullable
 *  side NULL fails a condition of the WHERE clause, so the inner join returns the same rows. SQLite plans an inner
 *  join freely, while a RIGHT JOIN keeps its preserved side as the inner loop and rescans it per row. */
std::vector<const JoinRef*> nullRejectedJoins(const TableRef& from, const Expr& where);

} // namespace db::embedded::tsql
