#include "app/HospitalInfo.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "ui/Prompter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPalette>

namespace modInventory {

void LoadHospitalInfo()
{
    db::Connection& connection = app::InvConnection();
    db::Recordset hospital = connection.open("SELECT *, GETDATE() AS [DATE] From INVENTORY..tbHospitalInfo");
    if (hospital.recordCount() == 0) {
        ui::Prompter::instance().message(QStringLiteral("An error occured while loading hospital information."),
            ui::Icon::Information, ui::Buttons::Ok, ui::kApplicationTitle);
    } else {
        hospital.moveFirst();
        app::AppState& values = app::state();
        values.Company = hospital.field("Company").toText();
        values.Address1 = hospital.field("Address1").toText();
        values.ServerDate = hospital.field("Date").toText();
        values.ClientName = hospital.field("ClientName").toText();
        values.AllowWDZeroOnHand = hospital.field("AllowWDZeroOnHand").toBool();
        values.IsWDEntered = hospital.field("IsWDEntered").toBool();
    }
    app::state().InvSwitches.load(connection);
}

bool GetPharmaSwitch(const std::string& idKey)
{
    db::Recordset rows = app::InvConnection().open(
        "SELECT KeyValue FROM INVENTORY..tbPharmaSwitch WHERE IDKey = '" + app::sqlText(idKey) + "'");
    if (rows.recordCount() == 0)
        return false;
    rows.moveFirst();
    return rows.field("KeyValue").toBool();
}

double DocumentCount(const std::string& documentNumber)
{
    return static_cast<double>(app::InvConnection()
                                   .open("select * from inventory..tbinvwithdrawrequest where documentnumber = '"
                                       + app::sqlText(documentNumber) + "' ")
                                   .recordCount());
}

std::string GetOPDPassword()
{
    db::Recordset rows
        = app::InvConnection().open("SELECT ISNULL(OPDPassword, '') AS OPDPassword FROM Patient_Data..tbHospitalInfo");
    if (rows.recordCount() == 0)
        return {};
    rows.moveFirst();
    return rows.field("OPDPassword").toText();
}

void SetGridFocusColours(QAbstractItemView& grid, bool hasFocus)
{
    if (!grid.model() || grid.model()->rowCount() == 0)
        return;
    const QPalette system = QApplication::palette();
    QPalette palette = grid.palette();
    const QColor background = system.color(hasFocus ? QPalette::ToolTipBase : QPalette::Base);
    palette.setColor(QPalette::Active, QPalette::Highlight, background);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, background);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, system.color(QPalette::Text));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, system.color(QPalette::Text));
    grid.setPalette(palette);
}

} // namespace modInventory
