/*
 * Unit tests clsInvSwitches against a FakeConnection that answers exact SQL texts with canned
 * recordsets, covering failures a real server cannot be made to show. SwitchServer registers an
 * answer for every statement load sends: the switch query, the hospital query and four
 * INFORMATION_SCHEMA probes. Each test then overrides one answer or makes it fail. The statement
 * strings must equal load's texts exactly. Tests set the global ClientName, and the fixture's
 * TearDown clears it between tests.
 */
#include "app/clsInvSwitches.h"

#include "FakeConnection.h"
#include "app/AppState.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::FakeConnection;
using testing_support::rows;

// The IS NOT NULL filter is why a NULL KeyValue never reaches load's Boolean conversion.
const std::string kSwitches = "select * from tbInvSwitch WHERE KeyValue IS NOT NULL";
const std::string kHospital = "select * from PATIENT_DATA..tbHospitalInfo";
const std::string kProbeAntimicrobialColumn = "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = "
                                              "'tbInvMaster' AND COLUMN_NAME = 'AntimicrobialClassID'";
// This probe asks only whether any column of the class table exists, hence TOP 1 and no column
// name.
const std::string kProbeAntimicrobialTable
    = "SELECT TOP 1 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvAntimicrobialClass'";
const std::string kProbeExclude = "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvMaster' AND "
                                  "COLUMN_NAME = 'ExcludeInAutoMarkup'";
const std::string kProbeUnrestricted
    = "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvMaster' AND COLUMN_NAME = 'Unrestricted'";

// Columns follow the table's order, so each row lists IDKey before KeyValue.
db::Recordset switchRows(const std::vector<db::Recordset::Row>& values)
{
    return rows({"IDKey", "KeyValue", "Description"}, values);
}

// The failures a server cannot be made to show: a statement that fails, a value its column cannot hold.
db::Recordset hospitalRow(db::Value isGovernment, db::Value seafarer)
{
    // Lets a test feed values that a typed server column would refuse, such as the text
    // "sometimes" for Seafarer.
    return rows({"Company", "IsGovernment", "Seafarer"}, {{"General Hospital", isGovernment, seafarer}});
}

/** A server with the given switch rows, no hospital facts and no optional columns. */
struct SwitchServer : FakeConnection {
    SwitchServer()
        : SwitchServer(std::vector<db::Recordset::Row>{})
    {
    }
    // An empty recordset from every probe stands for an absent column or table. The hospital query
    // returns no row, so both hospital facts stay off.
    explicit SwitchServer(const std::vector<db::Recordset::Row>& switches)
    {
        answer(kSwitches, switchRows(switches));
        answer(kHospital, rows({"Company", "IsGovernment", "Seafarer"}));
        answer(kProbeAntimicrobialColumn, rows({""}));
        answer(kProbeAntimicrobialTable, rows({""}));
        answer(kProbeExclude, rows({""}));
        answer(kProbeUnrestricted, rows({""}));
    }
};

class clsInvSwitchesTest : public ::testing::Test {
protected:
    // ClientName is shared application state. Clearing it stops one test's site code from turning
    // properties on in the next.
    void TearDown() override { app::state().ClientName.clear(); }
};

TEST_F(clsInvSwitchesTest, onlyTheKeysOfPropertiesHaveASlot)
{
    // Only a key naming a property gets a slot, here 91 to 91. Unknown numbers, a leading zero,
    // letters and empty text all give 0, meaning no slot.
    EXPECT_EQ(clsInvSwitches::slotOfKey("91"), 91);
    for (const char* key : {"96", "230", "abc", "07", ""})
        EXPECT_EQ(clsInvSwitches::slotOfKey(key), 0) << key;
}

