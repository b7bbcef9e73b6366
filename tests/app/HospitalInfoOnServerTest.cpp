// The hospital information and the small readers of modInventory on a fixture server.
#include "RecordServer.h"
#include "app/ClassErrors.h"
#include "app/HospitalInfo.h"
#include "app/ItemBarcode.h"
#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace {

// Each test fills tables through db().execute, then calls LoadHospitalInfo or one of the small
// readers and checks what it returns or sets. hospitalRow inserts one hospital row whose two flag
// columns are given as SQL literals.
class HospitalInfoOnServer : public testing_support::RecordServer {
protected:
    // The flags are spliced in as raw text, so callers pass SQL literals such as NULL, 1 or
    // 'True', not C++ values.
    void hospitalRow(const std::string& allowZero, const std::string& isWDEntered)
    {
        // The doubled quote is SQL escaping; the test later expects the single-quote form back in
        // Company.
        db().execute("INSERT INTO tbHospitalInfo (Company, Address1, ClientName, AllowWDZeroOnHand, IsWDEntered) "
                     "VALUES ('ST. LUKE''S', '1 MAIN ST', 'VOQ', "
            + allowZero + ", " + isWDEntered + ")");
    }
};

TEST_F(HospitalInfoOnServer, theRowGivesTheValuesAndNullFlagsAreFalse)
{
    // Each case pairs two column literals with the Booleans expected: NULL reads as false, and the
    // string 'True' reads as true.
    const struct {
        const char* allowZero;
        const char* isWDEntered;
        bool allowZeroOnHand;
        bool wdEntered;
    } cases[] = {
        {"1", "NULL", true, false},
        {"NULL", "1", false, true},
        {"NULL", "NULL", false, false},
        {"'True'", "0", true, false},
    };
    // A switch row is inserted so the test can confirm that the switches load alongside the
    // hospital row.
    db().execute("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('91', '1')");
    for (const auto& c : cases) {
        // Clearing the table each round keeps exactly one hospital row per case.
        db().execute("DELETE tbHospitalInfo");
        hospitalRow(c.allowZero, c.isWDEntered);
        // Set beforehand, so that a flag left alone would show.
        app::state().AllowWDZeroOnHand = app::state().IsWDEntered = true;
        EXPECT_TRUE(modInventory::LoadHospitalInfo());
        EXPECT_EQ(app::state().AllowWDZeroOnHand, c.allowZeroOnHand) << c.allowZero;
        EXPECT_EQ(app::state().IsWDEntered, c.wdEntered) << c.isWDEntered;
    }
    EXPECT_EQ(app::state().Company, "ST. LUKE'S");
    EXPECT_EQ(app::state().Address1, "1 MAIN ST");
    EXPECT_EQ(app::state().ClientName, "VOQ");
    // ServerDate comes from the server's clock, so only whether it parses is checked, not its
    // value.
    EXPECT_TRUE(core::parseDateTime(app::state().ServerDate))
        << "ServerDate '" << app::state().ServerDate << "' is not a date";
    EXPECT_TRUE(app::state().InvSwitches.Switch91());
}

TEST_F(HospitalInfoOnServer, anEmptyHospitalTableKeepsTheValuesAndStillLoadsTheSwitches)
{
    app::state().Company = "KEPT";
    db().execute("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('93', '1')");
    // With no hospital row the loader returns false, yet it leaves Company as it was and still
    // reads switch 93.
    EXPECT_FALSE(modInventory::LoadHospitalInfo());
    EXPECT_EQ(app::state().Company, "KEPT");
    EXPECT_TRUE(app::state().InvSwitches.Switch93());
}

TEST_F(HospitalInfoOnServer, theSwitchesErrorReachesTheCaller)
{
    hospitalRow("0", "0");
    // 'ON' is not a Boolean, so reading the switches fails; the error must carry the shared class
    // error number and the switches class as its source.
    db().execute("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('91', 'ON')");
    try {
        modInventory::LoadHospitalInfo();
        FAIL() << "a KeyValue of 'ON' was read as a Boolean";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), app::kSharedClassError);
        EXPECT_EQ(error.source(), "prjInventory.clsInvSwitches.load");
    }
    // ClientName being set shows that the hospital row was read before the switch error was
    // thrown.
    EXPECT_EQ(app::state().ClientName, "VOQ") << "the hospital row was read before the switches";
}

