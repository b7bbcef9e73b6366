/*
 * Fills the location, department and section combos from the inventory database and checks a typed
 * location's access. Location combos are bound to rows through DataCombo, while department and
 * section combos take plain text items through fillList. Each loader clears the combo's tag first.
 * CheckLocationAccess reads one location by name and reports its ID and whether it can request.
 */
#include "startup/LocationLists.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "ui/DataCombo.h"
#include "ui/Prompter.h"
#include "ui/Tag.h"

#include <QComboBox>

namespace modInventory {

namespace {

// Keeps rows not marked inactive, where a Null status counts as active, sorted by name.
const char* const kActive = " AND ( Not Status = 'I' or Status is Null ) ORDER BY Location";

// The options are checked in a fixed order, so the first one set wins: userLocations, both
// exclusions, warehouse, dispensing, then order locations. For example, excludeDispensing with
// orderLocationsOnly gives the isDispensingArea = 0 filter alone.
std::string locationStatement(
    bool excludeDispensing, bool excludeWarehouse, bool orderLocationsOnly, bool userLocations)
{
    const std::string select = "Select Location, LocationID From INVENTORY..tbInvLocation Where ";
    if (userLocations)
        return "INVENTORY..sp_Inv_UserLocation '" + app::sqlText(app::state().CurrentUser->Employeecode()) + "'";
    if (excludeWarehouse && excludeDispensing)
        return select + "( isWarehouse = 0 or isDispensingArea = 0 )" + kActive;
    if (excludeWarehouse)
        return select + "isWarehouse = 0" + kActive;
    if (excludeDispensing)
        return select + "isDispensingArea = 0" + kActive;
    if (orderLocationsOnly)
        return select + "AllowOrder = 1" + kActive;
    return select + "Not Status = 'I' or Status is Null  ORDER BY Location";
}

// A flag column equal to 0; Null equals nothing.
bool isZero(const db::Value& flag) { return !flag.isNull() && flag.toDouble() == 0; }

// Replaces the list with one field of every row; the typed text stays for its validation to judge.
void fillList(QComboBox& combo, db::Recordset rows, const char* field)
{
    // Clearing the list would lose the typed text, so it is saved first and put back with no item
    // selected.
    const QString typed = combo.currentText();
    combo.clear();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        combo.addItem(QString::fromStdString(rows.field(field).toText()));
    combo.setCurrentIndex(-1);
    combo.setEditText(typed);
}

} // namespace

void LoadLocation(ui::DataCombo& combo, bool excludeDispensing, bool selectDefault, bool excludeWarehouse,
    bool orderLocationsOnly, bool userLocations)
{
    try {
        combo.setTag({});
        const db::Recordset rows = app::InvConnection().open(
            locationStatement(excludeDispensing, excludeWarehouse, orderLocationsOnly, userLocations));
        // An empty result keeps the combo's earlier row source instead of emptying it.
        if (rows.recordCount() > 0) {
            combo.setListField(QStringLiteral("Location"));
            combo.setBoundColumn(QStringLiteral("LocationID"));
            combo.setRowSource(rows);
        }
        if (selectDefault)
            combo.setBoundText(QString::fromStdString(app::state().DefaultLocation));
    } catch (const std::exception& error) {
        ui::Prompter::instance().message(
            QStringLiteral("Called from: Sub LoadLocation -") + QString::fromStdString(app::errorDescription(error)),
            ui::Icon::None, ui::Buttons::Ok, ui::kApplicationTitle);
    }
}

void LoadSpecificLocation(ui::DataCombo& combo, const std::string& locationIds)
{
    combo.setTag({});
    std::string statement;
    // The site name picks the source: one site asks a stored procedure, one looks up a single
    // LocationID, and the rest put locationIds after IN as a ready-made list.
    if (app::state().ClientName == "TZRA")
        statement = " inventory..sp_inv_getSpecificLocation";
    else if (app::state().ClientName == "KLWE")
        statement = "SELECT location, LocationID FROM INVENTORY..tbInvLocation WHERE LocationID = '"
            + app::sqlText(locationIds) + "'";
    else
        statement
            = " select location,locationid from inventory..tbinvlocation where locationid in " + locationIds + " ";
    db::Recordset rows = app::InvConnection().open(statement);
    if (rows.recordCount() == 0)
        return;
    // For this site the first row's name only becomes the shown text, and the list and binding
    // stay as they were.
    if (app::state().ClientName == "KLWE") {
        rows.moveFirst();
        combo.setText(QString::fromStdString(rows.field("Location").toText()));
        return;
    }
    combo.setListField(QStringLiteral("Location"));
    combo.setBoundColumn(QStringLiteral("LocationID"));
    combo.setRowSource(rows);
}

void LoadDepartment(QComboBox& combo)
{
    ui::setTag(combo, {});
    fillList(combo, app::InvConnection().open("Select * from Build_file..tbcoDepartment order by department "),
        "Department");
}

void LoadSection(QComboBox& combo, const std::string& departmentId)
{
    ui::setTag(combo, {});
    fillList(combo,
        app::InvConnection().open("Select * from Build_file..tbcoSection where revenueid='" + app::sqlText(departmentId)
            + "' order by sectionname "),
        "SectionName");
}

bool CheckLocationAccess(const std::string& locationName, std::string& locationId, bool& requestable, bool checkType)
{
    try {
        db::Recordset location = app::InvConnection().open(
            "Select * From INVENTORY..tbInvLocation Where Location = '" + app::sqlText(locationName) + "'");
        if (location.recordCount() == 0) {
            locationId.clear();
            requestable = false;
            return false;
        }
        location.moveFirst();
        locationId = location.field("LocationID").toText();
        const std::string inventoryType = location.field("InventoryType").toText();
        // Either flag being zero is enough: IsWareHouse 1 with IsDispensingArea 0 gives true, and
        // both Null gives false.
        requestable = isZero(location.field("IsWareHouse")) || isZero(location.field("IsDispensingArea"));
        if (!checkType)
            return true;
        // Access is granted when the allowed types are "A", when the location has no type, or when
        // its type appears in the allowed string. An empty allowed string refuses every location.
        if (!app::state().AllowedInventoryTypes.empty()
            && (app::state().AllowedInventoryTypes == "A" || inventoryType.empty()
                || app::state().AllowedInventoryTypes.find(inventoryType) != std::string::npos))
            return true;
        // A refused location reports no ID, but requestable keeps the value already worked out.
        locationId.clear();
        ui::Prompter::instance().message(
            QStringLiteral("Unauthorized Access..."), ui::Icon::None, ui::Buttons::Ok, ui::kApplicationTitle);
        return false;
    } catch (const std::exception& error) {
        ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::None,
            ui::Buttons::Ok, ui::kApplicationTitle);
        return false;
    }
}

} // namespace modInventory
