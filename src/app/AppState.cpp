/*
 * Holds the one process-wide AppState, resets it by assigning a fresh default, and gives the
 * logged-in user's connection.
 */
#include "app/AppState.h"

#include "db/Error.h"

namespace app {

AppState& state()
{
    static AppState values;
    return values;
}

void resetState() { state() = AppState(); }

db::Connection& InvConnection()
{
    const auto& user = state().CurrentUser;
    if (!user)
        throw db::Error(0, "modInventory", "Nobody is logged in.");
    return user->sqlconnection();
}

} // namespace app
