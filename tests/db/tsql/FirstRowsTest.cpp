// A query read as it is shown (Plan::FirstRows) walks its first table in display order when an index gives that
// order: the join after that table is written CROSS JOIN, which SQLite keeps as the outer loop. The rows are the
// inner join's either way; this table checks where the plan is asked for, and that a whole result is never.
#include "BatchRunner.h"

#include <gtest/gtest.h>

namespace db::embedded::tsql::test {

namespace {

class FirstRows : public testing::Test {
protected:
    void SetUp() override
    {
        m_runner.runSqlite("CREATE TABLE INVENTORY.tbItem (ItemID varchar(10) COLLATE TSQL_CI PRIMARY KEY, "
                           "ItemName varchar(50) COLLATE TSQL_CI, ItemDesc varchar(50) COLLATE TSQL_CI)");
        m_runner.runSqlite("CREATE INDEX INVENTORY.ixItemName ON tbItem (ItemName, ItemDesc)");
        m_runner.runSqlite("CREATE TABLE INVENTORY.tbStock (ItemID varchar(10) COLLATE TSQL_CI, "
                           "LocationID varchar(4) COLLATE TSQL_CI, OnHand float)");
    }

    bool drivesFromTheFirstTable(const std::string& statement, Plan plan)
    {
        return m_runner.translator().translate(statement, plan).translation->steps.back().sql.find(" CROSS JOIN ")
            != std::string::npos;
    }

    BatchRunner m_runner;
};

struct Case {
    const char* statement;
    bool ordered;
};

const Case cases[] = {
    {"SELECT A.ItemID FROM tbItem A INNER JOIN tbStock D ON A.ItemID = D.ItemID AND D.LocationID = '30' "
     "ORDER BY A.ItemName, A.ItemDesc",
        true},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY A.ItemName DESC", true},
    {"SELECT A.ItemID FROM tbItem A LEFT JOIN tbStock D ON A.ItemID = D.ItemID WHERE D.OnHand > 0 "
     "ORDER BY A.ItemName",
        true},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY A.ItemDesc", false},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY A.ItemName, A.ItemDesc DESC", false},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY D.OnHand", false},
    {"SELECT A.ItemID FROM tbItem A JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY ItemName", false},
    {"SELECT A.ItemID FROM tbItem A LEFT JOIN tbStock D ON A.ItemID = D.ItemID ORDER BY A.ItemName", false},
    {"SELECT A.ItemID FROM tbItem A ORDER BY A.ItemName", false},
};

TEST_F(FirstRows, aQueryReadAsItIsShownWalksItsFirstTableInDisplayOrder)
{
    for (const Case& c : cases) {
        EXPECT_EQ(drivesFromTheFirstTable(c.statement, Plan::FirstRows), c.ordered) << c.statement;
        EXPECT_FALSE(drivesFromTheFirstTable(c.statement, Plan::WholeResult)) << c.statement;
    }
}

} // namespace

} // namespace db::embedded::tsql::test
