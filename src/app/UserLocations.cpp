/*
 * Answers whether a user may act for a location by counting the tbInvUserLocation rows that pair
 * the two IDs.
 */
#include "app/UserLocations.h"

#include "app/SqlText.h"
#include "db/Connection.h"

#include <QString>

namespace app {

bool actsForLocation(db::Connection& connection, const std::string& userId, const std::string& locationId)
{
    // Only the location ID is trimmed; the user ID is matched exactly as it was passed in.
    const std::string location = QString::fromStdString(locationId).trimmed().toStdString();
    return connection
               .open("Select * from inventory..tbinvuserlocation where userid = '" + sqlText(userId)
                   + "' and Locationid = '" + sqlText(location) + "'")
               .recordCount()
        > 0;
}

} // namespace app
