/*
 * Tests the location, department and section lists, the location access check and the barcode
 * lookup against a scripted database that answers only exact statements. Each test registers the
 * result for the text it expects and checks the statement actually sent, so the SQL each routine
 * builds is pinned down to spaces and quoting. Dialogs go to a scripted prompter, whose shown
 * texts record every message box.
 */
#include "startup/LocationLists.h"

#include "AppFixture.h"
#include "ui/DataCombo.h"
#include "ui/ScriptedPrompter.h"
#include "ui/Tag.h"

#include <QComboBox>

namespace {

using testing_support::rows;

// Builds a recordset with Location first and LocationID second, the two columns the lists read.
db::Recordset locations(const std::vector<db::Recordset::Row>& values)
{
    return rows({"Location", "LocationID"}, values);
}

class LocationListsTest : public testing_support::LoggedInTest {
protected:
    ui::ScopedScriptedPrompter prompter;
    ui::DataCombo combo;
};

TEST_F(LocationListsTest, loadLocationChoosesTheFirstMatchingStatement)
{
    // The active filter closes the exclude statements; the statement with no flag below has no AND
    // or parentheses and keeps a double space.
    const std::string active = " AND ( Not Status = 'I' or Status is Null ) ORDER BY Location";
    const std::string select = "Select Location, LocationID From INVENTORY..tbInvLocation Where ";
    struct StatementCase {
        bool excludeDispensing, excludeWarehouse, orderOnly, userLocations;
        std::string statement;
    };
    // The first matching flag wins: user locations override everything, so the first case's other
    // flags are ignored; both excludes come next, then each alone, then orderOnly. In the second
    // case orderOnly is true, yet the exclude statement is chosen.
    const StatementCase cases[] = {
        {true, true, true, true, "INVENTORY..sp_Inv_UserLocation '0001'"},
        {true, true, true, false, select + "( isWarehouse = 0 or isDispensingArea = 0 )" + active},
        {false, true, true, false, select + "isWarehouse = 0" + active},
        {true, false, true, false, select + "isDispensingArea = 0" + active},
        {false, false, true, false, select + "AllowOrder = 1" + active},
        {false, false, false, false, select + "Not Status = 'I' or Status is Null  ORDER BY Location"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        // The answer is registered for the expected text, and the last statement sent must be that
        // same text.
        db().answer(c.statement, locations({{"WARD 1", "7"}}));
        modInventory::LoadLocation(combo, c.excludeDispensing, false, c.excludeWarehouse, c.orderOnly, c.userLocations);
        EXPECT_EQ(db().statements().back(), c.statement);
    }
    EXPECT_TRUE(prompter->shown().empty());
}

TEST_F(LocationListsTest, loadLocationBindsTheRowsAndSelectsTheDefault)
{
    app::state().DefaultLocation = "8";
    combo.setTag("old");
    db().answer("INVENTORY..sp_Inv_UserLocation '0001'", locations({{"WARD 1", "7"}, {"WARD 2", "8"}}));
    modInventory::LoadLocation(combo, false, true, false, false, true);
    EXPECT_EQ(combo.Tag(), "");
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.BoundText(), "8");
    // Default 8 picks the second row, so the text shown is that row's name.
    EXPECT_EQ(combo.Text(), "WARD 2");
}

TEST_F(LocationListsTest, aUserWithoutLocationsKeepsTheListAndStillGetsTheDefault)
{
    // A list is already bound before the load.
    combo.setListField("Location");
    combo.setBoundColumn("LocationID");
    combo.setRowSource(locations({{"OLD", "1"}}));
    app::state().DefaultLocation = "8";
    db().answer("INVENTORY..sp_Inv_UserLocation '0001'", locations({}));
    modInventory::LoadLocation(combo, false, true, false, false, true);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.BoundText(), "8");
    // An empty answer keeps the old row, and the default 8 is bound though no row has it, so no
    // text is shown.
    EXPECT_EQ(combo.Text(), "");
}

TEST_F(LocationListsTest, loadLocationShowsItsErrorAndEnds)
{
    db().fail("INVENTORY..sp_Inv_UserLocation '0001'", "Could not find stored procedure.");
    modInventory::LoadLocation(combo, false, true, false, false, true);
    ASSERT_EQ(prompter->shown().size(), 1u);
    // The server's description follows the prefix with no space between.
    EXPECT_EQ(prompter->shown()[0].text, "Called from: Sub LoadLocation -Could not find stored procedure.");
    EXPECT_EQ(prompter->shown()[0].title, "Inventory Request");
}

TEST_F(LocationListsTest, loadSpecificLocationBySite)
{
    // The statement text, with its lower case and outer spaces, must match exactly what the
    // routine sends for an unnamed site.
    db().answer(" select location,locationid from inventory..tbinvlocation where locationid in ('18','19','20') ",
        locations({{"PHARMACY", "18"}, {"CSR", "19"}}));
    modInventory::LoadSpecificLocation(combo, "('18','19','20')");
    EXPECT_EQ(combo.count(), 2);

    app::state().ClientName = "TZRA";
    db().answer(" inventory..sp_inv_getSpecificLocation", locations({{"STORE", "21"}}));
    modInventory::LoadSpecificLocation(combo, "('21','119','20')");
    EXPECT_EQ(combo.count(), 1);

    app::state().ClientName = "KLWE";
    // At KLWE a single identifier is quoted into an equality test, and only the shown name
    // changes.
    db().answer("SELECT location, LocationID FROM INVENTORY..tbInvLocation WHERE LocationID = '26'",
        locations({{"MAIN STORE", "26"}}));
    modInventory::LoadSpecificLocation(combo, "26");
    EXPECT_EQ(combo.Text(), "MAIN STORE");
    EXPECT_EQ(combo.count(), 1) << "KLWE shows the name without replacing the list";
}

