#include "records/clsLocation.h"

#include "FakeConnection.h"
#include "app/AppState.h"
#include "app/ClassErrors.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::FakeConnection;
using testing_support::rows;

const std::string kSelect0007 = "SELECT * FROM tbInvLocation WHERE LocationID =  '0007'";
const std::string kFind0007 = "SELECT * FROM tbInvLocation WHERE LocationID = '0007'";
const std::string kFindBlank = "SELECT * FROM tbInvLocation WHERE LocationID = ''";
const std::string kNextID
    = "SELECT CONVERT(VARCHAR(10), MAX(CONVERT(INTEGER, LocationID)) + 1) AS NewLocationID FROM tbInvLocation";
const std::string kColumns = "SELECT COLUMN_NAME, ORDINAL_POSITION FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                             "TABLE_NAME = 'tbInvLocation'";

const std::vector<std::string> kAllColumns = {"LOCATIONID", "LOCATION", "STATUS", "ISWAREHOUSE", "ISDISPENSINGAREA",
    "ALLOWORDER", "RRPREFIX", "POPREFIX", "MARKUP", "EXCLUDEPRICEUPDATE", "CEILINGDAYS", "FLOORDAYS", "LTDAY",
    "DIVISIONID", "WDPREFIX", "ISBRANCH", "USELISTCOST", "ISPHARMACEUTICAL", "ISVATABLE", "INREQUESTLOCATION"};

/** The column list of tbInvLocation as INFORMATION_SCHEMA gives it, without the named columns. */
db::Recordset tableColumns(const std::vector<std::string>& without = {})
{
    std::vector<db::Recordset::Row> values;
    int position = 1;
    for (const auto& name : kAllColumns)
        if (std::find(without.begin(), without.end(), name) == without.end())
            values.push_back({name, position++});
    return rows({"COLUMN_NAME", "ORDINAL_POSITION"}, values);
}

std::string joined(const std::vector<std::string>& pieces)
{
    std::string text;
    for (const auto& piece : pieces)
        text += piece;
    return text;
}

const std::string kBatchHead = joined({"DECLARE @LocationID varchar(4)", "   ,@Location varchar(50)",
    "   ,@Status varchar(1)", "   ,@isWareHouse bit", "   ,@isDispensingArea bit", "   ,@AllowOrder bit",
    "   ,@AllowReceive bit", "   ,@ClinicCode varchar(2)", "   ,@InventoryType varchar(2)",
    "   ,@OldLocationID varchar(4)", "   ,@AuditID varchar(2)", "   ,@PriceSource bit", "   ,@POCounter int",
    "   ,@RRPrefix varchar(2)", "   ,@RevenueID varchar(2)", "   ,@CostCenter varchar(1)", "   ,@POForm tinyint",
    "   ,@IncomeCode varchar(12)", "   ,@POPrefix varchar(2)", "   ,@GroupID varchar(5)",
    "   ,@SapSectionID varchar(3)", "   ,@isDunroxPrice bit", "   ,@WDCounter int", "   ,@SapLocationID varchar(15)",
    "   ,@MarkUp float", "   ,@ExcludePriceUpdate bit", "   ,@LocationTypeID int", "   ,@BusinessTypeID int",
    "   ,@WDPrefix varchar(20)", "   ,@DivisionID varchar(4)", "   ,@UseListCost bit", "   ,@isVATABLE bit",
    "   ,@inRequestLocation bit", "   ,@isPharmaPrice bit", "   ,@CeilingDays float", "   ,@FloorDays float",
    "   ,@LTDay float", "   ,@isBranch bit", "   ,@isPharmaceutical bit", ";", " SET @LocationId = ?;",
    " SET @Location = ?;", " SET @Status = ?;", " SET @IsWareHouse = ?;", " SET @isDispensingArea = ?;",
    " SET @AllowOrder = ?;", " SET @RRPrefix = ?;", " SET @POPrefix = ?;", " SET @MarkUp = ?;",
    " SET @ExcludePriceUpdate = ?;", " SET @CeilingDays = ?;", " SET @FloorDays = ?;", " SET @LTDay = ?;",
    " SET @DivisionID = ?;", " SET @WDPrefix = ?;", " SET @isBranch = ?;", " SET @UseListCost = ?;",
    " SET @isPharmaceutical = ?;", " SET @isVATABLE = ?;", " SET @inRequestLocation = ?;"});

class clsLocationTest : public ::testing::Test {
protected:
    void SetUp() override { app::resetState(); }
    void TearDown() override { app::resetState(); }

    /** The statement and parameters of the write batch, the last statement run. */
    const std::string& batch() const { return m_db.statements().back(); }
    const std::vector<db::Parameter>& parameters() const { return m_db.parameterLists().back(); }

