// The master-data records (item classes, terms, units, suppliers) loaded and searched on a fixture server; failures
// injected into the server's connection.
#include "FailingConnection.h"
#include "RecordServer.h"
#include "ScriptedLookups.h"
#include "records/clsItemClass.h"
#include "records/clsSupplier.h"
#include "records/clsTerms.h"
#include "records/clsUnitOfMeasure.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// Adds terms 5, unit 3 and supplier S1 on terms 5 to the record server, then counts each statement
// sent so tests can check how many queries a load costs.
class MasterDataTest : public RecordServer {
protected:
    void SetUp() override
    {
        RecordServer::SetUp();
        db().execute("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES (5, 'NET 30', 30, NULL)");
        db().execute("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (3, 'BOX', 'A')");
        db().execute("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status, SupplierType, Address1, Address2, "
                     "Address3, TelNum, ContactPerson, FreeGoods, isVAT, TermsID) VALUES ('S1', 'ACME PHARMA', 'A', "
                     "'L', '1 MAIN ST', NULL, '', '555', 'ANA', 1, NULL, 5)");
        // Installed after the inserts so that they are not counted.
        db().setTraceHook([this](const std::string&) { ++m_statements; });
    }

    void TearDown() override
    {
        // Removed before the base teardown, since the hook captures this fixture and would count
        // its statements.
        db().setTraceHook({});
        RecordServer::TearDown();
    }

    /** The error a call raises; fails the test when it raises none. */
    static db::Error errorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const db::Error& error) {
            return error;
        }
        ADD_FAILURE() << "no error";
        return db::Error(0, "", "");
    }

    int m_statements = 0; ///< sent since the test's rows were written
};

TEST_F(MasterDataTest, LoadingFillsTheRecordAndReadsNullTextsAsEmpty)
{
    db().execute("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status) VALUES "
                 "('C1', 'DRUGS', NULL)");
    clsItemClass itemClass;
    itemClass.ActiveConnection(&db());
    ASSERT_TRUE(itemClass.LoadItemClass("C1"));
    EXPECT_EQ(itemClass.Description, "DRUGS");
    // A NULL item class status loads as A, while the NULL terms status below loads as empty.
    EXPECT_EQ(itemClass.Status, "A");

    clsTerms terms;
    terms.ActiveConnection(&db());
    ASSERT_TRUE(terms.LoadTerms(5));
    EXPECT_EQ(terms.Description, "NET 30");
    EXPECT_EQ(terms.NumberOfDays, 30);
    EXPECT_EQ(terms.Status, "");

    clsSupplier supplier;
    supplier.ActiveConnection(&db());
    ASSERT_TRUE(supplier.LoadSupplier("S1"));
    EXPECT_EQ(supplier.SupplierName, "ACME PHARMA");
    EXPECT_EQ(supplier.Address2, "");
    // FreeGoods 1 reads as true and a NULL isVAT as false; Terms() gives the supplier's terms 5.
    EXPECT_TRUE(supplier.FreeGoods);
    EXPECT_FALSE(supplier.VATSupplier);
    EXPECT_EQ(supplier.Terms().Description, "NET 30");
}

TEST_F(MasterDataTest, TermsMatchByCodeOrByTheTrimmedDescription)
{
    db().execute("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES (2, 'COD', 0, 'A')");
    clsTerms terms;
    terms.ActiveConnection(&db());
    // Code 9 does not exist, so the match comes from the description trimmed to COD, giving code
    // 2.
    ASSERT_TRUE(terms.LoadTerms(9, "  COD "));
    EXPECT_EQ(terms.Code, 2);
}

TEST_F(MasterDataTest, TheLoadedCodeIsNotReadAgainAndAnEmptyCodeResets)
{
    clsUnitOfMeasure unit;
    unit.ActiveConnection(&db());
    ASSERT_TRUE(unit.LoadUOM(3));
    // Reloading the code already loaded sends no second statement, and code 0 resets the record
    // without one.
    ASSERT_TRUE(unit.LoadUOM(3));
    EXPECT_EQ(m_statements, 1);
    EXPECT_TRUE(unit.LoadUOM(0));
    EXPECT_EQ(unit.Description, "");
    EXPECT_EQ(m_statements, 1);

    // With TermsID null, the test expects the supplier load to send one statement and the blank
    // code, read as empty, to send none.
    db().execute("UPDATE tbInvSupplier SET TermsID = NULL");
    // The UPDATE was counted too, so the count restarts here.
    m_statements = 0;
    clsSupplier supplier;
    supplier.ActiveConnection(&db());
    ASSERT_TRUE(supplier.LoadSupplier("S1"));
    EXPECT_TRUE(supplier.LoadSupplier("  "));
    EXPECT_EQ(supplier.SupplierName, "");
    EXPECT_EQ(m_statements, 1);
}

