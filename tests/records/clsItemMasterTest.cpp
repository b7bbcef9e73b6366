// clsItemMaster loaded from a fixture server's item master; failures injected into the server's connection.
#include "records/clsItemMaster.h"

#include "FailingConnection.h"
#include "RecordRows.h"
#include "RecordServer.h"
#include "ScriptedLookups.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// Builds a one-row supplier recordset with every supplier column, taking only the ID and name from
// the caller; status is "A", the flags are false and TermsID is 0.
db::Recordset supplierRow(const std::string& id, const std::string& name)
{
    return rows({"SupplierID", "SupplierName", "Status", "SupplierType", "Address1", "Address2", "Address3", "TelNum",
                    "ContactPerson", "FreeGoods", "isVAT", "TermsID"},
        {{id, name, "A", "", "", "", "", "", "", false, false, 0}});
}

// Binds m_master to the fixture server's connection and counts every statement that connection
// traces, so tests can check how many reads a load or a property get causes.
class clsItemMasterTest : public RecordServer {
protected:
    void SetUp() override
    {
        RecordServer::SetUp();
        // The master needs its connection before LoadItem; tests that inject failures replace it
        // with a FailingConnection over the same server.
        m_master.ActiveConnection(&db());
        // The hook also counts the fixture's own inserts, which is why master() zeroes the count
        // after writing.
        db().setTraceHook([this](const std::string&) { ++m_statements; });
    }
    void TearDown() override
    {
        // The hook captures this, so it is cleared before the base fixture tears the server down.
        db().setTraceHook({});
        RecordServer::TearDown();
    }

    /** Writes an item master row, counting no statement. */
    void master(const db::Recordset& row)
    {
        insert("tbInvMaster", row);
        // Zeroing here makes m_statements count only what the class under test sends after the row
        // exists.
        m_statements = 0;
    }

    clsItemMaster m_master;
    int m_statements = 0; ///< sent since the test's last rows were written
};

TEST_F(clsItemMasterTest, LoadItemCopiesTheMasterRow)
{
    master(masterRow());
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
    // Each of these Null columns must take its fixed default: EndorseMedicine "X", MedicareType
    // "N", MedicareCategory "A", BarCode "0", no lot number and zero cost.
    master(masterRow({{"OralInject", db::Value()}, {"MedicareType", db::Value()}, {"MedicareCategory", db::Value()},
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
    // Only IsSeniorDiscounted is Null, and unlike the columns above it has no default.
    master(masterRow({{"IsSeniorDiscounted", db::Value()}}));
    try {
        m_master.LoadItem("A1");
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.description(), "Invalid use of Null (field IsSeniorDiscounted)");
    }
    // The failed item is read again, not taken as held.
    EXPECT_THROW(m_master.LoadItem("A1"), db::Error);
    // One statement per LoadItem shows that the failed first load left nothing held that the
    // second call could reuse.
    EXPECT_EQ(m_statements, 2);
}

TEST_F(clsItemMasterTest, AnUnknownItemResetsOnlyTheResetValues)
{
    master(masterRow());
    ASSERT_TRUE(m_master.LoadItem("A1"));
    // A miss clears ItemID and BarCode and puts EndorseMedicine back to "X", but GLCode and
    // MedicareType keep the values from A1's load.
    EXPECT_FALSE(m_master.LoadItem("ZZ"));
    EXPECT_EQ(m_master.ItemID, "");
    EXPECT_EQ(m_master.BarCode, "");
    EXPECT_EQ(m_master.EndorseMedicine, "X");
    EXPECT_EQ(m_master.GLCode, "GL-9");
    EXPECT_EQ(m_master.MedicareType, "M");
}

TEST_F(clsItemMasterTest, SubRecordsLoadByTheRowsKeysOnFirstUseAndAreReleasedOnReload)
{
    insert("tbInvSupplier", supplierRow("S1", "ACME"));
    insert("tbInvSupplier", supplierRow("S2", "MEDLINE"));
    db().execute("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (3, 'BOX', 'A')");
    // B2 is inserted before master(), so the reset there also drops the statements of these setup
    // inserts.
    insert("tbInvMaster", masterRow({{"SupplierID", "S2"}}, "B2"));
    master(masterRow());
    ASSERT_TRUE(m_master.LoadItem("A1"));
    EXPECT_EQ(m_master.Supplier().SupplierName, "ACME");
    // The same address on both calls shows the supplier is read once and then held.
    EXPECT_EQ(&m_master.Supplier(), &m_master.Supplier());
    EXPECT_EQ(m_master.UnitOfMeasure().Description, "BOX");
    // Three statements: the item, its supplier and its unit of measure; the second Supplier() call
    // adds none.
    EXPECT_EQ(m_statements, 3);

    // Reloading releases the held supplier, so B2's supplier S2 is read instead of ACME.
    ASSERT_TRUE(m_master.LoadItem("B2"));
    EXPECT_EQ(m_master.Supplier().SupplierName, "MEDLINE");
}

TEST_F(clsItemMasterTest, ASubRecordErrorIsRaisedFromItsPropertyGet)
{
    master(masterRow());
    FailingConnection failing(db());
    m_master.ActiveConnection(&failing);
    ASSERT_TRUE(m_master.LoadItem("A1"));
    // The failure is armed only after the load succeeded, so it falls on the read behind
    // ItemClass.
    failing.failAt(1);
    try {
        m_master.ItemClass();
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), -2147211505);
        // The source names the property get, not LoadItem, because the sub-record is read lazily.
        EXPECT_EQ(error.source(), "clsItemMaster:ItemClass Property Get");
    }
}

TEST_F(clsItemMasterTest, SearchTakesADirectHitEvenForAnEmptyText)
{
    LookupScript script;
    ScopedScriptedLookups lookups(script);
    // A direct hit is registered for the empty text, so SearchItem takes it without showing the
    // lookup list and leaves the location fields empty.
    script.directHits[""] = "A1";
    master(masterRow());
    EXPECT_TRUE(m_master.SearchItem(""));
    EXPECT_EQ(m_master.ItemID, "A1");
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(script.locationID, "");
    EXPECT_EQ(script.locationName, "");
}

TEST_F(clsItemMasterTest, ASaveErrorIsRaisedFromUpdate)
{
    // Here the failure is armed at construction, so Update's first statement fails; the error
    // raised has a generic description instead of the server's.
    FailingConnection failing(db(), 1);
    m_master.ActiveConnection(&failing);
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
