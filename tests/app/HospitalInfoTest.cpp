/*
 * Tests the hospital loader and the small readers against the logged-in fake connection, where
 * every statement the code sends must be prepared with db().answer, text for text. SetUp answers
 * the switch query, the patient-data hospital query and four schema probes. Each test then adds
 * only the hospital statement or the reader statements it checks. A scoped scripted prompter
 * records every message box, so tests can check that a normal load shows nothing and an empty
 * table shows exactly one information box.
 */
#include "app/HospitalInfo.h"

#include "AppFixture.h"
#include "app/ClassErrors.h"
#include "ui/ScriptedPrompter.h"

namespace {

using testing_support::rows;

// The loader's statement exactly as sent, including its letter case and the GETDATE column aliased
// DATE that becomes ServerDate.
const std::string kHospital = "SELECT *, GETDATE() AS [DATE] From INVENTORY..tbHospitalInfo";
const std::string kSwitches = "select * from tbInvSwitch WHERE KeyValue IS NOT NULL";

class HospitalInfoTest : public testing_support::LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // The switches' statements, answered with nothing: LoadHospitalInfo always reloads them.
        db().answer(kSwitches, rows({"IDKey", "KeyValue"}, {{"91", "1"}}));
        db().answer("select * from PATIENT_DATA..tbHospitalInfo", rows({"IsGovernment", "Seafarer"}));
        // Each probe is answered with one row of a single unnamed column.
        for (const char* probe :
            {"SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvMaster' AND COLUMN_NAME = "
             "'AntimicrobialClassID'",
                "SELECT TOP 1 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvAntimicrobialClass'",
                "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvMaster' AND COLUMN_NAME = "
                "'ExcludeInAutoMarkup'",
                "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvMaster' AND COLUMN_NAME = "
                "'Unrestricted'"})
            db().answer(probe, rows({""}));
    }

    // A member, so the scripted prompter stays installed for the whole test and the previous one
    // is restored when the fixture is destroyed.
    ui::ScopedScriptedPrompter prompter;
};

// Builds a one-row hospital result in which only the two flags vary; the DATE is fixed so that
// ServerDate can be compared exactly.
db::Recordset hospital(db::Value allowZero, db::Value isWDEntered)
{
    return rows({"Company", "Address1", "ClientName", "AllowWDZeroOnHand", "IsWDEntered", "DATE"},
        {{"St. Luke's", "1 Main St", "VOQ", allowZero, isWDEntered, core::DateTime(2024, 8, 14, 22, 59, 0)}});
}

TEST_F(HospitalInfoTest, loadsTheHospitalRowAndTheSwitches)
{
    db().answer(kHospital, hospital(true, db::Value()));
    modInventory::LoadHospitalInfo();
    EXPECT_EQ(app::state().Company, "St. Luke's");
    EXPECT_EQ(app::state().Address1, "1 Main St");
    EXPECT_EQ(app::state().ClientName, "VOQ");
    // The DATE from hospital() comes back formatted as month/day/year with a 12-hour clock and
    // AM/PM.
    EXPECT_EQ(app::state().ServerDate, "8/14/2024 10:59:00 PM");
    EXPECT_TRUE(app::state().AllowWDZeroOnHand);
    EXPECT_FALSE(app::state().IsWDEntered) << "a Null flag is False";
    EXPECT_TRUE(app::state().InvSwitches.Switch91());
    EXPECT_TRUE(prompter->shown().empty());
}

TEST_F(HospitalInfoTest, anEmptyHospitalTableSaysSoOnceAndStillLoadsTheSwitches)
{
    app::state().Company = "kept";
    // Columns but no rows: the loader shows one information box, leaves Company unchanged and
    // still loads switch 91.
    db().answer(kHospital, rows({"Company", "Address1", "ClientName", "AllowWDZeroOnHand", "IsWDEntered", "DATE"}));
    modInventory::LoadHospitalInfo();
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].text, "An error occured while loading hospital information.");
    EXPECT_EQ(prompter->shown()[0].icon, ui::Icon::Information);
    EXPECT_EQ(prompter->shown()[0].title, "Inventory Request");
    EXPECT_EQ(app::state().Company, "kept");
    EXPECT_TRUE(app::state().InvSwitches.Switch91());
}

TEST_F(HospitalInfoTest, aDatabaseErrorPassesToTheCaller)
{
    // A failed hospital statement is not turned into a message box; it throws to the caller.
    db().fail(kHospital, "Invalid object name 'INVENTORY..tbHospitalInfo'.");
    EXPECT_THROW(modInventory::LoadHospitalInfo(), db::Error);
}

TEST_F(HospitalInfoTest, readsPharmacySwitchesDocumentCountsAndTheOPDPassword)
{
    db().answer("SELECT KeyValue FROM INVENTORY..tbPharmaSwitch WHERE IDKey = '5'", rows({"KeyValue"}, {{"1"}}));
    // Key 6 is answered with its column but no rows, which reads as off.
    db().answer("SELECT KeyValue FROM INVENTORY..tbPharmaSwitch WHERE IDKey = '6'", rows({"KeyValue"}));
    EXPECT_TRUE(modInventory::GetPharmaSwitch("5"));
    EXPECT_FALSE(modInventory::GetPharmaSwitch("6"));

    // The DocumentCount statement is in lower case, with a trailing blank and the quote doubled;
    // the count is the number of rows returned, here 2.
    db().answer("select * from inventory..tbinvwithdrawrequest where documentnumber = 'O''BRIEN-1' ",
        rows({"DocumentNumber"}, {{"O'BRIEN-1"}, {"O'BRIEN-1"}}));
    EXPECT_EQ(modInventory::DocumentCount("O'BRIEN-1"), 2.0);

    const std::string opd = "SELECT ISNULL(OPDPassword, '') AS OPDPassword FROM Patient_Data..tbHospitalInfo";
    db().answer(opd, rows({"OPDPassword"}, {{"secret"}}));
    EXPECT_EQ(modInventory::GetOPDPassword(), "secret");
    // A result with no rows gives an empty password.
    db().answer(opd, rows({"OPDPassword"}));
    EXPECT_EQ(modInventory::GetOPDPassword(), "");
}

TEST(ClassErrors, recordClassesRaiseTheUnknownErrorWithTheirSource)
{
    try {
        modInventory::RaiseClassError(9999, "clsItemClass:LoadItemClass Method");
        FAIL() << "no error raised";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), -2147211505);
        EXPECT_EQ(error.source(), "clsItemClass:LoadItemClass Method");
        EXPECT_EQ(error.description(), "An unknown error has occurred!");
    }
    EXPECT_EQ(modInventory::GetErrorText(1), "An unknown error has occurred!");
}

} // namespace