TEST_F(MasterDataTest, AnUnknownCodeResetsAndGivesFalse)
{
    clsUnitOfMeasure unit;
    unit.ActiveConnection(&db());
    ASSERT_TRUE(unit.LoadUOM(3));
    // Code 4 is not on the server, so after 3 was loaded the record is reset to code 0 and an
    // empty description.
    EXPECT_FALSE(unit.LoadUOM(4));
    EXPECT_EQ(unit.Code, 0);
    EXPECT_EQ(unit.Description, "");
}

// Every failure reaches the caller as error 9999 of the member, the cause kept only as the server message.
TEST_F(MasterDataTest, ErrorsAreRaisedAs9999NamingClassAndMember)
{
    // Each case rearms the failure with failAt(1), so its first statement fails; unconnected has
    // no connection and fails on its own.
    FailingConnection failing(db());
    clsItemClass itemClass;
    itemClass.ActiveConnection(&failing);
    clsTerms terms;
    terms.ActiveConnection(&failing);
    clsUnitOfMeasure unit;
    unit.ActiveConnection(&failing);
    clsUnitOfMeasure unconnected;
    struct Case {
        std::function<void()> call;
        std::string source;
        std::string cause;
    };
    const Case cases[] = {
        {[&] { itemClass.LoadItemClass("C1"); }, "clsItemClass:LoadItemClass Method", "injected failure"},
        {[&] { terms.LoadTerms(5); }, "clsTerms:LoadTerms Method", "injected failure"},
        {[&] { unit.Update(); }, "clsUnitOfMeasure:Update Method", "injected failure"},
        {[&] { unconnected.LoadUOM(3); }, "clsUnitOfMeasure:LoadUOM Method",
            "clsUnitOfMeasure has no ActiveConnection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        failing.failAt(1);
        const db::Error error = errorOf(c.call);
        // Whatever the cause, only the server message differs: the number, the method source and
        // the description are fixed.
        EXPECT_EQ(error.number(), -2147211505);
        EXPECT_EQ(error.source(), c.source);
        EXPECT_EQ(error.description(), "An unknown error has occurred!");
        EXPECT_TRUE(error.serverMessage().starts_with(c.cause)) << error.serverMessage();
    }
}

// m_script is declared before m_lookups, so it already exists when m_lookups is built from it.
class MasterDataSearchTest : public MasterDataTest {
protected:
    LookupScript m_script;
    ScopedScriptedLookups m_lookups{m_script};
};

TEST_F(MasterDataSearchTest, ADirectHitIsLoadedWithoutShowingTheLookup)
{
    // A direct hit maps the search text to a code, which is loaded without showing frmLookup.
    m_script.directHits["ACME"] = "S1";
    clsSupplier supplier;
    supplier.ActiveConnection(&db());
    EXPECT_TRUE(supplier.SearchSupplier("ACME"));
    EXPECT_EQ(supplier.SupplierName, "ACME PHARMA");
    EXPECT_EQ(m_script.type, records::LookupType::Supplier);
    EXPECT_TRUE(m_script.shown.empty());
}

TEST_F(MasterDataSearchTest, ThePickedCodeIsLoadedAsANumberForUnitsAndTerms)
{
    // The lookup answers with the text 3, which SearchUOM loads as unit code 3.
    m_script.answers.push_back(pick("3"));
    clsUnitOfMeasure unit;
    unit.ActiveConnection(&db());
    EXPECT_TRUE(unit.SearchUOM("B"));
    EXPECT_EQ(unit.Description, "BOX");
    EXPECT_EQ(m_script.type, records::LookupType::UnitOfMeasure);
    EXPECT_EQ(m_script.shown, std::vector<std::string>{"frmLookup"});

    m_script.answers.push_back(pick("5"));
    clsTerms terms;
    terms.ActiveConnection(&db());
    EXPECT_TRUE(terms.SearchTerms("NET"));
    EXPECT_EQ(m_script.type, records::LookupType::Terms);
    EXPECT_EQ(terms.Description, "NET 30");
}

TEST_F(MasterDataSearchTest, ClosingTheLookupLoadsNothing)
{
    // An empty answer closes the lookup: the search gives false and sends no statement.
    m_script.answers.push_back(db::Value());
    clsSupplier supplier;
    supplier.ActiveConnection(&db());
    EXPECT_FALSE(supplier.SearchSupplier("ZZ"));
    EXPECT_EQ(m_statements, 0);
}

} // namespace
