#include "records/clsItem.h"

#include "AppFixture.h"
#include "RecordRows.h"
#include "app/ClassErrors.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

/** How clsItem reads the stock procedure's row, with values a server cannot give it (a Null where the procedure
 *  always fills the column, an older procedure's columns): every statement is answered with the row. The statement
 *  and the loads' behaviour on real rows are tested on the server (RecordsOnServerTest). */
class clsItemTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        m_item.ActiveConnection(&db());
        m_ranBefore = db().statements().size();
    }

    /** How many statements ran since the test began. */
    std::size_t ran() { return db().statements().size() - m_ranBefore; }

    clsItem m_item;
    std::size_t m_ranBefore = 0;
};

TEST_F(clsItemTest, LoadItemCopiesTheStockRowIntoTypedProperties)
{
    db().answerEvery(stockRow());
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));

    EXPECT_EQ(m_item.ItemID, "A1");
    EXPECT_EQ(m_item.MarkupIn, 20);
    EXPECT_EQ(m_item.NetAmount, db::Currency{125000});
    EXPECT_EQ(m_item.AverageCost, db::Currency{123456});
    EXPECT_DOUBLE_EQ(m_item.OnHand, 40);
    EXPECT_DOUBLE_EQ(m_item.MinimumStockLevel, 10);
    EXPECT_EQ(m_item.ExpiryDate, (core::DateTime{2026, 1, 31}));
    EXPECT_EQ(m_item.StartDate, "1/1/2024");
    EXPECT_EQ(m_item.UOM, 3);
    EXPECT_EQ(m_item.UOMDescription, "BOX");
    EXPECT_EQ(m_item.LastDeliveryDate, (core::DateTime{2024, 2, 14}));
    EXPECT_TRUE(m_item.IsADSStock);
    EXPECT_DOUBLE_EQ(m_item.ADSStock, 7);
}

TEST_F(clsItemTest, MaxStockComesFromTheMaximumColumnNeverFromTheMinimum)
{
    db().answerEvery(stockRow());
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));
    EXPECT_DOUBLE_EQ(m_item.MaxStock, 90);

    // An older procedure without the maximum column: 0, not the minimum level.
    db::Recordset older = stockRow();
    std::vector<db::Column> columns(older.columns().begin(), older.columns().end() - 1);
    db::Recordset::Row values(older.rows()[0].begin(), older.rows()[0].end() - 1);
    db().answerEvery(db::Recordset(columns, {values}));
    ASSERT_TRUE(m_item.LoadItem("A1", "0006"));
    EXPECT_DOUBLE_EQ(m_item.MaxStock, 0);
    EXPECT_DOUBLE_EQ(m_item.MinimumStockLevel, 10);
}

TEST_F(clsItemTest, NullColumnsTakeTheirDefaultsUpToPOMonthsToDeliver)
{
    db().answerEvery(
        stockRow({{"POMonthsToDeliver", db::Value()}, {"ExpiryDate", db::Value()}, {"NewGLCode", db::Value()},
            {"Markup_In", db::Value()}, {"NetAmount", db::Value()}, {"MaxStockLevel", db::Value()}}));
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));
    EXPECT_DOUBLE_EQ(m_item.POMonthsToDeliver, 0);
    EXPECT_EQ(m_item.ExpiryDate, records::kDateZero);
    EXPECT_EQ(m_item.GLCode, "");
    EXPECT_EQ(m_item.MarkupIn, 0);
    EXPECT_EQ(m_item.NetAmount, db::Currency{});
    EXPECT_DOUBLE_EQ(m_item.MaxStock, 0);
}

// A Null in a column without a default is raised as the wrapped error; what was copied before it stays.
TEST_F(clsItemTest, NullWithoutADefaultRaisesTheWrappedError)
{
    for (const char* column : {"ItemID", "MinimumOrAverage", "StartDate", "UnitOfMeasure", "Packing", "ADSStock"}) {
        SCOPED_TRACE(column);
        clsItem item;
        db().answerEvery(stockRow({{column, db::Value()}}));
        try {
            item.LoadItem("A1", "0005");
            ADD_FAILURE() << "no error";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.number(), -2147221404);
            EXPECT_EQ(error.source(), "prjInventoryRequest.clsItem.LoadItem");
            EXPECT_EQ(error.description(),
                "Invalid use of Null (field " + std::string(column)
                    + ")\nin prjInventoryRequest.clsItem.LoadItem at line 6");
        }
        EXPECT_EQ(item.MarkupIn, std::string(column) == "ItemID" ? 0 : 20);
    }
}

TEST_F(clsItemTest, ADatabaseErrorIsWrappedWithTheQueryLine)
{
    // Given no answer, the fake refuses the statement as a server would.
    try {
        m_item.LoadItem("A1", "0005");
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), app::kSharedClassError);
        EXPECT_TRUE(error.description().starts_with("unexpected statement: ")) << error.description();
        EXPECT_TRUE(error.description().ends_with("\nin prjInventoryRequest.clsItem.LoadItem at line 4"))
            << error.description();
    }
}

TEST_F(clsItemTest, AFailedLoadIsReadAgainNotTakenAsHeld)
{
    db().answerEvery(stockRow({{"StartDate", db::Value()}}));
    EXPECT_THROW(m_item.LoadItem("A1", "0005"), db::Error);
    EXPECT_THROW(m_item.LoadItem("A1", "0005"), db::Error);
    EXPECT_EQ(ran(), 2u);
}

} // namespace