    FakeConnection m_db;
    clsLocation m_location;
};

TEST_F(clsLocationTest, LoadingNegatesTheKindsAndReadsNullsAsTheirDefaults)
{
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
    m_db.answer(kSelect0007, rows({"LocationID", "isWarehouse", "isDispensingArea"}, {{"0007", db::Value(), 1}}));
    ASSERT_TRUE(m_location.LoadLocation("0007", m_db));
    EXPECT_FALSE(m_location.IsWareHouse);
    EXPECT_FALSE(m_location.IsDispensingArea);
}

TEST_F(clsLocationTest, ColumnsTheRowLacksLeaveTheirPropertiesUnchanged)
{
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
    m_db.answer("SELECT * FROM tbInvLocation WHERE LocationID =  '0099'", rows({"LocationID"}));
    ASSERT_TRUE(m_location.LoadLocation("0007", m_db));
    EXPECT_FALSE(m_location.LoadLocation("0099", m_db));
    EXPECT_EQ(m_location.Code, "");
    EXPECT_EQ(m_location.Description, "");
    EXPECT_EQ(m_location.Status, "A");
    EXPECT_TRUE(m_location.IsWareHouse);
    EXPECT_TRUE(m_location.IsDispensingArea);
}

TEST_F(clsLocationTest, SiteTOLMIReadsTheDivisionThroughItsProcedure)
{
    app::state().ClientName = "TOLMI";
    m_db.answer("sp_Inv_LoadLocationWithDivision '0007'",
        rows({"LocationID", "DivisionID", "DivisionName"}, {{"0007", "D1", "NURSING"}}));
    ASSERT_TRUE(m_location.LoadLocation("0007", m_db));
    EXPECT_EQ(m_location.DivID, "D1");
    EXPECT_EQ(m_location.DivName, "NURSING");
}

TEST_F(clsLocationTest, AQuoteInTheIDIsDoubled)
{
    m_db.answer("SELECT * FROM tbInvLocation WHERE LocationID =  'O''1'", rows({"LocationID"}));
    EXPECT_FALSE(m_location.LoadLocation("O'1", m_db));
}

TEST_F(clsLocationTest, ALoadErrorIsRaisedWithTheClassSourceAndLine)
{
    m_db.fail(kSelect0007, "Invalid object name 'tbInvLocation'.");
    try {
        m_location.LoadLocation("0007", m_db);
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), -2147221404);
        EXPECT_EQ(error.source(), "prjInventory.clsLocation.LoadLocation");
        EXPECT_EQ(error.description(),
            "Invalid object name 'tbInvLocation'.\nin prjInventory.clsLocation.LoadLocation at line 1");
    }
}

