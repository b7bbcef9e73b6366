// The location, department and section lists and the location check on a fixture server.
#include "RecordServer.h"
#include "startup/LocationLists.h"
#include "ui/DataCombo.h"
#include "ui/ScriptedPrompter.h"
#include "ui/Tag.h"

#include <QComboBox>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

// Both kind columns are stored negated: 0 marks a warehouse or a dispensing area, a ward holds 1 in both.
class LocationListsOnServer : public testing_support::RecordServer {
protected:
    // Eight locations cover each kind, status and inventory type, including NULL flags and a name
    // with an apostrophe.
    void SetUp() override
    {
        RecordServer::SetUp();
        for (const char* row : {
                 "('18', 'CENTRAL SUPPLY ROOM', 'A', 0, 1, 1, 'S')", // warehouse
                 "('19', 'MAIN PHARMACY', 'A', 1, 0, 0, 'M')", // dispensing area
                 "('20', 'CENTRAL WAREHOUSE', NULL, 0, 0, 1, NULL)", // both; no status is active
                 "('30', 'WARD A', 'A', 1, 1, 0, 'M')",
                 "('31', 'WARD B', 'I', 1, 1, 1, 'M')", // closed
                 "('32', 'OLD PHARMACY', 'I', 1, 0, 1, 'M')", // closed
                 "('33', 'ST. JUDE''S CLINIC', 'A', 1, 1, 1, 'X')",
                 "('34', 'NURSING OFFICE', 'A', NULL, NULL, NULL, NULL)", // Null is neither kind
             })
            db().execute("INSERT INTO tbInvLocation (LocationID, Location, Status, isWarehouse, isDispensingArea, "
                         "AllowOrder, InventoryType) VALUES "
                + std::string(row));
        // User 0001 acts for 30, 31 and 18; 31 is closed, which is why the user's list holds only
        // 18 and 30.
        for (const char* id : {"30", "31", "18"})
            db().execute(
                "INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('0001', '" + std::string(id) + "')");
    }

    // The LocationIDs of the combo's rows, in list order.
    Ids listed() const
    {
        Ids ids;
        // RowSource gives the recordset bound to the combo, so its order is the order shown.
        db::Recordset rows = combo.RowSource();
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            ids.push_back(rows.field("LocationID").toText());
        return ids;
    }

    ui::ScopedScriptedPrompter prompter;
    ui::DataCombo combo;
};

TEST_F(LocationListsOnServer, eachStatementChoiceListsItsLocations)
{
    // Worked example: with both exclude flags the condition isWarehouse = 0 or isDispensingArea =
    // 0 keeps 18, 19 and 20; 32 also has isDispensingArea 0 but is closed, and the name order puts
    // 20 (CENTRAL WAREHOUSE) before 19 (MAIN PHARMACY).
    const struct {
        bool excludeDispensing, excludeWarehouse, orderOnly, userLocations;
        Ids ids; // by name
    } cases[] = {
        {true, true, true, true, {"18", "30"}}, // the user's active locations come first
        {true, true, false, false, {"18", "20", "19"}},
        {false, true, false, false, {"18", "20"}},
        {true, false, false, false, {"20", "19"}},
        {false, false, true, false, {"18", "20", "33"}},
        {false, false, false, false, {"18", "20", "19", "34", "33", "30"}},
    };
    for (const auto& c : cases) {
        modInventory::LoadLocation(combo, c.excludeDispensing, false, c.excludeWarehouse, c.orderOnly, c.userLocations);
        EXPECT_EQ(listed(), c.ids) << c.excludeDispensing << c.excludeWarehouse << c.orderOnly << c.userLocations;
        EXPECT_EQ(combo.ListField(), "Location");
        EXPECT_EQ(combo.BoundColumn(), "LocationID");
    }
    // After the last load, which lists every active location, the first shown text is the first
    // name in order.
    EXPECT_EQ(combo.itemText(0), "CENTRAL SUPPLY ROOM");
    // No load on this server should show a message.
    EXPECT_TRUE(prompter->shown().empty());
}

TEST_F(LocationListsOnServer, theDefaultIsSelectedAlsoForAUserWithoutLocations)
{
    app::state().DefaultLocation = "30";
    combo.setTag("old");
    // The old tag is cleared and the default location is selected from the user's list.
    modInventory::LoadLocation(combo, false, true, false, false, true);
    EXPECT_EQ(combo.Tag(), "");
    EXPECT_EQ(combo.BoundText(), "30");
    EXPECT_EQ(combo.Text(), "WARD A");

    db().execute("DELETE tbInvUserLocation");
    app::state().DefaultLocation = "18";
    modInventory::LoadLocation(combo, false, true, false, false, true);
    // With no user locations the previous rows stay and the new default, which is among them, is
    // still selected.
    EXPECT_EQ(listed(), (Ids{"18", "30"})) << "no rows: the list stays";
    EXPECT_EQ(combo.BoundText(), "18");
}

TEST_F(LocationListsOnServer, specificLocationsBySite)
{
    app::state().ClientName = "HUW";
    // This site queries the given list; the rows come without a set order, so they are sorted
    // before comparing.
    modInventory::LoadSpecificLocation(combo, "('18','19','20')");
    Ids ids = listed();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (Ids{"18", "19", "20"}));

    // The site's procedure gives the active locations that issue stock; the list is not used.
    app::state().ClientName = "TZRA";
    modInventory::LoadSpecificLocation(combo, "('21','119','20')");
    EXPECT_EQ(listed(), (Ids{"18", "20", "19"}));

    // One identifier names the shown text; the list stays.
    app::state().ClientName = "KLWE";
    modInventory::LoadSpecificLocation(combo, "19");
    EXPECT_EQ(combo.Text(), "MAIN PHARMACY");
    EXPECT_EQ(listed(), (Ids{"18", "20", "19"}));
    // An identifier with no location leaves the shown text as it was.
    modInventory::LoadSpecificLocation(combo, "99");
    EXPECT_EQ(combo.Text(), "MAIN PHARMACY");
}

