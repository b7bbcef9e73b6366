// The switches and the schema probes on a fixture server: the real switch table, hospital record and catalogue.
#include "RecordServer.h"
#include "app/ClassErrors.h"
#include "app/clsInvSwitches.h"
#include "app/modTools2.h"

#include <gtest/gtest.h>

namespace {

using testing_support::RecordServer;

// Fixture that writes rows straight into the fixture server's switch table and hospital record,
// then loads them into one clsInvSwitches that each test may reload several times.
class SwitchesOnServer : public RecordServer {
protected:
    // value is a T-SQL literal: "'1'", "'True'" or "NULL".
    void switchRow(const std::string& key, const std::string& value)
    {
        // Only the key is quoted here; the value is pasted in as written, so callers pass a quoted
        // literal or NULL. The first test inserts key 92 twice, so the table accepts repeated
        // keys.
        db().execute("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('" + key + "', " + value + ")");
    }

    // Replaces the whole hospital record with one row whose IsGovernment and Seafarer are pasted
    // in as written, so a case can pass NULL or an unquoted number.
    void patientHospital(const std::string& isGovernment, const std::string& seafarer)
    {
        // Emptying the table first means each call leaves exactly one row for load to read.
        db().execute("DELETE PATIENT_DATA..tbHospitalInfo");
        db().execute("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, IsGovernment, Seafarer) VALUES ('H', "
            + isGovernment + ", " + seafarer + ")");
    }

    // Kept across reloads within a test, which is what lets the tests see that a NULL value, a
    // missing row or a failed load leaves earlier values in place.
    clsInvSwitches m_switches;
};

TEST_F(SwitchesOnServer, keyValuesAreReadAsBooleansAndTheLaterRowOfAKeyWins)
{
    // Each case pairs a KeyValue literal with the reader for its switch. The key is the case index
    // plus one.
    const struct {
        const char* value;
        bool (clsInvSwitches::*property)() const;
        bool on;
    } cases[] = {
        {"'1'", &clsInvSwitches::Switch1, true},
        {"'0'", &clsInvSwitches::Switch2, false},
        {"'True'", &clsInvSwitches::Switch3, true},
        {"'false'", &clsInvSwitches::Switch4, false},
        {"'-1'", &clsInvSwitches::Switch5, true},
        {"'2'", &clsInvSwitches::Switch6, true},
    };
    // Key n takes cases[n-1]. For example, key 5 gets '-1', and Switch5 must then read true
    // because any non-zero number counts as true.
    for (int key = 1; key <= 6; ++key)
        switchRow(std::to_string(key), cases[key - 1].value);
    // The switches this program reads, a twice-written key, and keys that name no property.
    switchRow("91", "'1'");
    // Key 92 is written '1' and then '0'. The check below expects false, so the row written later
    // decides the value.
    switchRow("92", "'1'");
    switchRow("92", "'0'");
    switchRow("118", "'1'");
    // These keys back named properties checked below, such as CanCancelPO and Socialize. The list
    // also holds "07", which must not reach Switch7 because keys match as exact text.
    for (const char* key : {"63", "64", "89", "99", "200", "201", "222", "223", "229", "07"})
        switchRow(key, "'1'");
    // 96, 230 and abc have no slot (slotOfKey gives 0 for them), so load must pass over them
    // without failing.
    switchRow("96", "'1'");
    switchRow("230", "'1'");
    switchRow("abc", "'1'");

    m_switches.load(db());

    for (const auto& c : cases)
        EXPECT_EQ((m_switches.*c.property)(), c.on) << c.value;
    EXPECT_TRUE(m_switches.Switch91());
    EXPECT_FALSE(m_switches.Switch92()) << "the later row of key 92 says 0";
    EXPECT_TRUE(m_switches.Switch118());
    EXPECT_TRUE(m_switches.Switch63());
    EXPECT_TRUE(m_switches.CanCancelPO());
    EXPECT_TRUE(m_switches.Socialize());
    EXPECT_TRUE(m_switches.CheckRemainingQty());
    EXPECT_TRUE(m_switches.Switch200());
    EXPECT_TRUE(m_switches.mnuConsumptionAllLocationVisible());
    EXPECT_TRUE(m_switches.EnableInventoryMonitoringAllLocations());
    EXPECT_TRUE(m_switches.PriceTablePharmacyRange());
    EXPECT_TRUE(m_switches.EnableTimeInInventoryMonitoring());
    EXPECT_FALSE(m_switches.Switch7()) << "\"07\" is not the key 7";
    // Key 59 had no row, so Switch59 keeps the false of a freshly built object.
    EXPECT_FALSE(m_switches.Switch59());
}

TEST_F(SwitchesOnServer, aNullKeyValueOrNoRowIsNotReadSoTheSwitchKeepsItsValue)
{
    switchRow("93", "'1'");
    m_switches.load(db());
    ASSERT_TRUE(m_switches.Switch93());

    // The load query keeps only rows with a non-NULL KeyValue, so this row is never read and
    // Switch93 stays true instead of being cleared.
    db().execute("UPDATE tbInvSwitch SET KeyValue = NULL WHERE IDKey = '93'");
    m_switches.load(db());
    EXPECT_TRUE(m_switches.Switch93());
    // With no rows at all, load still leaves the slot alone. Load does not reset switches before
    // reading.
    db().execute("DELETE tbInvSwitch");
    m_switches.load(db());
    EXPECT_TRUE(m_switches.Switch93());
}

TEST_F(SwitchesOnServer, anUnconvertibleKeyValueRaisesTheWrappedErrorAndKeepsEarlierRows)
{
    switchRow("92", "'1'");
    // Key 92 goes in before the bad row, and the test expects it already set when 91 fails. Rows
    // are applied one by one, not checked as a batch first.
    switchRow("91", "'abc'");
    try {
        m_switches.load(db());
        FAIL() << "a KeyValue of 'abc' was read as a Boolean";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), app::kSharedClassError);
        EXPECT_EQ(error.source(), "prjInventory.clsInvSwitches.load");
        EXPECT_EQ(error.description(),
            "\"abc\" cannot be read as True or False\nin prjInventory.clsInvSwitches.load at line 1");
    }
    EXPECT_TRUE(m_switches.Switch92());
    // The failed conversion never assigned Switch91, so it keeps its default.
    EXPECT_FALSE(m_switches.Switch91());
}

