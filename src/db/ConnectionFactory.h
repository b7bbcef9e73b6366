#pragma once

#include "db/Connection.h"

#include <functional>
#include <memory>
#include <string>

namespace db {

/** Opens the server a text names: "odbc:CONNECTION-STRING" reaches SQL Server (or any ODBC source) through
 *  ODBC; anything else is the folder of an embedded server. Throws Error when it cannot be opened. */
std::unique_ptr<Connection> openServer(const std::string& server);

/** What openServer hands each connection it opened to before returning it; tests wrap the connection in one that
 *  fails a chosen statement. An empty wrapper (the default) returns the connection as it is. */
using ConnectionWrapper = std::function<std::unique_ptr<Connection>(std::unique_ptr<Connection>)>;
void setConnectionWrapper(ConnectionWrapper wrapper);

} // namespace db
