#pragma once

#include "app/clsCurrentUser.h"
#include "app/clsInvSwitches.h"
#include "db/Value.h"
#include "ui/Shell.h"

#include <memory>
#include <string>

class QMainWindow;

/** The application values: one process-wide instance each, set at start-up and by the routines named beside them,
 *  read and written on the user-interface thread only. */
namespace modInventory {

/** The login and the connection (set by Main). */
extern std::unique_ptr<Tavrin_User::clsCurrentUser> CurrentUser;
/** The connection of CurrentUser once its default database is INVENTORY (set by Main; not owned). */
extern db::Connection* InvConnection;
/** Sends "{Tab}" to move the focus on (set by Main). */
extern std::unique_ptr<ui::Shell> ShellObject;

extern std::string Company; ///< hospital name (LoadHospitalInfo)
extern std::string Address1; ///< hospital address (LoadHospitalInfo)
extern std::string ServerDate; ///< the server's date and time when last loaded, as regional text (LoadHospitalInfo)
extern std::string ClientName; ///< the site code (LoadHospitalInfo)
extern std::string DefaultLocation; ///< the user's default LocationID (Main; the default-location dialog)
extern bool AllowWDZeroOnHand; ///< hospital flag (LoadHospitalInfo)
extern bool IsWDEntered; ///< hospital flag (LoadHospitalInfo)
extern std::string AllowedInventoryTypes; ///< "A" (all types) from start-up on
extern bool IsTOA; ///< the request being edited is a transfer of accountability
extern bool IsConsolidateIR; ///< the user may consolidate requests
extern clsInvSwitches InvSwitches; ///< the site's switches (loaded by LoadHospitalInfo)
extern db::Value LookupResult; ///< the code picked in the last lookup screen
/** The main screen (set by Main; not owned). */
extern QMainWindow* frmMain;

/** The connection of CurrentUser; throws db::Error when nobody is logged in. */
db::Connection& CurrentConnection();

/** Puts every application value back to its start: texts "", flags False, objects unset (tests). */
void ResetApplicationValues();

} // namespace modInventory
