#include "FakeConnection.h"
#include "ScriptedLookups.h"
#include "app/AppState.h"
#include "records/clsItemClass.h"
#include "records/clsSupplier.h"
#include "records/clsTerms.h"
#include "records/clsUnitOfMeasure.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;

const std::string kTerms5 = "Select * From INVENTORY..tbInvTerms Where TermsID =  5 or Terms = ''";
const std::string kUnit3 = "Select * From INVENTORY..tbInvUnitOfMeasure Where UnitOfMeasureID = 3";
const std::string kSupplierS1 = "Select * From INVENTORY..tbInvSupplier Where SupplierID = 'S1'";
const std::string kClassC1 = "Select * From INVENTORY..tbInvClassification Where ItemClassificationID = 'C1'";

db::Recordset supplierRow(const db::Value& termsID)
{
    return rows({"SupplierID", "SupplierName", "Status", "SupplierType", "Address1", "Address2", "Address3", "TelNum",
                    "ContactPerson", "FreeGoods", "isVAT", "TermsID"},
        {{"S1", "ACME PHARMA", "A", "L", "1 MAIN ST", db::Value(), "", "555", "ANA", true, db::Value(), termsID}});
}

class MasterDataTest : public ::testing::Test {
protected:
    void SetUp() override { app::resetState(); }
    void TearDown() override { app::resetState(); }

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

    FakeConnection m_db;
};

TEST_F(MasterDataTest, LoadingFillsTheRecordAndReadsNullTextsAsEmpty)
{
    m_db.answer(
        kClassC1, rows({"ItemClassificationID", "ItemClassificationName", "Status"}, {{"C1", "DRUGS", db::Value()}}));
    clsItemClass itemClass;
    itemClass.ActiveConnection(&m_db);
    ASSERT_TRUE(itemClass.LoadItemClass("C1"));
    EXPECT_EQ(itemClass.Description, "DRUGS");
    EXPECT_EQ(itemClass.Status, "A");

    m_db.answer(kTerms5, rows({"TermsID", "Terms", "NoDays", "Status"}, {{5, "NET 30", 30, db::Value()}}));
    clsTerms terms;
    terms.ActiveConnection(&m_db);
    ASSERT_TRUE(terms.LoadTerms(5));
    EXPECT_EQ(terms.Description, "NET 30");
    EXPECT_EQ(terms.NumberOfDays, 30);
    EXPECT_EQ(terms.Status, "");

    m_db.answer(kSupplierS1, supplierRow(5));
    clsSupplier supplier;
    supplier.ActiveConnection(&m_db);
    ASSERT_TRUE(supplier.LoadSupplier("S1"));
    EXPECT_EQ(supplier.SupplierName, "ACME PHARMA");
    EXPECT_EQ(supplier.Address2, "");
    EXPECT_TRUE(supplier.FreeGoods);
    EXPECT_FALSE(supplier.VATSupplier);
    EXPECT_EQ(supplier.Terms().Description, "NET 30");
}

TEST_F(MasterDataTest, TermsMatchByCodeOrByTheTrimmedDescription)
{
    m_db.answer("Select * From INVENTORY..tbInvTerms Where TermsID =  9 or Terms = 'COD'",
        rows({"TermsID", "Terms", "NoDays", "Status"}, {{2, "COD", 0, "A"}}));
    clsTerms terms;
    terms.ActiveConnection(&m_db);
    ASSERT_TRUE(terms.LoadTerms(9, "  COD "));
    EXPECT_EQ(terms.Code, 2);
}

TEST_F(MasterDataTest, TheLoadedCodeIsNotReadAgainAndAnEmptyCodeResets)
{
    m_db.answer(kUnit3, rows({"UnitOfMeasureID", "UnitOfMeasure", "Status"}, {{3, "BOX", "A"}}));
    clsUnitOfMeasure unit;
    unit.ActiveConnection(&m_db);
    ASSERT_TRUE(unit.LoadUOM(3));
    ASSERT_TRUE(unit.LoadUOM(3));
    EXPECT_EQ(m_db.statements().size(), 1u);
    EXPECT_TRUE(unit.LoadUOM(0));
    EXPECT_EQ(unit.Description, "");
    EXPECT_EQ(m_db.statements().size(), 1u);

    m_db.answer(kSupplierS1, supplierRow(db::Value()));
    clsSupplier supplier;
    supplier.ActiveConnection(&m_db);
    ASSERT_TRUE(supplier.LoadSupplier("S1"));
    EXPECT_TRUE(supplier.LoadSupplier("  "));
    EXPECT_EQ(supplier.SupplierName, "");
    EXPECT_EQ(m_db.statements().size(), 2u);
}

