#include "db/ConnectionFactory.h"

#include "db/embedded/EmbeddedConnection.h"
#include "db/odbc/OdbcConnection.h"

namespace db {

std::unique_ptr<Connection> openServer(const std::string& server)
{
    constexpr std::string_view odbcPrefix = "odbc:";
    if (server.starts_with(odbcPrefix))
        return std::make_unique<OdbcConnection>(server.substr(odbcPrefix.size()));
    return std::make_unique<embedded::EmbeddedConnection>(server);
}

} // namespace db
