// Which joins to a grouped query the writer prints as correlated aggregates. The rows stay SQL Server's either way
// (cases/grouped_joins.test); this table checks that the rewrite happens where it may, so that SQLite reads only
// the groups of the rows it keeps, and never where it would change the rows.
#include "db/embedded/tsql/GroupedJoins.h"

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/OuterJoins.h"
#include "db/embedded/tsql/Parser.h"
#include "db/embedded/tsql/SelectStatement.h"
#include "db/embedded/tsql/SubqueryRef.h"
#include "db/embedded/tsql/Writer.h"

#include <gtest/gtest.h>
#include <string>

namespace db::embedded::tsql::test {

namespace {

/** "inner", "left" or "none": how groupedJoin takes the last join of the statement's FROM clause. */
std::string rewriteOf(const std::string& statement)
{
    // Each statement in the table below is a single SELECT whose FROM clause ends in a join, and
    // the chain of as<> casts relies on that shape.
    ParsedBatch batch = Parser(statement).parseBatch();
    const QueryNode& query = *batch.statements.at(0)->as<SelectStatement>().query;
    const auto& select = query.as<SelectNode>();
    // The outermost JoinRef of the FROM clause is the last join written, because the joins written
    // before it hang off its left side.
    const auto& join = select.from->as<JoinRef>();
    const QueryNode* right = nullptr;
    std::vector<std::string> renamed;
    // The grouped query on the right comes either straight from a derived table or, in the loop
    // below, from a WITH table of the same name.
    if (join.right->kind() == TableRefKind::Subquery) {
        right = join.right->as<SubqueryRef>().query.get();
    }
    // For a WITH table, renamed takes its column list. For example, E (kk, s) lets ON E.kk = a.k
    // reach the group key k of the inner SELECT.
    for (const CommonTable& table : query.with) {
        if (join.right->kind() == TableRefKind::BaseTable
            && sameName(table.name, join.right->as<BaseTableRef>().name)) {
            right = table.query.get();
            renamed = table.columns;
        }
    }
    // These are the outer joins that the WHERE clause makes inner. The first case's RIGHT JOIN E
    // has WHERE a.x IN (...) and gives "inner", while the same RIGHT JOIN with no WHERE, in the
    // fourth case, gives "none".
    std::vector<const JoinRef*> inner;
    if (select.where) {
        inner = nullRejectedJoins(*select.from, *select.where);
    }
    // An empty result means the join stays as written. Otherwise the inner flag tells an inner
    // join from a left one.
    std::optional<GroupedJoin> grouped = groupedJoin(join, *right, renamed, *select.from, inner);
    return !grouped ? "none" : grouped->inner ? "inner" : "left";
}

struct Case {
    const char* statement;
    const char* rewrite;
};

// The "none" rows include an extra ON condition, a join on the aggregate s, E compared with
// itself, a < comparison, HAVING, two group keys, TOP, a join inside the WITH query, no GROUP BY,
// the grouped table t on both sides, and a RIGHT JOIN whose WHERE-less chain goes through c.
const Case cases[] = {
    {";WITH E AS (SELECT SUM(x) AS s, k FROM t GROUP BY k) SELECT 1 FROM a INNER JOIN b ON b.k = a.k "
     "RIGHT JOIN E ON E.k = a.k WHERE a.x IN (SELECT y FROM u)",
        "inner"},
    {"SELECT 1 FROM a LEFT JOIN (SELECT COUNT(*) AS n, k FROM t GROUP BY k) E ON a.k = E.k", "left"},
    {";WITH E (kk, s) AS (SELECT k, SUM(x) FROM t WHERE x > 0 GROUP BY k) SELECT 1 FROM a JOIN E ON E.kk = a.k",
        "inner"},
    {";WITH E AS (SELECT SUM(x) AS s, k FROM t GROUP BY k) SELECT 1 FROM a RIGHT JOIN E ON E.k = a.k", "none"},
    {";WITH E AS (SELECT SUM(x) AS s, k FROM t GROUP BY k) SELECT 1 FROM a JOIN E ON E.k = a.k AND a.y = 1", "none"},
    {";WITH E AS (SELECT SUM(x) AS s, k FROM t GROUP BY k) SELECT 1 FROM a JOIN E ON E.s = a.k", "none"},
    {";WITH E AS (SELECT SUM(x) AS s, k FROM t GROUP BY k) SELECT 1 FROM a JOIN E ON E.k = E.s", "none"},
    {";WITH E AS (SELECT SUM(x) AS s, k FROM t GROUP BY k) SELECT 1 FROM a JOIN E ON E.k < a.k", "none"},
    {";WITH E AS (SELECT SUM(x) AS s, k FROM t GROUP BY k HAVING SUM(x) > 1) SELECT 1 FROM a JOIN E ON E.k = a.k",
        "none"},
    {";WITH E AS (SELECT SUM(x) AS s, k, j FROM t GROUP BY k, j) SELECT 1 FROM a JOIN E ON E.k = a.k", "none"},
    {";WITH E AS (SELECT TOP 5 SUM(x) AS s, k FROM t GROUP BY k) SELECT 1 FROM a JOIN E ON E.k = a.k", "none"},
    {";WITH E AS (SELECT SUM(x) AS s, t.k FROM t JOIN v ON v.k = t.k GROUP BY t.k) "
     "SELECT 1 FROM a JOIN E ON E.k = a.k",
        "none"},
    {"SELECT 1 FROM a JOIN (SELECT k FROM t) E ON E.k = a.k", "none"},
    {"SELECT 1 FROM t JOIN (SELECT SUM(x) AS s, k FROM t GROUP BY k) E ON E.k = t.k", "none"},
    {";WITH E AS (SELECT SUM(x) AS s, k FROM t GROUP BY k) SELECT 1 FROM a JOIN c ON c.k = a.k "
     "RIGHT JOIN E ON E.k = a.k",
        "none"},
};

// Each mismatch is reported with its statement, and the loop goes on, so one run lists every wrong
// row.
TEST(GroupedJoins, joinOnTheGroupKeyIsWrittenAsCorrelatedAggregates)
{
    for (const Case& c : cases) {
        EXPECT_EQ(rewriteOf(c.statement), c.rewrite) << c.statement;
    }
}

} // namespace

} // namespace db::embedded::tsql::test
