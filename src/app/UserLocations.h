#pragma once

#include <string>

namespace db {
class Connection;
}

namespace app {

/** True when the user acts for the location (its ID trimmed): tbInvUserLocation pairs them. Every write of the
 *  workflow asks it, in its own transaction, of the unit it writes for. */
bool actsForLocation(db::Connection& connection, const std::string& userId, const std::string& locationId);

} // namespace app
