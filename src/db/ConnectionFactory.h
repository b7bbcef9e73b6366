#pragma once

#include "db/Connection.h"

#include <memory>
#include <string>

namespace db {

/** Opens the server a text names: "odbc:CONNECTION-STRING" reaches SQL Server (or any ODBC source) through
 *  ODBC; anything else is the folder of an embedded server. Throws Error when it cannot be opened. */
std::unique_ptr<Connection> openServer(const std::string& server);

} // namespace db
