// Which outer joins the WHERE clause lets the writer print as inner joins. The rows stay SQL Server's either way
// (cases/outer_joins.test); this table checks that the rewrite happens where it may, so that SQLite can plan the
// join freely, and never where a NULL-extended row can pass.
#include "db/embedded/tsql/OuterJoins.h"

#include "db/embedded/tsql/Parser.h"
#include "db/embedded/tsql/SelectNode.h"
#include "db/embedded/tsql/SelectStatement.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace db::embedded::tsql::test {

namespace {

/** The join types, left to right, that nullRejectedJoins leaves outer ("L", "R") or makes inner ("I"). */
std::string joinsAfterRewrite(const std::string& statement)
{
    ParsedBatch batch = Parser(statement).parseBatch();
    const auto& select = batch.statements.at(0)->as<SelectStatement>().query->as<SelectNode>();
    std::vector<const JoinRef*> inner = nullRejectedJoins(*select.from, *select.where);
    std::string types;
    const TableRef* ref = select.from.get();
    while (ref->kind() == TableRefKind::Join) {
        const auto& join = ref->as<JoinRef>();
        bool rewritten = std::find(inner.begin(), inner.end(), &join) != inner.end();
        char type = join.type == JoinType::Left ? 'L' : join.type == JoinType::Right ? 'R' : 'I';
        types.insert(types.begin(), rewritten ? 'I' : type);
        ref = join.left.get();
    }
    return types;
}

struct Case {
    const char* statement;
    const char* joins;
};

const Case cases[] = {
    {"SELECT 1 FROM a INNER JOIN b ON b.k = a.k RIGHT JOIN e ON e.k = a.k WHERE a.x IN (SELECT y FROM u)", "II"},
    {"SELECT 1 FROM a INNER JOIN b ON b.k = a.k RIGHT JOIN e ON e.k = a.k WHERE b.x = 1", "II"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE 1 = b.x", "I"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE b.x LIKE 'p%' AND a.y IS NULL", "I"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE b.x NOT BETWEEN 1 AND 2", "I"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE b.x NOT IN (1, 2)", "I"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE b.x IS NOT NULL OR b.y = 2", "I"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k RIGHT JOIN e ON e.k = a.k WHERE b.x = 1", "II"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k RIGHT JOIN e ON e.k = a.k WHERE a.x = 1", "LI"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE a.x = 1", "L"},
    {"SELECT 1 FROM a RIGHT JOIN e ON e.k = a.k WHERE e.x = 1", "R"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE b.x IS NULL", "L"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE (b.x = '' OR b.x IS NULL)", "L"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE b.x = 1 OR a.y = 1", "L"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE ISNULL(b.x, 0) <> 1", "L"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE b.x NOT IN (SELECT y FROM u)", "L"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE NOT (b.x = 1)", "L"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE x = 1", "L"},
    {"SELECT 1 FROM a LEFT JOIN b ON b.k = a.k WHERE EXISTS (SELECT 1 FROM u b WHERE b.x = 1)", "L"},
    {"SELECT 1 FROM a LEFT JOIN INVENTORY..tbB ON tbB.k = a.k WHERE tbB.x = 1", "I"},
};

TEST(OuterJoins, nullRejectingWhereMakesOuterJoinsInner)
{
    for (const Case& c : cases) {
        EXPECT_EQ(joinsAfterRewrite(c.statement), c.joins) << c.statement;
    }
}

} // namespace

} // namespace db::embedded::tsql::test
