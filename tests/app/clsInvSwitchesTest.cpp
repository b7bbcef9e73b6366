#include "app/clsInvSwitches.h"

#include "FakeConnection.h"
#include "app/AppState.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::FakeConnection;
using testing_support::rows;

const std::string kSwitches = "select * from tbInvSwitch WHERE KeyValue IS NOT NULL";
const std::string kHospital = "select * from PATIENT_DATA..tbHospitalInfo";
const std::string kProbeAntimicrobialColumn = "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = "
                                              "'tbInvMaster' AND COLUMN_NAME = 'AntimicrobialClassID'";
const std::string kProbeAntimicrobialTable
    = "SELECT TOP 1 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvAntimicrobialClass'";
const std::string kProbeExclude = "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvMaster' AND "
                                  "COLUMN_NAME = 'ExcludeInAutoMarkup'";
const std::string kProbeUnrestricted
    = "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'tbInvMaster' AND COLUMN_NAME = 'Unrestricted'";

db::Recordset switchRows(const std::vector<db::Recordset::Row>& values)
{
    return rows({"IDKey", "KeyValue", "Description"}, values);
}

db::Recordset hospitalRow(db::Value isGovernment, db::Value seafarer)
{
    return rows({"Company", "IsGovernment", "Seafarer"}, {{"General Hospital", isGovernment, seafarer}});
}

/** A server with the given switch rows, no hospital facts and no optional columns. */
struct SwitchServer : FakeConnection {
    SwitchServer()
        : SwitchServer(std::vector<db::Recordset::Row>{})
    {
    }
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
    void TearDown() override { app::state().ClientName.clear(); }
};

TEST_F(clsInvSwitchesTest, mapsEachKeyToItsPropertyAndIgnoresOthers)
{
    SwitchServer server({{"1", "1"}, {"63", "True"}, {"64", "1"}, {"89", "-1"}, {"91", "1"}, {"99", "2"}, {"200", "1"},
        {"201", "1"}, {"222", "1"}, {"223", "1"}, {"229", "1"}, {"96", "1"}, {"230", "1"}, {"abc", "1"}, {"07", "1"},
        {"5", "1"}, {"5", "0"}, {"92", "false"}});
    clsInvSwitches switches;
    switches.load(server);

    EXPECT_TRUE(switches.Switch1());
    EXPECT_TRUE(switches.Switch63());
    EXPECT_TRUE(switches.CanCancelPO());
    EXPECT_TRUE(switches.Socialize());
    EXPECT_TRUE(switches.Switch91());
    EXPECT_FALSE(switches.Switch92());
    EXPECT_TRUE(switches.CheckRemainingQty());
    EXPECT_TRUE(switches.Switch200());
    EXPECT_TRUE(switches.mnuConsumptionAllLocationVisible());
    EXPECT_TRUE(switches.EnableInventoryMonitoringAllLocations());
    EXPECT_TRUE(switches.PriceTablePharmacyRange());
    EXPECT_TRUE(switches.EnableTimeInInventoryMonitoring());
    EXPECT_FALSE(switches.Switch5()) << "the later of two rows wins";
    EXPECT_FALSE(switches.Switch7()) << "\"07\" is not the key 7";
    EXPECT_FALSE(switches.Switch95());
    EXPECT_FALSE(switches.Switch97());
    EXPECT_EQ(clsInvSwitches::slotOfKey("96"), 0);
    EXPECT_EQ(clsInvSwitches::slotOfKey("230"), 0);
    EXPECT_EQ(clsInvSwitches::slotOfKey("abc"), 0);
}

TEST_F(clsInvSwitchesTest, aKeyWithoutRowKeepsItsEarlierValue)
{
    clsInvSwitches switches;
    SwitchServer first(std::vector<db::Recordset::Row>{{"93", "1"}});
    switches.load(first);
    SwitchServer second;
    switches.load(second);
    EXPECT_TRUE(switches.Switch93());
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
    const clsInvSwitches allOff;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + c.property);
        app::state().ClientName = c.site;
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
    EXPECT_FALSE(allOff.IsRRDelete());
}

TEST_F(clsInvSwitchesTest, readsHospitalFactsOfThePatientDataRecord)
{
    struct HospitalCase {
        db::Value isGovernment;
        db::Value seafarer;
        bool government;
        bool seamen;
    };
    const HospitalCase cases[] = {
        {"Y", 0, true, false},
        {"1", 1, true, true},
        {"y", true, false, true},
        {"N", db::Value(), false, false},
        {db::Value(), "True", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isGovernment.toText() + "/" + c.seafarer.toText());
        SwitchServer server;
        server.answer(kHospital, hospitalRow(c.isGovernment, c.seafarer));
        clsInvSwitches switches;
        switches.load(server);
        EXPECT_EQ(switches.IsGovernment(), c.government);
        EXPECT_EQ(switches.IsSeamensHospital(), c.seamen);
        EXPECT_EQ(switches.Enable_chkIncludePostedRR_frmRRHeader_RCF4184(), c.seamen);
        EXPECT_EQ(switches.EnablePRReportAllLocation_RCF4133(), c.seamen);
    }

    app::state().ClientName = "Q7XB";
    SwitchServer server;
    server.answer(kHospital, hospitalRow("N", 0));
    clsInvSwitches switches;
    switches.load(server);
    EXPECT_TRUE(switches.IsGovernment());
}

TEST_F(clsInvSwitchesTest, anEmptyHospitalRecordKeepsTheEarlierFacts)
{
    clsInvSwitches switches;
    SwitchServer first;
    first.answer(kHospital, hospitalRow("Y", 1));
    switches.load(first);
    SwitchServer empty;
    switches.load(empty);
    EXPECT_TRUE(switches.IsGovernment());
    EXPECT_TRUE(switches.IsSeamensHospital());
}

TEST_F(clsInvSwitchesTest, schemaProbesDecideTheOptionalFeatures)
{
    SwitchServer server;
    server.answer(kProbeAntimicrobialColumn, rows({""}, {{1}}));
    server.answer(kProbeUnrestricted, rows({""}, {{1}}));
    clsInvSwitches switches;
    switches.load(server);
    EXPECT_FALSE(switches.EnableAntimicrobialClass()) << "the column alone is not enough";
    EXPECT_FALSE(switches.EnableExcludeInAutoMarkup());
    EXPECT_TRUE(switches.EnableUnrestricted());

    server.answer(kProbeAntimicrobialTable, rows({""}, {{1}}));
    switches.load(server);
    EXPECT_TRUE(switches.EnableAntimicrobialClass());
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
            EXPECT_EQ(error.number(), -2147221404);
            EXPECT_EQ(error.source(), "prjInventory.clsInvSwitches.load");
            EXPECT_TRUE(error.description().ends_with(c.description)) << error.description();
            EXPECT_NE(error.description().find("\nin prjInventory.clsInvSwitches.load at line "), std::string::npos);
        }
        if (std::string(c.what) == "unconvertible KeyValue") {
            EXPECT_TRUE(switches.Switch1()) << "members set before the failure keep their values";
            EXPECT_FALSE(switches.Switch3());
        }
    }
}

} // namespace
