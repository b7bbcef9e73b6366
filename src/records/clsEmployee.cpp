#include "records/clsEmployee.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "records/FieldValues.h"

namespace {

/** Reads the default officer of a type into the name and ID when the site has one. */
void loadDefaultOfficer(int type, std::string& name, std::string& id)
{
    db::Recordset officer = app::InvConnection().open("inventory..sp_Inv_GetDefaultEmployee " + std::to_string(type));
    if (officer.recordCount() == 0)
        return;
    officer.moveFirst();
    name = records::textField(officer, "Employee Name", "");
    id = records::textField(officer, "Employee ID", "");
}

} // namespace

bool clsEmployee::Search(const std::string& text)
{
    db::Recordset found = app::InvConnection().open("inventory..sp_Inv_SearchEmployee '" + app::sqlText(text) + "'");
    if (found.recordCount() != 1) {
        EmployeeID.clear();
        return false;
    }
    found.moveFirst();
    LastName = records::textField(found, "LastName", "");
    FirstName = records::textField(found, "FirstName", "");
    MiddleName = records::textField(found, "MiddleName", "");
    CompleteName = records::textField(found, "Employee Name", "");
    // The found row's code: a name fragment typed as the search must never stand for an employee ID.
    EmployeeID = records::textField(found, "Employee ID", "");
    return true;
}

void clsEmployee::GetDefaultEmployee()
{
    loadDefaultOfficer(1, ReceivingOfficer, ReceivingOfficerID);
    loadDefaultOfficer(2, ValidatingOfficer, ValidatingOfficerID);
}
