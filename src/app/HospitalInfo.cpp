/*
 * Reads hospital-wide settings through the logged-in connection. LoadHospitalInfo copies the first
 * hospital row into the shared AppState and reloads the switches, while the other routines each
 * answer a single lookup.
 */
#include "app/HospitalInfo.h"

#include "app/AppState.h"
#include "app/SqlText.h"

namespace modInventory {

bool LoadHospitalInfo()
{
    db::Connection& connection = app::InvConnection();
    db::Recordset hospital = connection.open("SELECT *, GETDATE() AS [DATE] From INVENTORY..tbHospitalInfo");
    const bool found = hospital.recordCount() > 0;
    if (found) {
        hospital.moveFirst();
        app::AppState& values = app::state();
        values.Company = hospital.field("Company").toText();
        values.Address1 = hospital.field("Address1").toText();
        values.ServerDate = hospital.field("Date").toText();
        values.ClientName = hospital.field("ClientName").toText();
        values.AllowWDZeroOnHand = hospital.field("AllowWDZeroOnHand").toBool();
        values.IsWDEntered = hospital.field("IsWDEntered").toBool();
    }
    // The switches are reloaded even when no hospital row was found.
    app::state().InvSwitches.load(connection);
    return found;
}

bool GetPharmaSwitch(const std::string& idKey)
{
    db::Recordset rows = app::InvConnection().open(
        "SELECT KeyValue FROM INVENTORY..tbPharmaSwitch WHERE IDKey = '" + app::sqlText(idKey) + "'");
    // A missing IDKey reads as off rather than as a failure.
    if (rows.recordCount() == 0)
        return false;
    rows.moveFirst();
    return rows.field("KeyValue").toBool();
}

double DocumentCount(const std::string& documentNumber)
{
    // The count is the size of the whole result read back, not a SQL COUNT.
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

} // namespace modInventory