TEST_F(HospitalInfoOnServer, aMissingTableIsAnErrorOfTheCaller)
{
    // Dropping the table makes the loader's query fail; that failure must reach the caller as a
    // db::Error, not as a false return.
    changeSchema("DROP TABLE tbHospitalInfo");
    EXPECT_THROW(modInventory::LoadHospitalInfo(), db::Error);
}

TEST_F(HospitalInfoOnServer, pharmacySwitchesByKey)
{
    // Key 8 holds NULL and key 10 has no row, so both read as off; the 'x' of key 9 must throw
    // instead.
    for (const char* row : {"('5', '1')", "('6', '0')", "('7', 'True')", "('8', NULL)", "('9', 'x')"})
        db().execute(std::string("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ") + row);
    const struct {
        const char* key;
        bool on;
    } cases[] = {
        {"5", true}, {"6", false}, {"7", true}, {"8", false}, {"10", false}, // no row
        {"6' OR IDKey = '5", false}, // the quote stays inside the key
    };
    // The last case puts a quote and an OR clause into the key; it reads as off only if the whole
    // text is treated as one key, since key 5 alone would read as on.
    for (const auto& c : cases)
        EXPECT_EQ(modInventory::GetPharmaSwitch(c.key), c.on) << c.key;
    EXPECT_THROW(modInventory::GetPharmaSwitch("9"), std::exception) << "'x' is no Boolean and must not read as off";
}

TEST_F(HospitalInfoOnServer, documentCountCountsTheRequestLinesOfTheNumber)
{
    // Three lines for WR-0001, one for WR-0002, and one number containing a quote, doubled here
    // for SQL.
    for (const char* number : {"'WR-0001'", "'WR-0001'", "'WR-0001'", "'WR-0002'", "'O''NEIL-1'"})
        db().execute(
            std::string("INSERT INTO tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES (") + number + ", 'A1')");
    EXPECT_DOUBLE_EQ(modInventory::DocumentCount("WR-0001"), 3);
    EXPECT_DOUBLE_EQ(modInventory::DocumentCount("wr-0002"), 1)
        << "numbers compare without case, as on the suite's server";
    EXPECT_DOUBLE_EQ(modInventory::DocumentCount("O'NEIL-1"), 1);
    EXPECT_DOUBLE_EQ(modInventory::DocumentCount("WR-0009"), 0);
}

TEST_F(HospitalInfoOnServer, anItemIsFoundByItsBarcodeElseTheCodeStays)
{
    db().execute("INSERT INTO tbInvMaster (ItemID, ItemName, BarCode) VALUES ('1001', 'PARACETAMOL', '4800001')");
    EXPECT_EQ(modInventory::GetItemIDByBarcode("4800001"), "1001");
    EXPECT_EQ(modInventory::GetItemIDByBarcode("4800009"), "4800009");
    // A barcode with quotes that would match every row if it were spliced into the statement must
    // come back unchanged as the code.
    EXPECT_EQ(modInventory::GetItemIDByBarcode("' OR ''='"), "' OR ''='");
    EXPECT_EQ(modInventory::GetItemIDByBarcode(""), "");
}

TEST_F(HospitalInfoOnServer, theOPDPasswordOfThePatientDataRecord)
{
    // The PATIENT_DATA table starts empty, so with no row the password is empty; a NULL column
    // also gives an empty password.
    EXPECT_EQ(modInventory::GetOPDPassword(), "") << "no hospital row";
    db().execute("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, OPDPassword) VALUES ('H', NULL)");
    EXPECT_EQ(modInventory::GetOPDPassword(), "");
    db().execute("UPDATE PATIENT_DATA..tbHospitalInfo SET OPDPassword = 'OPD123'");
    EXPECT_EQ(modInventory::GetOPDPassword(), "OPD123");
}

} // namespace
