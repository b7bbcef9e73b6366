#include "records/clsItemMaster.h"

#include "FakeConnection.h"
#include "RecordRows.h"
#include "ScriptedLookups.h"
#include "app/AppState.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

const std::string kMasterA1 = "Select * From INVENTORY..tbInvMaster Where ItemID = 'A1'";
const std::string kSupplierS1 = "Select * From INVENTORY..tbInvSupplier Where SupplierID = 'S1'";

db::Recordset supplierRow(const std::string& id, const std::string& name)
{
    return rows({"SupplierID", "SupplierName", "Status", "SupplierType", "Address1", "Address2", "Address3", "TelNum",
                    "ContactPerson", "FreeGoods", "isVAT", "TermsID"},
        {{id, name, "A", "", "", "", "", "", "", false, false, 0}});
}

class clsItemMasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::resetState();
        m_master.ActiveConnection(&m_db);
    }
    void TearDown() override { app::resetState(); }

    FakeConnection m_db;
    clsItemMaster m_master;
};

TEST_F(clsItemMasterTest, LoadItemCopiesTheMasterRow)
{
    m_db.answer(kMasterA1, masterRow());
    ASSERT_TRUE(m_master.LoadItem("A1"));
    EXPECT_EQ(m_master.ItemName, "PARACETAMOL");
    EXPECT_EQ(m_master.ListCost, db::Currency{25000});
    EXPECT_EQ(m_master.VAT, 12);
    EXPECT_EQ(m_master.EndorseMedicine, "O");
    EXPECT_TRUE(m_master.SeniorCitizenDiscount);
    EXPECT_EQ(m_master.MedicareCategory, "B");
}

TEST_F(clsItemMasterTest, NullColumnsTakeTheirDefaults)
{
    m_db.answer(kMasterA1,
        masterRow({{"OralInject", db::Value()}, {"MedicareType", db::Value()}, {"MedicareCategory", db::Value()},
            {"BarCode", db::Value()}, {"WithLotNumber", db::Value()}, {"AverageCost", db::Value()}}));
    ASSERT_TRUE(m_master.LoadItem("A1"));
    EXPECT_EQ(m_master.EndorseMedicine, "X");
    EXPECT_EQ(m_master.MedicareType, "N");
    EXPECT_EQ(m_master.MedicareCategory, "A");
    EXPECT_EQ(m_master.BarCode, "0");
    EXPECT_FALSE(m_master.WithLotNumber);
    EXPECT_EQ(m_master.AverageCost, db::Currency{});
}

// The master's load does not wrap its errors: a Null without a default reaches the caller as it is.
TEST_F(clsItemMasterTest, ANullSeniorDiscountFlagIsAnError)
{
    m_db.answer(kMasterA1, masterRow({{"IsSeniorDiscounted", db::Value()}}));
    try {
        m_master.LoadItem("A1");
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.description(), "Invalid use of Null (field IsSeniorDiscounted)");
    }
    // The failed item is read again, not taken as held.
    EXPECT_THROW(m_master.LoadItem("A1"), db::Error);
    EXPECT_EQ(m_db.statements().size(), 2u);
}

TEST_F(clsItemMasterTest, AnUnknownItemResetsOnlyTheResetValues)
{
    m_db.answer(kMasterA1, masterRow());
    m_db.answer("Select * From INVENTORY..tbInvMaster Where ItemID = 'ZZ'", rows({"ItemID"}));
    ASSERT_TRUE(m_master.LoadItem("A1"));
    EXPECT_FALSE(m_master.LoadItem("ZZ"));
    EXPECT_EQ(m_master.ItemID, "");
    EXPECT_EQ(m_master.BarCode, "");
    EXPECT_EQ(m_master.EndorseMedicine, "X");
    EXPECT_EQ(m_master.GLCode, "GL-9");
    EXPECT_EQ(m_master.MedicareType, "M");
}

TEST_F(clsItemMasterTest, SubRecordsLoadByTheRowsKeysOnFirstUseAndAreReleasedOnReload)
{
    m_db.answer(kMasterA1, masterRow());
    m_db.answer(kSupplierS1, supplierRow("S1", "ACME"));
    m_db.answer("Select * From INVENTORY..tbInvUnitOfMeasure Where UnitOfMeasureID = 3",
        rows({"UnitOfMeasureID", "UnitOfMeasure", "Status"}, {{3, "BOX", "A"}}));
    ASSERT_TRUE(m_master.LoadItem("A1"));
    EXPECT_EQ(m_master.Supplier().SupplierName, "ACME");
    EXPECT_EQ(&m_master.Supplier(), &m_master.Supplier());
    EXPECT_EQ(m_master.UnitOfMeasure().Description, "BOX");
    EXPECT_EQ(m_db.statements().size(), 3u);

    m_db.answer("Select * From INVENTORY..tbInvMaster Where ItemID = 'B2'", masterRow({{"SupplierID", "S2"}}, "B2"));
    m_db.answer("Select * From INVENTORY..tbInvSupplier Where SupplierID = 'S2'", supplierRow("S2", "MEDLINE"));
    ASSERT_TRUE(m_master.LoadItem("B2"));
    EXPECT_EQ(m_master.Supplier().SupplierName, "MEDLINE");
}

TEST_F(clsItemMasterTest, ASubRecordErrorIsRaisedFromItsPropertyGet)
{
    m_db.answer(kMasterA1, masterRow());
    m_db.fail("Select * From INVENTORY..tbInvClassification Where ItemClassificationID = 'C1'", "offline");
    ASSERT_TRUE(m_master.LoadItem("A1"));
    try {
        m_master.ItemClass();
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), -2147211505);
        EXPECT_EQ(error.source(), "clsItemMaster:ItemClass Property Get");
    }
}

TEST_F(clsItemMasterTest, SearchTakesADirectHitEvenForAnEmptyText)
{
    LookupScript script;
    ScopedScriptedLookups lookups(script);
    script.directHits[""] = "A1";
    m_db.answer(kMasterA1, masterRow());
    EXPECT_TRUE(m_master.SearchItem(""));
    EXPECT_EQ(m_master.ItemID, "A1");
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(script.locationID, "");
    EXPECT_EQ(script.locationName, "");
}

TEST_F(clsItemMasterTest, ASaveErrorIsRaisedFromUpdate)
{
    m_db.fail("Select ItemID From INVENTORY..tbInvMaster Where ItemID = ''", "offline");
    try {
        m_master.Update();
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), -2147211505);
        EXPECT_EQ(error.source(), "clsItemMaster:Update Method");
        EXPECT_EQ(error.description(), "An unknown error has occurred!");
    }
}

} // namespace