// A new location is numbered after the highest numeric LocationID.
TEST_F(clsLocationTest, ANewLocationGetsTheNextNumber)
{
    struct Case {
        const char* name;
        db::Recordset next;
        std::string code;
    };
    const Case cases[] = {
        {"empty table", rows({"NewLocationID"}, {{db::Value()}}), "1"},
        {"7 and 12 present", rows({"NewLocationID"}, {{"13"}}), "13"},
        {"no row", rows({"NewLocationID"}), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConnection db;
        db.answer(kFindBlank, rows({"LocationID"}));
        db.answer(kNextID, c.next);
        db.answer(kColumns, tableColumns());
        const std::string insert = kBatchHead
            + joined({" INSERT INTO tbInvLocation (", "   LocationId", "   ,Location", "   ,Status", "   ,IsWareHouse",
                "   ,isDispensingArea", "   ,AllowOrder", "   ,RRPrefix", "   ,POPrefix", "   ,MarkUp",
                "   ,ExcludePriceUpdate", "   ,CeilingDays", "   ,FloorDays", "   ,LTDay", "   ,DivisionID",
                "   ,WDPrefix", " ,isBranch", " ,UseListCost", " ,isPharmaceutical", " ,isVATABLE",
                " ,inRequestLocation", "   )", " SELECT @LocationId", "   ,@Location", "   ,@Status",
                "   ,@IsWareHouse", "   ,@isDispensingArea", "   ,@AllowOrder", "   ,@RRPrefix", "   ,@POPrefix",
                "   ,@MarkUp", "   ,@ExcludePriceUpdate", "   ,@CeilingDays", "   ,@FloorDays", "   ,@LTDay",
                "   ,@DivisionID", "   ,@WDPrefix", " ,@isBranch", " ,@UseListCost", " ,@isPharmaceutical",
                " ,@isVATABLE", " ,@inRequestLocation"});
        db.answer(insert, rows({}));
        clsLocation location;
        EXPECT_TRUE(location.Update(db));
        EXPECT_EQ(location.Code, c.code);
        EXPECT_EQ(db.statements().back(), insert);
        EXPECT_EQ(db.parameterLists().back().at(0).value, db::Value(c.code));
    }
}

TEST_F(clsLocationTest, SavingAKnownLocationUpdatesItWithTwentyParameters)
{
    m_location.Code = "0007";
    m_location.Description = "WARD 7";
    m_location.IsWareHouse = false; // written negated: isWarehouse 1
    m_location.IsDispensingArea = true;
    m_location.LTDays = 3;
    m_db.answer(kFind0007, rows({"LocationID"}, {{"0007"}}));
    m_db.answer(kColumns, tableColumns());
    const std::string update = kBatchHead
        + joined({" UPDATE tbInvLocation", " SET Location = @Location", "   ,STATUS = @STATUS",
            "   ,isWarehouse = @isWarehouse", "   ,isDispensingArea = @isDispensingArea",
            "   ,AllowOrder = @AllowOrder", "   ,RRPrefix = @RRPrefix", "   ,POPrefix = @POPrefix",
            "   ,MarkUp = @MarkUp", "   ,ExcludePriceUpdate = @ExcludePriceUpdate", "   ,CeilingDays = @CeilingDays",
            "   ,FloorDays = @FloorDays", "   ,LTDay = @LTDay", "   ,DivisionID = @DivisionID",
            "   ,WDPrefix = @WDPrefix", " ,isBranch = @isBranch", " ,UseListCost = @UseListCost",
            " ,isPharmaceutical = @isPharmaceutical", " ,isVATABLE = @isVATABLE",
            " ,inRequestLocation = @inRequestLocation", " WHERE LocationID = @LocationID"});
    m_db.answer(update, rows({}));

    ASSERT_TRUE(m_location.Update(m_db));
    EXPECT_EQ(batch(), update);
    ASSERT_EQ(parameters().size(), 20u);
    const db::Parameter& code = parameters()[0];
    EXPECT_EQ(code.name, "LocationID");
    EXPECT_EQ(code.type, db::ParameterType::Text);
    EXPECT_EQ(code.size, 4);
    EXPECT_EQ(code.value, db::Value("0007"));
    EXPECT_EQ(parameters()[3].name, "isWarehouse");
    EXPECT_EQ(parameters()[3].value, db::Value(true));
    EXPECT_EQ(parameters()[4].value, db::Value(false));
    EXPECT_EQ(parameters()[12].name, "LTDay");
    EXPECT_EQ(parameters()[12].value, db::Value(3.0));
    EXPECT_EQ(parameters()[19].name, "inRequestLocation");
}

// An older table lacks some columns: they are left out of the statement, never out of the parameters.
TEST_F(clsLocationTest, ColumnsTheTableLacksAreNotWritten)
{
    m_location.Code = "0007";
    m_db.answer(kFind0007, rows({"LocationID"}, {{"0007"}}));
    m_db.answer(kColumns, tableColumns({"WDPREFIX", "CEILINGDAYS", "ISVATABLE"}));
    const std::string update = kBatchHead
        + joined({" UPDATE tbInvLocation", " SET Location = @Location", "   ,STATUS = @STATUS",
            "   ,isWarehouse = @isWarehouse", "   ,isDispensingArea = @isDispensingArea",
            "   ,AllowOrder = @AllowOrder", "   ,RRPrefix = @RRPrefix", "   ,POPrefix = @POPrefix",
            "   ,MarkUp = @MarkUp", "   ,ExcludePriceUpdate = @ExcludePriceUpdate", "   ,FloorDays = @FloorDays",
            "   ,LTDay = @LTDay", "   ,DivisionID = @DivisionID", " ,isBranch = @isBranch",
            " ,UseListCost = @UseListCost", " ,isPharmaceutical = @isPharmaceutical",
            " ,inRequestLocation = @inRequestLocation", " WHERE LocationID = @LocationID"});
    m_db.answer(update, rows({}));
    ASSERT_TRUE(m_location.Update(m_db));
    EXPECT_EQ(batch(), update);
    EXPECT_EQ(parameters().size(), 20u);
}

// RunUpdate's own error is raised again by Update, each adding its line.
TEST_F(clsLocationTest, ASaveErrorNamesRunUpdateInsideUpdate)
{
    m_location.Code = "0007";
    m_db.answer(kFind0007, rows({"LocationID"}, {{"0007"}}));
    m_db.fail(kColumns, "timeout");
    try {
        m_location.Update(m_db);
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), app::kSharedClassError);
        EXPECT_EQ(error.source(), "prjInventory.clsLocation.Update");
        EXPECT_EQ(error.description(),
            "timeout\nin prjInventory.clsLocation.RunUpdate at line 1\nin prjInventory.clsLocation.Update at line 3");
    }
}

} // namespace
