#include "records/clsItem.h"

#include "AppFixture.h"
#include "RecordRows.h"
#include "ScriptedLookups.h"
#include "app/ClassErrors.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

const std::string kStockA1 = "Inventory..sp_Inv_SearchItem_In_Invent 'A1','0005'";
const std::string kMasterA1 = "Select * From INVENTORY..tbInvMaster Where ItemID = 'A1'";
const std::string kLocation0005 = "SELECT * FROM tbInvLocation WHERE LocationID =  '0005'";

class clsItemTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        m_item.ActiveConnection(&db());
        m_ranBefore = db().statements().size();
    }

    /** The statements run since the test began. */
    std::vector<std::string> ran()
    {
        const auto& all = db().statements();
        return {all.begin() + static_cast<long>(m_ranBefore), all.end()};
    }

    clsItem m_item;
    std::size_t m_ranBefore = 0;
};

TEST_F(clsItemTest, LoadItemCopiesTheStockRowIntoTypedProperties)
{
    db().answer(kStockA1, stockRow());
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
    db().answer(kStockA1, stockRow());
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));
    EXPECT_DOUBLE_EQ(m_item.MaxStock, 90);

    // An older procedure without the maximum column: 0, not the minimum level.
    db::Recordset older = stockRow();
    std::vector<db::Column> columns(older.columns().begin(), older.columns().end() - 1);
    db::Recordset::Row values(older.rows()[0].begin(), older.rows()[0].end() - 1);
    db().answer("Inventory..sp_Inv_SearchItem_In_Invent 'A1','0006'", db::Recordset(columns, {values}));
    ASSERT_TRUE(m_item.LoadItem("A1", "0006"));
    EXPECT_DOUBLE_EQ(m_item.MaxStock, 0);
    EXPECT_DOUBLE_EQ(m_item.MinimumStockLevel, 10);
}

TEST_F(clsItemTest, NullColumnsTakeTheirDefaultsUpToPOMonthsToDeliver)
{
    db().answer(kStockA1,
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
        db().answer(kStockA1, stockRow({{column, db::Value()}}));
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
    db().fail(kStockA1, "Could not find stored procedure");
    try {
        m_item.LoadItem("A1", "0005");
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), app::kSharedClassError);
        EXPECT_EQ(
            error.description(), "Could not find stored procedure\nin prjInventoryRequest.clsItem.LoadItem at line 4");
    }
}

TEST_F(clsItemTest, TheHeldItemAtTheSameLocationIsNotReadAgain)
{
    db().answer(kStockA1, stockRow());
    db().answer("Inventory..sp_Inv_SearchItem_In_Invent 'A1','0009'", stockRow({{"OnHand", 3.0}}));
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));
    EXPECT_EQ(ran().size(), 1u);

    // Another location has its own stock: it is read, not answered with the held figures.
    ASSERT_TRUE(m_item.LoadItem("A1", "0009"));
    EXPECT_DOUBLE_EQ(m_item.OnHand, 3);
    EXPECT_EQ(ran().size(), 2u);
}

TEST_F(clsItemTest, AFailedLoadIsReadAgainNotTakenAsHeld)
{
    db().answer(kStockA1, stockRow({{"StartDate", db::Value()}}));
    EXPECT_THROW(m_item.LoadItem("A1", "0005"), db::Error);
    EXPECT_THROW(m_item.LoadItem("A1", "0005"), db::Error);
    EXPECT_EQ(ran().size(), 2u);
}

// A reset clears only some values: the rest keep what the earlier item left.
TEST_F(clsItemTest, AnUnknownItemResetsButKeepsTheEarlierItemsUnresetValues)
{
    db().answer(kStockA1, stockRow());
    db().answer("Inventory..sp_Inv_SearchItem_In_Invent 'ZZ','0005'", rows({"ItemID"}));
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));

    EXPECT_FALSE(m_item.LoadItem("ZZ", "0005"));
    EXPECT_EQ(m_item.ItemID, "");
    EXPECT_DOUBLE_EQ(m_item.OnHand, 0);
    EXPECT_EQ(m_item.AverageCost, db::Currency{});
    EXPECT_EQ(m_item.ExpiryDate, records::kDateZero);
    EXPECT_EQ(m_item.UOMDescription, "BOX");
    EXPECT_DOUBLE_EQ(m_item.Ceiling, 80);
    EXPECT_EQ(m_item.StartDate, "1/1/2024");
}

TEST_F(clsItemTest, ABlankItemIDResetsWithoutAQuery)
{
    db().answer(kStockA1, stockRow());
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));
    EXPECT_TRUE(m_item.LoadItem("   ", "0005"));
    EXPECT_EQ(m_item.ItemID, "");
    EXPECT_DOUBLE_EQ(m_item.OnHand, 0);
    EXPECT_EQ(ran().size(), 1u);
}

