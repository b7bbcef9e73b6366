#include "db/ConnectionFactory.h"

#include "db/Error.h"
#include "db/Secrets.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/odbc/OdbcConnection.h"

namespace db {

namespace {

ConnectionWrapper& wrapper()
{
    static ConnectionWrapper installed;
    return installed;
}

std::unique_ptr<Connection> connect(const std::string& server)
{
    constexpr std::string_view odbcPrefix = "odbc:";
    if (server.starts_with(odbcPrefix))
        return std::make_unique<OdbcConnection>(server.substr(odbcPrefix.size()));
    return std::make_unique<embedded::EmbeddedConnection>(server);
}

} // namespace

std::unique_ptr<Connection> openServer(const std::string& server)
{
    try {
        std::unique_ptr<Connection> connection = connect(server);
        return wrapper() ? wrapper()(std::move(connection)) : std::move(connection);
    } catch (const Error& e) {
        // A mistyped server text ("obdc:…;PWD=…") is taken for a folder and named in the message: the message goes
        // to an error box and a log, so a password in it is masked.
        throw Error(e.number(), e.source(), maskPasswords(e.description()), maskPasswords(e.serverMessage()));
    }
}

void setConnectionWrapper(ConnectionWrapper installed) { wrapper() = std::move(installed); }

} // namespace db