TEST_F(clsInvSwitchesTest, siteCodesFixPropertiesOn)
{
    using Property = std::function<bool(const clsInvSwitches&)>;
    struct SiteCase {
        const char* site;
        const char* property;
        Property read;
    };
    const SiteCase cases[] = {
        {"Q7XB", "IsGovernment", &clsInvSwitches::IsGovernment},
        {"FJOT", "EnableItemRemarksInTransferEntry", &clsInvSwitches::EnableItemRemarksInTransferEntry},
        {"YBN", "EnableTimeInInventoryMonitoring", &clsInvSwitches::EnableTimeInInventoryMonitoring},
        {"YBN", "EnableTimeInSummaryOfSales", &clsInvSwitches::EnableTimeInSummaryOfSales},
        {"YBN", "EnableTimeInSummaryOfIssuances", &clsInvSwitches::EnableTimeInSummaryOfIssuances},
        {"YBN", "EnableReplenishmentAutoFill_RCF4035", &clsInvSwitches::EnableReplenishmentAutoFill_RCF4035},
        {"RUFE", "EnableCabinetEntry", &clsInvSwitches::EnableCabinetEntry},
        {"PIX", "Switch56", &clsInvSwitches::Switch56},
        {"LOKE", "CanCancelPO", &clsInvSwitches::CanCancelPO},
        {"FJOT", "Socialize", &clsInvSwitches::Socialize},
        {"VOQ", "Switch90", &clsInvSwitches::Switch90},
        {"DRUX", "PriceTable", &clsInvSwitches::PriceTable},
        {"FJOT", "PriceTable", &clsInvSwitches::PriceTable},
        {"DRUX", "EditRoomRates", &clsInvSwitches::EditRoomRates},
        {"FJOT", "EditRoomRates", &clsInvSwitches::EditRoomRates},
        {"VERAX", "enableSocializePricingHMORates", &clsInvSwitches::enableSocializePricingHMORates},
        {"BOSQ", "enableSocializePricingHMORates", &clsInvSwitches::enableSocializePricingHMORates},
        {"WEBO", "EnableClosePO", &clsInvSwitches::EnableClosePO},
        {"ZEPRA", "EnableClosePO", &clsInvSwitches::EnableClosePO},
        {"ZEPRA", "EnableInventoryMonitoringAllLocations", &clsInvSwitches::EnableInventoryMonitoringAllLocations},
        {"VOQ", "EnableLocationInFastMovingReport", &clsInvSwitches::EnableLocationInFastMovingReport},
        {"VOQ", "EnableLocationInSlowMovingDrugs", &clsInvSwitches::EnableLocationInSlowMovingDrugs},
        {"JASPO", "EnableBackOrderFilter_RCF4054", &clsInvSwitches::EnableBackOrderFilter_RCF4054},
    };
    // Never loaded, so every table-driven fact is off and only ClientName can make a property
    // true.
    const clsInvSwitches allOff;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + c.property);
        app::state().ClientName = c.site;
        // Each property must be true for its own site, false for another code, and false for the
        // lower-cased code.
        EXPECT_TRUE(c.read(allOff));
        app::state().ClientName = "OTHER";
        EXPECT_FALSE(c.read(allOff));
        // Site codes compare case-sensitively.
        std::string lower = c.site;
        for (auto& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        app::state().ClientName = lower;
        EXPECT_FALSE(c.read(allOff));
    }
    app::state().ClientName = "ANY";
    // No site code turns IsRRDelete on, so it stays false for any other name.
    EXPECT_FALSE(allOff.IsRRDelete());
}

TEST_F(clsInvSwitchesTest, failuresRaiseTheClassErrorWithSourceAndLine)
{
    struct FailureCase {
        const char* what;
        std::function<void(SwitchServer&)> breakIt;
        std::string description;
    };
    const FailureCase cases[] = {
        {"unconvertible KeyValue",
            [](SwitchServer& s) {
                // The bad value sits in the middle row. Row 1 is applied before the failure, and
                // row 3 is never reached, as the checks at the end show.
                s.answer(kSwitches, switchRows({{"1", "1"}, {"2", "maybe"}, {"3", "1"}}));
            },
            "line 1"},
        {"failed switch statement", [](SwitchServer& s) { s.fail(kSwitches, "Invalid object name 'tbInvSwitch'."); },
            "Invalid object name 'tbInvSwitch'.\nin prjInventory.clsInvSwitches.load at line 1"},
        {"unconvertible Seafarer", [](SwitchServer& s) { s.answer(kHospital, hospitalRow("Y", "sometimes")); },
            "line 3"},
        {"failed probe", [](SwitchServer& s) { s.fail(kProbeUnrestricted, "timeout"); },
            "timeout\nin prjInventory.clsInvSwitches.load at line 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchServer server;
        c.breakIt(server);
        clsInvSwitches switches;
        try {
            switches.load(server);
            ADD_FAILURE() << "load did not raise";
        } catch (const db::Error& error) {
            // Every failing step raises the same number and source. Only the line in the
            // description tells them apart: 1 for the switch rows, 3 for the hospital record and 4
            // for the probes.
            EXPECT_EQ(error.number(), -2147221404);
            EXPECT_EQ(error.source(), "prjInventory.clsInvSwitches.load");
            // Checked with ends_with because the server or conversion message comes first. The
            // find check confirms the "in … at line" form even where a case gives only "line N".
            EXPECT_TRUE(error.description().ends_with(c.description)) << error.description();
            EXPECT_NE(error.description().find("\nin prjInventory.clsInvSwitches.load at line "), std::string::npos);
        }
        // Only the KeyValue case leaves partly applied state worth checking.
        if (std::string(c.what) == "unconvertible KeyValue") {
            EXPECT_TRUE(switches.Switch1()) << "members set before the failure keep their values";
            EXPECT_FALSE(switches.Switch3());
        }
    }
}

} // namespace