TEST_F(MasterDataTest, AnUnknownCodeResetsAndGivesFalse)
{
    m_db.answer(kUnit3, rows({"UnitOfMeasureID", "UnitOfMeasure", "Status"}, {{3, "BOX", "A"}}));
    m_db.answer("Select * From INVENTORY..tbInvUnitOfMeasure Where UnitOfMeasureID = 4",
        rows({"UnitOfMeasureID", "UnitOfMeasure", "Status"}));
    clsUnitOfMeasure unit;
    unit.ActiveConnection(&m_db);
    ASSERT_TRUE(unit.LoadUOM(3));
    EXPECT_FALSE(unit.LoadUOM(4));
    EXPECT_EQ(unit.Code, 0);
    EXPECT_EQ(unit.Description, "");
}

// Every failure reaches the caller as error 9999 of the member, the cause kept only as the server message.
TEST_F(MasterDataTest, ErrorsAreRaisedAs9999NamingClassAndMember)
{
    m_db.fail(kClassC1, "deadlock");
    m_db.fail(kTerms5, "deadlock");
    clsItemClass itemClass;
    itemClass.ActiveConnection(&m_db);
    clsTerms terms;
    terms.ActiveConnection(&m_db);
    clsUnitOfMeasure unconnected;
    struct Case {
        std::function<void()> call;
        std::string source;
        std::string cause;
    };
    const Case cases[] = {
        {[&] { itemClass.LoadItemClass("C1"); }, "clsItemClass:LoadItemClass Method", "deadlock"},
        {[&] { terms.LoadTerms(5); }, "clsTerms:LoadTerms Method", "deadlock"},
        {[&] { unconnected.LoadUOM(3); }, "clsUnitOfMeasure:LoadUOM Method",
            "clsUnitOfMeasure has no ActiveConnection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const db::Error error = errorOf(c.call);
        EXPECT_EQ(error.number(), -2147211505);
        EXPECT_EQ(error.source(), c.source);
        EXPECT_EQ(error.description(), "An unknown error has occurred!");
        EXPECT_EQ(error.serverMessage(), c.cause);
    }
}

TEST_F(MasterDataTest, AFailedSaveIsRaisedFromUpdate)
{
    clsUnitOfMeasure unit;
    unit.ActiveConnection(&m_db);
    m_db.fail("Select UnitOfMeasureID From INVENTORY..tbInvUnitOfMeasure Where UnitOfMeasureID = 0", "offline");
    const db::Error error = errorOf([&] { unit.Update(); });
    EXPECT_EQ(error.source(), "clsUnitOfMeasure:Update Method");
    EXPECT_EQ(error.number(), -2147211505);
}

class MasterDataSearchTest : public MasterDataTest {
protected:
    LookupScript m_script;
    ScopedScriptedLookups m_lookups{m_script};
};

TEST_F(MasterDataSearchTest, ADirectHitIsLoadedWithoutShowingTheLookup)
{
    m_script.directHits["ACME"] = "S1";
    m_db.answer(kSupplierS1, supplierRow(5));
    clsSupplier supplier;
    supplier.ActiveConnection(&m_db);
    EXPECT_TRUE(supplier.SearchSupplier("ACME"));
    EXPECT_EQ(supplier.SupplierName, "ACME PHARMA");
    EXPECT_EQ(m_script.type, records::LookupType::Supplier);
    EXPECT_TRUE(m_script.shown.empty());
}

TEST_F(MasterDataSearchTest, ThePickedCodeIsLoadedAsANumberForUnitsAndTerms)
{
    m_script.answers.push_back(pick("3"));
    m_db.answer(kUnit3, rows({"UnitOfMeasureID", "UnitOfMeasure", "Status"}, {{3, "BOX", "A"}}));
    clsUnitOfMeasure unit;
    unit.ActiveConnection(&m_db);
    EXPECT_TRUE(unit.SearchUOM("B"));
    EXPECT_EQ(unit.Description, "BOX");
    EXPECT_EQ(m_script.type, records::LookupType::UnitOfMeasure);
    EXPECT_EQ(m_script.shown, std::vector<std::string>{"frmLookup"});

    m_script.answers.push_back(pick("5"));
    m_db.answer(kTerms5, rows({"TermsID", "Terms", "NoDays", "Status"}, {{5, "NET 30", 30, "A"}}));
    clsTerms terms;
    terms.ActiveConnection(&m_db);
    EXPECT_TRUE(terms.SearchTerms("NET"));
    EXPECT_EQ(m_script.type, records::LookupType::Terms);
    EXPECT_EQ(terms.Description, "NET 30");
}

TEST_F(MasterDataSearchTest, ClosingTheLookupLoadsNothing)
{
    m_script.answers.push_back(db::Value());
    clsSupplier supplier;
    supplier.ActiveConnection(&m_db);
    EXPECT_FALSE(supplier.SearchSupplier("ZZ"));
    EXPECT_TRUE(m_db.statements().empty());
}

} // namespace