TEST_F(SwitchesOnServer, theHospitalRecordGivesGovernmentAndSeafarer)
{
    // IsGovernment is true for 'Y' and '1' but false for lower-case 'y' and NULL. Seafarer is true
    // for 1 and 'True' and false for 0 and NULL.
    const struct {
        const char* isGovernment;
        const char* seafarer;
        bool government;
        bool seamens;
    } cases[] = {
        {"'Y'", "1", true, true},
        {"'1'", "0", true, false},
        {"'y'", "NULL", false, false},
        {"'N'", "1", false, true},
        {"NULL", "0", false, false},
        {"NULL", "'True'", false, true},
    };
    for (const auto& c : cases) {
        patientHospital(c.isGovernment, c.seafarer);
        m_switches.load(db());
        EXPECT_EQ(m_switches.IsGovernment(), c.government) << c.isGovernment;
        EXPECT_EQ(m_switches.IsSeamensHospital(), c.seamens) << c.seafarer;
        // These two properties must equal the seafarer fact in every case.
        EXPECT_EQ(m_switches.EnablePRReportAllLocation_RCF4133(), c.seamens);
        EXPECT_EQ(m_switches.Enable_chkIncludePostedRR_frmRRHeader_RCF4184(), c.seamens);
    }

    // An emptied record leaves the facts as they were.
    patientHospital("'Y'", "1");
    m_switches.load(db());
    // With the record empty, load reads no row, so both facts keep the values from the previous
    // load.
    db().execute("DELETE PATIENT_DATA..tbHospitalInfo");
    m_switches.load(db());
    EXPECT_TRUE(m_switches.IsGovernment());
    EXPECT_TRUE(m_switches.IsSeamensHospital());
}

TEST_F(SwitchesOnServer, aSiteCodeFixesItsPropertyOnWhateverTheTablesSay)
{
    // The tables set every property checked below to false, so any true result can come only from
    // the site code.
    patientHospital("'N'", "0");
    switchRow("56", "'0'");
    switchRow("64", "'0'");
    switchRow("89", "'0'");
    m_switches.load(db());

    // The lower-case code shows the comparison is case-sensitive. VOQ is a site code for some
    // other property, and it does not turn Switch56 on.
    const struct {
        const char* site;
        bool (clsInvSwitches::*property)() const;
        bool on;
    } cases[] = {
        {"Q7XB", &clsInvSwitches::IsGovernment, true},
        {"q7xb", &clsInvSwitches::IsGovernment, false},
        {"PIX", &clsInvSwitches::Switch56, true},
        {"LOKE", &clsInvSwitches::CanCancelPO, true},
        {"FJOT", &clsInvSwitches::Socialize, true},
        {"VOQ", &clsInvSwitches::Switch56, false},
    };
    for (const auto& c : cases) {
        // Load ran once before this loop, so properties consult ClientName each time they are
        // read, not when loading.
        app::state().ClientName = c.site;
        EXPECT_EQ((m_switches.*c.property)(), c.on) << c.site;
    }
}

