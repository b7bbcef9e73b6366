/*
 * Turns a record's connection pointer into a reference, throwing a db::Error numbered 0 that names
 * the record when the pointer is null.
 */
#include "records/ActiveConnection.h"

#include "db/Error.h"

#include <string>

namespace records {

db::Connection& requireConnection(db::Connection* connection, const char* record)
{
    if (!connection)
        throw db::Error(0, record, std::string(record) + " has no ActiveConnection");
    return *connection;
}

} // namespace records
