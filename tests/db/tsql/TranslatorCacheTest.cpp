// The translation cache: statements that differ only in literals share one translation; literals that are written
// into the SQL (ORDER BY positions, type lengths) keep translations apart.
#include "BatchRunner.h"

#include <gtest/gtest.h>

namespace db::embedded::tsql::test {

namespace {

// Each test gets a fresh runner whose INVENTORY.tbItem holds ('A', 1) and ('B', 2). The queries
// name tbItem without a schema.
class TranslatorCache : public testing::Test {
protected:
    void SetUp() override
    {
        m_runner.runSqlite("CREATE TABLE INVENTORY.tbItem (ItemID varchar(10) COLLATE TSQL_CI, Qty int)");
        m_runner.runSqlite("INSERT INTO INVENTORY.tbItem VALUES ('A', 1), ('B', 2)");
    }

    BatchRunner m_runner;
};

TEST_F(TranslatorCache, statementsDifferingInLiteralsShareOneTranslation)
{
    // The two statements differ only in their string literal, so they must give the same
    // translation. The doubled quote reaches the literal as "it's".
    TranslatedBatch first = m_runner.translator().translate("SELECT Qty FROM tbItem WHERE ItemID = 'A'");
    TranslatedBatch second = m_runner.translator().translate("SELECT Qty FROM tbItem WHERE ItemID = 'it''s'");
    EXPECT_EQ(first.translation, second.translation);
    ASSERT_EQ(second.literals.size(), 1u);
    EXPECT_EQ(second.literals[0].text, "it's");
    // Running with 'B' goes through the same translation and gives Qty 2, which shows the literal
    // is bound and not written into the SQL.
    EXPECT_EQ(
        m_runner.run("SELECT Qty FROM tbItem WHERE ItemID = 'B'").rows, (std::vector<std::vector<std::string>>{{"2"}}));
}

TEST_F(TranslatorCache, literalsWrittenIntoTheSqlKeepTranslationsApart)
{
    // ORDER BY 1 and 2 are column positions written into the SQL, so they need separate
    // translations. The DESC run then checks that position 2 sorts B first.
    TranslatedBatch byFirst = m_runner.translator().translate("SELECT ItemID, Qty FROM tbItem ORDER BY 1");
    TranslatedBatch bySecond = m_runner.translator().translate("SELECT ItemID, Qty FROM tbItem ORDER BY 2");
    EXPECT_NE(byFirst.translation, bySecond.translation);
    EXPECT_EQ(m_runner.run("SELECT ItemID, Qty FROM tbItem ORDER BY 2 DESC").rows[0][0], "B");
}

TEST_F(TranslatorCache, numbersAreBoundWithTheirType)
{
    // The four literals cover an integer, a decimal point, exponent form and an N string. Each
    // must be bound with its own kind and value.
    TranslatedBatch batch = m_runner.translator().translate("SELECT 12, 1.5, 1e-05, N'x'");
    ASSERT_EQ(batch.literals.size(), 4u);
    EXPECT_EQ(batch.literals[0].kind, LiteralKind::Integer);
    EXPECT_EQ(batch.literals[0].integer, 12);
    EXPECT_EQ(batch.literals[1].kind, LiteralKind::Real);
    EXPECT_DOUBLE_EQ(batch.literals[2].real, 1e-05);
    EXPECT_EQ(batch.literals[3].text, "x");
}

TEST_F(TranslatorCache, aSchemaChangeIsSeenAfterClearingTheCache)
{
    TranslatedBatch before = m_runner.translator().translate("SELECT * FROM tbItem");
    m_runner.runSqlite("ALTER TABLE INVENTORY.tbItem ADD COLUMN Remarks varchar(20)"); // clears the cache
    EXPECT_EQ(m_runner.run("SELECT * FROM tbItem").names, (std::vector<std::string>{"ItemID", "Qty", "Remarks"}));
    // The old translation, handled through a pointer, still lists its two columns after the cache
    // is cleared, while a new translation sees three.
    EXPECT_EQ(before.translation->steps[0].columns.size(), 2u);
}

} // namespace

} // namespace db::embedded::tsql::test
