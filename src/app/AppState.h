#pragma once

#include "app/clsCurrentUser.h"
#include "app/clsInvSwitches.h"
#include "db/Value.h"

#include <memory>
#include <string>

namespace app {

/** The application values of the program: set at start-up and by the routines named beside them, read and written
 *  on the user-interface thread only. Each starts at the default given here. */
struct AppState {
    /** The login and its connection (Main). */
    std::unique_ptr<Tavrin_User::clsCurrentUser> CurrentUser;

    std::string Company; ///< hospital name (LoadHospitalInfo)
    std::string Address1; ///< hospital address (LoadHospitalInfo)
    std::string ServerDate; ///< the server's date and time when last loaded, as regional text (LoadHospitalInfo)
    std::string ClientName; ///< the site code (LoadHospitalInfo)
    std::string DefaultLocation; ///< the user's default LocationID (Main; the default-location dialog)
    bool AllowWDZeroOnHand = false; ///< hospital flag (LoadHospitalInfo)
    bool IsWDEntered = false; ///< hospital flag (LoadHospitalInfo)
    std::string AllowedInventoryTypes; ///< "A" (all types) from start-up on
    bool IsTOA = false; ///< the request being edited is a transfer of accountability
    bool IsConsolidateIR = false; ///< the user may consolidate requests
    clsInvSwitches InvSwitches; ///< the site's switches (LoadHospitalInfo)
    db::Value LookupResult; ///< the code picked in the last lookup screen
};

/** The one instance of the application values. */
AppState& state();

/** Puts every application value back to its default and logs the user out (start-up, tests). */
void resetState();

/** The inventory connection: the logged-in user's connection, whose default database start-up sets to
 *  INVENTORY. Throws db::Error when nobody is logged in. */
db::Connection& InvConnection();

} // namespace app