TEST_F(clsItemTest, AQuoteInTheItemIDIsDoubled)
{
    db().answer("Inventory..sp_Inv_SearchItem_In_Invent 'O''BRIEN','0005'", rows({"ItemID"}));
    EXPECT_FALSE(m_item.LoadItem("O'BRIEN", "0005"));
}

TEST_F(clsItemTest, SubRecordsAreLoadedOnFirstUseAndReleasedOnReload)
{
    db().answer(kStockA1, stockRow());
    db().answer(kMasterA1, masterRow());
    db().answer(kLocation0005, rows({"LocationID", "Location"}, {{"0005", "Pharmacy"}}));
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));

    EXPECT_EQ(m_item.ItemMaster().ItemName, "PARACETAMOL");
    EXPECT_EQ(&m_item.ItemMaster(), &m_item.ItemMaster());
    EXPECT_EQ(m_item.Location().Description, "Pharmacy");
    EXPECT_EQ(&m_item.Location(), &m_item.Location());
    EXPECT_EQ(ran(), (std::vector<std::string>{kStockA1, kMasterA1, kLocation0005}));

    db().answer("Inventory..sp_Inv_SearchItem_In_Invent 'B2','0005'", stockRow({}, "B2"));
    db().answer("Select * From INVENTORY..tbInvMaster Where ItemID = 'B2'", masterRow({{"ItemName", "GAUZE"}}, "B2"));
    ASSERT_TRUE(m_item.LoadItem("B2", "0005"));
    EXPECT_EQ(m_item.ItemMaster().ItemName, "GAUZE");
}

class clsItemSearchTest : public clsItemTest {
protected:
    LookupScript m_script;
    ScopedScriptedLookups m_lookups{m_script};
};

TEST_F(clsItemSearchTest, ADirectHitIsLoadedWithoutShowingTheLookup)
{
    m_script.directHits["PARA"] = "A1";
    db().answer(kStockA1, stockRow());
    EXPECT_TRUE(m_item.SearchItem("PARA", "Ward 3", "0003", "0005"));
    EXPECT_EQ(m_item.ItemID, "A1");
    EXPECT_TRUE(m_script.shown.empty());
    EXPECT_EQ(app::state().LookupResult, db::Value("A1"));
    EXPECT_EQ(m_script.locationName, "Ward 3");
    EXPECT_EQ(m_script.locationID, "0003");
    EXPECT_EQ(m_script.sourceLocationID, "0005");
}

TEST_F(clsItemSearchTest, AnEmptySearchTextAlwaysShowsTheLookup)
{
    m_script.directHits[""] = "A1";
    m_script.answers.push_back(pick("A1"));
    db().answer(kStockA1, stockRow());
    EXPECT_TRUE(m_item.SearchItem("", "Ward 3", "0003", "0005"));
    EXPECT_EQ(m_script.shown, std::vector<std::string>{"frmItemLookup"});
    EXPECT_EQ(m_item.ItemID, "A1");
}

TEST_F(clsItemSearchTest, ThePickIsLoadedAtTheSourceLocation)
{
    m_script.answers.push_back(pick("A1"));
    db().answer(kStockA1, rows({"ItemID"}));
    EXPECT_FALSE(m_item.SearchItem("PARA", "Ward 3", "0003", "0005"));
    EXPECT_EQ(ran(), std::vector<std::string>{kStockA1});
}

// Close leaves the number 0: nothing was picked, so nothing is loaded and the record stays as it was.
TEST_F(clsItemSearchTest, ClosingTheLookupLoadsNothing)
{
    db().answer(kStockA1, stockRow());
    ASSERT_TRUE(m_item.LoadItem("A1", "0005"));
    m_script.answers.push_back(closeWithZero());
    EXPECT_FALSE(m_item.SearchItem("PARA", "Ward 3", "0003", "0005"));
    EXPECT_EQ(m_item.ItemID, "A1");
    EXPECT_EQ(ran(), std::vector<std::string>{kStockA1});
}

TEST_F(clsItemSearchTest, AnItemWhoseCodeIsZeroCanStillBePicked)
{
    m_script.answers.push_back(pick("0"));
    db().answer("Inventory..sp_Inv_SearchItem_In_Invent '0','0005'", stockRow({}, "0"));
    EXPECT_TRUE(m_item.SearchItem("PARA", "Ward 3", "0003", "0005"));
    EXPECT_EQ(m_item.ItemID, "0");
}

} // namespace
