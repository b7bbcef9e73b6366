#pragma once

#include "app/LoginRefusal.h"
#include "db/Connection.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace app {

/** What the user gives to log in. */
struct LoginRequest {
    std::string server; ///< an embedded server folder, or "odbc:CONNECTION-STRING" for SQL Server
    std::string employeeCode; ///< PASSWORD..tbPasswordMain.EmployeeID
    std::string password; ///< as typed; it is checked in its scrambled form
    std::string userID; ///< SQL Server login; empty takes the machine's configuration
    std::string serverPassword; ///< its password
};

/** A successful login: the open connection and who is logged in. */
struct LoginSession {
    std::unique_ptr<db::Connection> connection;
    std::string employeeCode;
    std::string employeeName;
    std::string serverName;
    std::string userID;
    std::string serverPassword;
};

/** The user could not be logged in: wrong password, unknown employee, no access to the program. */
class LoginRefused : public std::runtime_error {
public:
    LoginRefused(const std::string& message, LoginField field)
        : std::runtime_error(message)
        , m_field(field)
    {
    }
    LoginField field() const { return m_field; }

private:
    LoginField m_field;
};

using ServerOpener = std::function<std::unique_ptr<db::Connection>(const std::string& server)>;

/** One login attempt: an empty message when it succeeded, else why it was refused and the field that names. */
using LoginAttempt = std::function<LoginRefusal(const LoginRequest&)>;

/** The login dialog as the login component asks it: it starts with the server and employee code, runs the attempt
 *  for each try and returns once the user logged in or cancelled. */
using LoginScreen = std::function<void(const QString& server, const QString& employeeCode, const LoginAttempt&)>;

/** Whether a server text names a SQL Server (reached through ODBC) rather than an embedded server folder. */
bool isSqlServer(const std::string& server);

/** The server text with the SQL Server login added to its connection string (UID, PWD) when it names none, each
 *  value as the driver reads it back unchanged. Throws LoginRefused, naming the value and its origin (" in FILE",
 *  or nothing for the dialog), for a value the driver cannot carry unchanged. */
std::string withSqlServerLogin(
    const std::string& server, const std::string& userID, const std::string& password, const std::string& origin = {});

/** The server text as it may be remembered: an ODBC connection string without its password (PWD). */
std::string withoutPassword(const std::string& server);

/** A typed password, scrambled, as the `?` parameter of the statement that checks it: it never stands in a
 *  statement text, which traces and error messages show. Throws core::ConversionError for a character the
 *  scrambling cannot take. */
db::Parameter passwordParameter(const std::string& typed);

/** Opens the server and checks the employee's password and access to the program of the department code.
 *  Throws LoginRefused when the user may not log in, db::Error when the server cannot be reached or refuses a
 *  statement, core::ConversionError for a password the scrambling cannot take. */
LoginSession logIn(const LoginRequest& request, const std::string& departmentCode, const ServerOpener& openServer);

} // namespace app
