#pragma once

#include "db/Connection.h"

namespace records {

/** The connection a record was given; fails with an error naming the record when it was given none. */
db::Connection& requireConnection(db::Connection* connection, const char* record);

} // namespace records