TEST_F(LocationListsOnServer, checkLocationAccessWithAndWithoutTheTypeCheck)
{
    // As the cases expect: a lowercase name still finds 18; with the type check an empty allowed
    // list refuses, "A" admits type X, a listed type passes and a NULL type passes a non-empty
    // list; requestable is true for 18, 19 and 20, those with a kind column at 0, even when access
    // is refused; an unknown name fails with no message.
    const struct {
        const char* name;
        bool checkType;
        const char* allowed;
        bool result;
        const char* id;
        bool requestable;
        bool unauthorized;
    } cases[] = {
        {"WARD A", false, "", true, "30", false, false},
        {"central supply room", false, "", true, "18", true, false},
        {"ST. JUDE'S CLINIC", true, "A", true, "33", false, false},
        {"MAIN PHARMACY", true, "MS", true, "19", true, false},
        {"ST. JUDE'S CLINIC", true, "MS", false, "", false, true},
        {"CENTRAL WAREHOUSE", true, "S", true, "20", true, false}, // no inventory type
        {"CENTRAL WAREHOUSE", true, "", false, "", true, true},
        {"NURSING OFFICE", false, "", true, "34", false, false},
        {"NOWHERE", true, "A", false, "", false, false},
    };
    for (const auto& c : cases) {
        app::state().AllowedInventoryTypes = c.allowed;
        // Both outputs start with values the call must replace, so each expectation shows that the
        // call wrote them.
        std::string id = "stale";
        bool requestable = !c.requestable;
        const std::size_t shownBefore = prompter->shown().size();
        EXPECT_EQ(modInventory::CheckLocationAccess(c.name, id, requestable, c.checkType), c.result)
            << c.name << "/" << c.allowed;
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(requestable, c.requestable) << c.name;
        // Only the messages shown by this call are compared, taken from the count before it.
        const QStringList shown = prompter->shownTexts().mid(static_cast<int>(shownBefore));
        EXPECT_EQ(shown, c.unauthorized ? QStringList{"Unauthorized Access..."} : QStringList{}) << c.name;
    }
}

TEST_F(LocationListsOnServer, aServerErrorIsShownByBothRoutines)
{
    // Without the table both routines fail on the server; each must show its own message and the
    // loads must not stop the test.
    changeSchema("DROP TABLE tbInvLocation");
    modInventory::LoadLocation(combo, true, false, true);
    std::string id;
    bool requestable = true;
    EXPECT_FALSE(modInventory::CheckLocationAccess("WARD A", id, requestable, false));
    ASSERT_EQ(prompter->shown().size(), 2u);
    const QString loadMessage = prompter->shown()[0].text;
    EXPECT_TRUE(loadMessage.startsWith("Called from: Sub LoadLocation -")) << loadMessage.toStdString();
    // The prefix is followed directly by the server's own text, so the message is longer than the
    // prefix alone.
    EXPECT_GT(loadMessage.size(), QString("Called from: Sub LoadLocation -").size()) << "the server's description";
    EXPECT_FALSE(prompter->shown()[1].text.isEmpty());
    EXPECT_EQ(prompter->shown()[1].title, "Inventory Request");
}

TEST_F(LocationListsOnServer, departmentsAndSectionsByName)
{
    // Rows are inserted out of name order so that the lists must sort by name.
    db().execute("INSERT INTO Build_File..tbCoDepartment (DepartmentID, Department) VALUES ('2', 'SURGERY')");
    db().execute("INSERT INTO Build_File..tbCoDepartment (DepartmentID, Department) VALUES ('1', 'MEDICINE')");
    db().execute(
        "INSERT INTO Build_File..tbCoSection (SectionID, SectionName, RevenueID) VALUES ('S2', 'WARD 2', '1')");
    db().execute(
        "INSERT INTO Build_File..tbCoSection (SectionID, SectionName, RevenueID) VALUES ('S1', 'WARD 1', '1')");
    db().execute("INSERT INTO Build_File..tbCoSection (SectionID, SectionName, RevenueID) VALUES ('S3', 'OR', '2')");
    // Section S4 belongs to department O'1, whose apostrophe must survive quoting.
    db().execute("INSERT INTO Build_File..tbCoSection (SectionID, SectionName, RevenueID) VALUES ('S4', 'ER', 'O''1')");
    QComboBox departments;
    ui::setTag(departments, "x");
    modInventory::LoadDepartment(departments);
    EXPECT_EQ(ui::Tag(departments), "");
    ASSERT_EQ(departments.count(), 2);
    EXPECT_EQ(departments.itemText(0), "MEDICINE");
    EXPECT_EQ(departments.itemText(1), "SURGERY");
    QComboBox sections;
    modInventory::LoadSection(sections, "1");
    ASSERT_EQ(sections.count(), 2);
    EXPECT_EQ(sections.itemText(0), "WARD 1");
    EXPECT_EQ(sections.itemText(1), "WARD 2");
    QComboBox quoted;
    modInventory::LoadSection(quoted, "O'1");
    // Only S4 matches, so the quoted code was neither cut at the apostrophe nor turned into a
    // wider match.
    EXPECT_EQ(quoted.count(), 1) << "the apostrophe stays inside the department's code";
}

} // namespace
