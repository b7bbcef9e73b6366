/*
 * Defines the process-wide modInventory values, each starting at its default. CurrentConnection
 * gives the logged-in user's connection, and ResetApplicationValues returns every value to its
 * start.
 */
#include "app/AppValues.h"

#include "db/Error.h"

namespace modInventory {

std::unique_ptr<Tavrin_User::clsCurrentUser> CurrentUser;
db::Connection* InvConnection = nullptr;
std::unique_ptr<ui::Shell> ShellObject;
std::string Company;
std::string Address1;
std::string ServerDate;
std::string ClientName;
std::string DefaultLocation;
bool AllowWDZeroOnHand = false;
bool IsWDEntered = false;
std::string AllowedInventoryTypes;
bool IsTOA = false;
bool IsConsolidateIR = false;
clsInvSwitches InvSwitches;
db::Value LookupResult;
QMainWindow* frmMain = nullptr;

db::Connection& CurrentConnection()
{
    // Throws rather than return a connection when CurrentUser is unset, so no caller gets a
    // connection without a login.
    if (!CurrentUser)
        throw db::Error(0, "modInventory", "Nobody is logged in.");
    return CurrentUser->sqlconnection();
}

void ResetApplicationValues()
{
    // InvConnection is not owned and refers to the connection of CurrentUser, so it is cleared
    // together with the user rather than left pointing at it.
    InvConnection = nullptr;
    CurrentUser.reset();
    ShellObject.reset();
    Company.clear();
    Address1.clear();
    ServerDate.clear();
    ClientName.clear();
    DefaultLocation.clear();
    AllowWDZeroOnHand = false;
    IsWDEntered = false;
    AllowedInventoryTypes.clear();
    IsTOA = false;
    IsConsolidateIR = false;
    InvSwitches = clsInvSwitches();
    LookupResult = db::Value();
    frmMain = nullptr;
}

} // namespace modInventory
