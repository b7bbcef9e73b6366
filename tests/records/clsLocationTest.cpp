/*
 * Tests clsLocation against a FakeConnection that answers only statements whose text it was given,
 * so each constant below is SQL the class must send exactly as written. The tests check how a row
 * maps to the properties, including the inverted kind flags and the Null defaults. They also check
 * that columns the row lacks leave properties as they were, that an unknown code resets to
 * defaults, and how load and save errors carry the class source and line. app::resetState runs
 * before and after every test, so shared application state cannot pass from one test to the next.
 */
#include "records/clsLocation.h"

#include "FakeConnection.h"
#include "app/AppState.h"
#include "app/ClassErrors.h"

#include <gtest/gtest.h>

namespace {

using testing_support::FakeConnection;
using testing_support::rows;

// The load statement has two spaces before the quoted code; the fake matches whole strings, so the
// spacing is part of what is tested.
const std::string kSelect0007 = "SELECT * FROM tbInvLocation WHERE LocationID =  '0007'";
// With one space, this is the lookup Update sends to find whether the row exists before saving.
const std::string kFind0007 = "SELECT * FROM tbInvLocation WHERE LocationID = '0007'";
// RunUpdate reads the table's column list; making this statement fail is how the save error is
// produced.
const std::string kColumns = "SELECT COLUMN_NAME, ORDINAL_POSITION FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                             "TABLE_NAME = 'tbInvLocation'";

class clsLocationTest : public ::testing::Test {
protected:
    void SetUp() override { app::resetState(); }
    void TearDown() override { app::resetState(); }

    FakeConnection m_db;
    clsLocation m_location;
};

TEST_F(clsLocationTest, LoadingNegatesTheKindsAndReadsNullsAsTheirDefaults)
{
    // The stored isWarehouse true and isDispensingArea false must read back inverted, and each
    // Null must land on its default: Status "A", AllowOrder false, MarkUp 0, WDPrefix empty.
    m_db.answer(kSelect0007,
        rows({"LocationID", "Location", "Status", "isWarehouse", "isDispensingArea", "AllowOrder", "MarkUp",
                 "isVATABLE", "WDPrefix"},
            {{"0007", "MAIN PHARMACY", db::Value(), true, false, db::Value(), db::Value(), true, db::Value()}}));
    ASSERT_TRUE(m_location.LoadLocation("0007", m_db));
    EXPECT_EQ(m_location.Code, "0007");
    EXPECT_EQ(m_location.Description, "MAIN PHARMACY");
    EXPECT_EQ(m_location.Status, "A");
    EXPECT_FALSE(m_location.IsWareHouse);
    EXPECT_TRUE(m_location.IsDispensingArea);
    EXPECT_FALSE(m_location.AllowedForPO);
    EXPECT_DOUBLE_EQ(m_location.MarkUp, 0);
    EXPECT_TRUE(m_location.isVATABLE);
    EXPECT_EQ(m_location.WDPrefix, "");
}

TEST_F(clsLocationTest, ANullKindReadsAsFalse)
{
    // A Null kind gives false directly rather than being inverted to true, while the 1 in
    // isDispensingArea is inverted to false as usual.
    m_db.answer(kSelect0007, rows({"LocationID", "isWarehouse", "isDispensingArea"}, {{"0007", db::Value(), 1}}));
    ASSERT_TRUE(m_location.LoadLocation("0007", m_db));
    EXPECT_FALSE(m_location.IsWareHouse);
    EXPECT_FALSE(m_location.IsDispensingArea);
}

TEST_F(clsLocationTest, ColumnsTheRowLacksLeaveTheirPropertiesUnchanged)
{
    // These values are set before the load; the row below has only two columns, so neither value
    // can be overwritten.
    m_location.WDPrefix = "WD";
    m_location.CeilingDays = 9;
    m_db.answer(kSelect0007, rows({"LocationID", "Location"}, {{"0007", "WARD 7"}}));
    ASSERT_TRUE(m_location.LoadLocation("0007", m_db));
    EXPECT_EQ(m_location.WDPrefix, "WD");
    EXPECT_DOUBLE_EQ(m_location.CeilingDays, 9);
}

TEST_F(clsLocationTest, AnUnknownLocationResetsToTheDefaults)
{
    m_db.answer(kSelect0007, rows({"LocationID", "Location"}, {{"0007", "WARD 7"}}));
    // A result with a column but no rows is the miss case; the class resets rather than keeping
    // 0007's values.
    m_db.answer("SELECT * FROM tbInvLocation WHERE LocationID =  '0099'", rows({"LocationID"}));
    ASSERT_TRUE(m_location.LoadLocation("0007", m_db));
    EXPECT_FALSE(m_location.LoadLocation("0099", m_db));
    EXPECT_EQ(m_location.Code, "");
    EXPECT_EQ(m_location.Description, "");
    // The reset defaults differ from a Null read: both kind flags become true, and Status becomes
    // "A".
    EXPECT_EQ(m_location.Status, "A");
    EXPECT_TRUE(m_location.IsWareHouse);
    EXPECT_TRUE(m_location.IsDispensingArea);
}

TEST_F(clsLocationTest, ALoadErrorIsRaisedWithTheClassSourceAndLine)
{
    m_db.fail(kSelect0007, "Invalid object name 'tbInvLocation'.");
    try {
        m_location.LoadLocation("0007", m_db);
        FAIL() << "no error";
    } catch (const db::Error& error) {
        // The number and source show that the fake's failure is re-raised under the class's own
        // identity, not passed through unchanged.
        EXPECT_EQ(error.number(), -2147221404);
        EXPECT_EQ(error.source(), "prjInventory.clsLocation.LoadLocation");
        EXPECT_EQ(error.description(),
            "Invalid object name 'tbInvLocation'.\nin prjInventory.clsLocation.LoadLocation at line 1");
    }
}

// RunUpdate's own error is raised again by Update, each adding its line.
TEST_F(clsLocationTest, ASaveErrorNamesRunUpdateInsideUpdate)
{
    // Code must be set first, because Update looks the row up by it before RunUpdate runs.
    m_location.Code = "0007";
    m_db.answer(kFind0007, rows({"LocationID"}, {{"0007"}}));
    // The existence check succeeds and the column query fails, so the error starts inside
    // RunUpdate.
    m_db.fail(kColumns, "timeout");
    try {
        m_location.Update(m_db);
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), app::kSharedClassError);
        EXPECT_EQ(error.source(), "prjInventory.clsLocation.Update");
        // Each level appends its own "in ... at line" part, innermost first, so RunUpdate's line
        // comes before Update's.
        EXPECT_EQ(error.description(),
            "timeout\nin prjInventory.clsLocation.RunUpdate at line 1\nin prjInventory.clsLocation.Update at line 3");
    }
}

} // namespace