TEST_F(SwitchesOnServer, optionalFeaturesFollowTheShapeOfTheDatabase)
{
    // The base fixture schema has none of the optional columns, so all three features are off.
    m_switches.load(db());
    EXPECT_FALSE(m_switches.EnableAntimicrobialClass());
    EXPECT_FALSE(m_switches.EnableExcludeInAutoMarkup());
    EXPECT_FALSE(m_switches.EnableUnrestricted());

    // The column alone is not enough: the class table must exist too.
    changeSchema("DROP TABLE tbInvMaster");
    // tbInvMaster gains two of the three probed columns. ExcludeInAutoMarkup turns on from its
    // column alone; Unrestricted stays off without its column.
    changeSchema("CREATE TABLE tbInvMaster (ItemID varchar(15) NOT NULL PRIMARY KEY, AntimicrobialClassID int, "
                 "ExcludeInAutoMarkup bit)");
    m_switches.load(db());
    EXPECT_FALSE(m_switches.EnableAntimicrobialClass());
    EXPECT_TRUE(m_switches.EnableExcludeInAutoMarkup());
    EXPECT_FALSE(m_switches.EnableUnrestricted());

    // Only once the class table also exists does the antimicrobial feature turn on. The probes run
    // on every load, so the same object sees the change.
    changeSchema("CREATE TABLE tbInvAntimicrobialClass (AntimicrobialClassID int NOT NULL PRIMARY KEY)");
    m_switches.load(db());
    EXPECT_TRUE(m_switches.EnableAntimicrobialClass());
}

using SchemaProbesOnServer = RecordServer;

TEST_F(SchemaProbesOnServer, tablesAndColumnsOfTheDefaultDatabase)
{
    // Names compare without regard to case. A table in another database is not found. Names
    // carrying quotes must match nothing, so they are treated as plain names.
    const struct {
        const char* table;
        const char* column;
        bool tableExists;
        bool columnExists;
    } cases[] = {
        {"tbInvLocation", "LocationID", true, true},
        {"TBINVLOCATION", "locationid", true, true},
        {"tbInvLocation", "Nothing", true, false},
        {"tbInvNothing", "LocationID", false, false},
        {"tbPasswordMain", "EmployeeID", false, false}, // another database
        {"x' OR '1'='1", "y' OR '1'='1", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modTools2::TableExists(db(), c.table), c.tableExists) << c.table;
        EXPECT_EQ(modTools2::ColumnExists(db(), c.table, c.column), c.columnExists) << c.table << "." << c.column;
    }

    // The probes look only in the connection's default database. Switching to PASSWORD makes
    // tbPasswordMain visible and hides tbInvLocation.
    db().setDefaultDatabase("PASSWORD");
    EXPECT_TRUE(modTools2::TableExists(db(), "tbPasswordMain"));
    EXPECT_TRUE(modTools2::ColumnExists(db(), "tbPasswordMain", "EmployeeID"));
    EXPECT_FALSE(modTools2::TableExists(db(), "tbInvLocation"));
    // Puts back the default database the other cases assume.
    db().setDefaultDatabase("INVENTORY");
}

TEST_F(SchemaProbesOnServer, columnOrdinalsAreKeyedByUpperCaseName)
{
    // STALE is seeded to show the map is cleared before filling, not merged into.
    std::map<std::string, int16_t> ordinals{{"STALE", 9}};
    modTools2::LoadColumnOrdinals(db(), "tbInvSwitch", ordinals);
    // Keys are upper-cased column names, and values are 1-based positions in table order.
    EXPECT_EQ(ordinals, (std::map<std::string, int16_t>{{"IDKEY", 1}, {"KEYVALUE", 2}, {"DESCRIPTION", 3}}));

    // For a table that does not exist, the map ends up empty rather than keeping the previous
    // table's columns.
    modTools2::LoadColumnOrdinals(db(), "tbInvNothing", ordinals);
    EXPECT_TRUE(ordinals.empty());
}

} // namespace
