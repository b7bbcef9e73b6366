/*
 * Fills the source-location and requesting-unit combos for the client site, keeps the two apart,
 * and resolves the typed department and section to their IDs. ResetLocations fills both combos.
 * Each combo's Validate refuses a choice whose bound text equals the other's. The requesting
 * unit's Validate then calls SetTypeValue, which reads that location's record to pick the
 * request-type radio button. At site PIX, a change of unit resolves its ID into the combo's tag
 * and reloads the sources. The department ID is kept in cboDepartment's tag, and
 * cboSection_Validate filters by it, so the department must be validated before the section.
 */
#include "request/LocationHandlers.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "records/clsLocation.h"
#include "request/Controls.h"
#include "request/Handler.h"
#include "request/frmMain.h"
#include "startup/LocationLists.h"
#include "ui/Prompter.h"
#include "ui/Tag.h"
#include "ui_frmMain.h"

#include <QRadioButton>
#include <set>

namespace request {

namespace {

// Requesting units of site PIX that draw only from the two pharmacies 94 and 21.
const std::set<std::string> kPharmacyOnlyUnits = {"33", "73", "39", "28", "136", "82", "29", "140", "24"};

} // namespace

LocationHandlers::LocationHandlers(::frmMain& form)
    : m_form(form)
{
}

void LocationHandlers::ResetLocations()
{
    guarded("ResetLocations", [&] {
        Ui::frmMain& c = m_form.controls();
        // Sites HUW and TZRA each get a fixed set of three source locations. Every other site gets
        // the general list. The requesting-unit combo is filled the same way at every site.
        if (app::state().ClientName == "HUW")
            modInventory::LoadSpecificLocation(*c.cboLocation, "('18','19','20')");
        else if (app::state().ClientName == "TZRA")
            modInventory::LoadSpecificLocation(*c.cboLocation, "('21','119','20')");
        else
            modInventory::LoadLocation(*c.cboLocation, true, false, true);
        modInventory::LoadLocation(*c.cboTargetLocation, false, true, false, false, true);
    });
}

void LocationHandlers::cboLocation_Validate(bool& Cancel)
{
    guarded("cboLocation_Validate", [&] {
        const Ui::frmMain& c = m_form.controls();
        // An empty source always passes. A source is refused only when its bound text equals the
        // unit's: with both at "21", the message shows and Cancel becomes true.
        if (c.cboLocation->BoundText().isEmpty() || c.cboLocation->BoundText() != c.cboTargetLocation->BoundText())
            return;
        ui::Prompter::instance().message(QStringLiteral("Select a different source location."), ui::Icon::Information);
        Cancel = true;
    });
}

void LocationHandlers::cboTargetLocation_Validate(bool& Cancel)
{
    guarded("cboTargetLocation_Validate", [&] {
        const Ui::frmMain& c = m_form.controls();
        const QString& target = c.cboTargetLocation->BoundText();
        // An empty unit passes this check and still reaches SetTypeValue.
        if (!target.isEmpty() && target == c.cboLocation->BoundText()) {
            ui::Prompter::instance().message(
                QStringLiteral("Select a different requesting unit."), ui::Icon::Information);
            Cancel = true;
            return;
        }
        // Reached only when the unit is accepted, so the request type always follows an accepted
        // unit.
        SetTypeValue();
    });
}

void LocationHandlers::cboTargetLocation_Change()
{
    guarded("cboTargetLocation_Change", [&] {
        Ui::frmMain& c = m_form.controls();
        if (app::state().ClientName == "PIX") {
            std::string locationId;
            // The typed text, not the bound text, is checked. Only a granted check stores the
            // found ID as the tag and reloads the sources; the source combo is enabled at PIX
            // either way.
            if (modInventory::CheckLocationAccess(
                    c.cboTargetLocation->Text().toStdString(), locationId, m_form.state().TargetRequestable, false)) {
                c.cboTargetLocation->setTag(QString::fromStdString(locationId));
                loadSourcesFor(locationId);
            }
            c.cboLocation->setEnabled(true);
        } else if (app::state().ClientName == "KLWE") {
            // At KLWE any change disables the source. Other sites leave its enabled state as it
            // was.
            c.cboLocation->setEnabled(false);
        }
    });
}

void LocationHandlers::loadSourcesFor(const std::string& targetLocationId)
{
    ui::DataCombo& source = *m_form.controls().cboLocation;
    // A unit ID in the set, such as "33", gets only the two listed sources. Any other ID, such as
    // "5", gets the general list.
    if (kPharmacyOnlyUnits.contains(targetLocationId))
        modInventory::LoadSpecificLocation(source, "('94','21')");
    else
        modInventory::LoadLocation(source, true, true, true);
}

void LocationHandlers::SetTypeValue()
{
    guarded("SetTypeValue", [&] {
        clsLocation location;
        // The record is read for the unit's bound text. When it cannot be loaded, the radio
        // buttons keep their earlier choice.
        if (!location.LoadLocation(
                m_form.controls().cboTargetLocation->BoundText().toStdString(), app::InvConnection()))
            return;
        // The record's properties are the negated columns: True for a warehouse or a dispensing area.
        const int type = location.IsDispensingArea || location.IsWareHouse ? 0 : 1;
        element<QRadioButton>(m_form, "optConsumed", type).setChecked(true);
    });
}

void LocationHandlers::disableLocations()
{
    guarded("disableLocations", [&] {
        Ui::frmMain& c = m_form.controls();
        // Row 1, column 0 is the first line's item cell. A request numbered "NEW" that already
        // holds one line therefore locks both location combos.
        const bool open = c.txtDocNum->text() == QLatin1String("NEW") && c.grdDetails->TextMatrix(1, 0).isEmpty();
        c.cboLocation->setEnabled(open);
        c.cboTargetLocation->setEnabled(open);
    });
}

void LocationHandlers::cboDepartment_Validate(bool& /*Cancel*/)
{
    guarded("cboDepartment_Validate", [&] {
        Ui::frmMain& c = m_form.controls();
        // The typed name goes through app::sqlText before it is placed inside the quoted literal.
        const db::Recordset found
            = app::InvConnection().open("SELECT DepartmentID FROM Build_File..tbCoDepartment WHERE Department = '"
                + app::sqlText(c.cboDepartment->currentText().toStdString()) + "'");
        std::string departmentId;
        if (found.recordCount() == 0) {
            ui::Prompter::instance().message(QStringLiteral("Invalid Department."), ui::Icon::Critical, ui::Buttons::Ok,
                QStringLiteral("Inventory Request"));
        } else {
            departmentId = found.field("DepartmentID").toText();
        }
        // An unknown department keeps no earlier one: its sections would otherwise still pass.
        ui::setTag(*c.cboDepartment, QString::fromStdString(departmentId));
        // Sections are reloaded even for an unknown department, using the empty ID.
        modInventory::LoadSection(*c.cboSection, departmentId);
    });
}

void LocationHandlers::cboSection_Validate(bool& /*Cancel*/)
{
    guarded("cboSection_Validate", [&] {
        Ui::frmMain& c = m_form.controls();
        // Only a section of the chosen department is accepted.
        const db::Recordset found
            = app::InvConnection().open("SELECT SectionID FROM Build_file..tbCoSection WHERE SectionName = '"
                + app::sqlText(c.cboSection->currentText().toStdString()) + "' AND revenueid = '"
                + app::sqlText(ui::Tag(*c.cboDepartment).toStdString()) + "'");
        // On no match, the return comes before setTag, so the section combo's tag keeps whatever
        // it held before.
        if (found.recordCount() == 0) {
            ui::Prompter::instance().message(QStringLiteral("Invalid Section."), ui::Icon::Critical, ui::Buttons::Ok,
                QStringLiteral("Inventory Request"));
            return;
        }
        ui::setTag(*c.cboSection, QString::fromStdString(found.field("SectionID").toText()));
    });
}

} // namespace request