TEST_F(LocationListsTest, departmentsAndSectionsFillTheListByPosition)
{
    QComboBox departments;
    ui::setTag(departments, "x");
    db().answer("Select * from Build_file..tbcoDepartment order by department ",
        rows({"DepartmentID", "Department"}, {{"1", "NURSING"}, {"2", "SURGERY"}}));
    modInventory::LoadDepartment(departments);
    EXPECT_EQ(ui::Tag(departments), "");
    ASSERT_EQ(departments.count(), 2);
    EXPECT_EQ(departments.itemText(1), "SURGERY");

    QComboBox sections;
    // The apostrophe is doubled in the statement, and the trailing space is part of the expected
    // text.
    db().answer("Select * from Build_file..tbcoSection where revenueid='O''1' order by sectionname ",
        rows({"SectionID", "SectionName"}, {{"4", "WARD A"}}));
    modInventory::LoadSection(sections, "O'1");
    ASSERT_EQ(sections.count(), 1);
    EXPECT_EQ(sections.itemText(0), "WARD A");
}

TEST_F(LocationListsTest, checkLocationAccessWithAndWithoutTypeCheck)
{
    // One row for WARD 1 with id 7, whose kind flags and inventory type vary per case.
    const auto location = [](db::Value type, int warehouse, int dispensing) {
        return rows({"Location", "LocationID", "IsWareHouse", "IsDispensingArea", "InventoryType"},
            {{"WARD 1", "7", warehouse, dispensing, type}});
    };
    const std::string statement = "Select * From INVENTORY..tbInvLocation Where Location = 'WARD 1'";
    struct AccessCase {
        db::Value type;
        int warehouse, dispensing;
        std::string allowed;
        bool checkType;
        bool result;
        std::string locationId;
        bool requestable;
        bool refusedMessage;
    };
    // Requestable follows the kind flags: warehouse 0 or dispensing 0 makes it true, both at 1
    // false. With the type check, "A" admits M, "XMY" contains M, a NULL type passes "X", while
    // "X" and "" refuse M with a message and clear the id.
    const AccessCase cases[] = {
        {"M", 1, 1, "", false, true, "7", false, false},
        {"M", 0, 1, "A", true, true, "7", true, false},
        {db::Value(), 1, 0, "X", true, true, "7", true, false},
        {"M", 1, 1, "XMY", true, true, "7", false, false},
        {"M", 1, 1, "X", true, false, "", false, true},
        {"M", 1, 1, "", true, false, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toText() + " in '" + c.allowed + "'");
        // A prompter per case, so its texts hold only this case's boxes.
        ui::ScopedScriptedPrompter boxes;
        db().answer(statement, location(c.type, c.warehouse, c.dispensing));
        app::state().AllowedInventoryTypes = c.allowed;
        std::string locationId = "before";
        bool requestable = !c.requestable;
        EXPECT_EQ(modInventory::CheckLocationAccess("WARD 1", locationId, requestable, c.checkType), c.result);
        EXPECT_EQ(locationId, c.locationId);
        EXPECT_EQ(requestable, c.requestable);
        EXPECT_EQ(boxes->shownTexts(), c.refusedMessage ? QStringList{"Unauthorized Access..."} : QStringList{});
    }
}

TEST_F(LocationListsTest, checkLocationAccessOfAnUnknownOrQuotedName)
{
    app::state().AllowedInventoryTypes = "A";
    db().answer("Select * From INVENTORY..tbInvLocation Where Location = 'ST. MARY''S'",
        rows({"Location", "LocationID", "IsWareHouse", "IsDispensingArea", "InventoryType"}));
    std::string locationId = "x";
    bool requestable = true;
    EXPECT_FALSE(modInventory::CheckLocationAccess("ST. MARY'S", locationId, requestable, true));
    EXPECT_EQ(locationId, "");
    EXPECT_FALSE(requestable);
    EXPECT_TRUE(prompter->shown().empty());

    db().fail("Select * From INVENTORY..tbInvLocation Where Location = 'X'", "deadlock");
    EXPECT_FALSE(modInventory::CheckLocationAccess("X", locationId, requestable, true));
    // A server failure shows the server's message text alone.
    EXPECT_EQ(prompter->shownTexts(), QStringList{"deadlock"});
}

TEST_F(LocationListsTest, itemIdByBarcode)
{
    db().answer("Select ItemID from INVENTORY..tbInvMaster Where Barcode = '4800016'", rows({"ItemID"}, {{"1203"}}));
    db().answer("Select ItemID from INVENTORY..tbInvMaster Where Barcode = '999'", rows({"ItemID"}));
    EXPECT_EQ(modInventory::GetItemIDByBarcode("4800016"), "1203");
    // With no matching row the code itself is returned, so "999" stays "999".
    EXPECT_EQ(modInventory::GetItemIDByBarcode("999"), "999");
    const auto ran = db().statements().size();
    EXPECT_EQ(modInventory::GetItemIDByBarcode(""), "");
    // The statement count is taken first, so an empty code must return empty without asking the
    // server.
    EXPECT_EQ(db().statements().size(), ran) << "an empty code asks nothing";
}

} // namespace
