/*
 * Logs an employee in. It checks the request's fields and fills in the machine's SQL Server login
 * when none was typed. It then opens the server with that login appended to the connection string
 * and checks the encrypted password in PASSWORD..tbPasswordMain and the department's access in
 * tbPasswordAccess. The checks refuse with a LoginRefused naming the field to fix. Helpers add and
 * strip the UID and PWD parts of odbc: connection strings.
 */
#include "app/Login.h"

#include "app/MachineConfig.h"
#include "app/SqlText.h"
#include "app/modEncryption.h"
#include "db/ConnectionString.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace app {

namespace {

bool connectionStringHas(const std::string& connectionString, const std::string& key)
{
    // The key is matched upper-cased, at the start or right after a ';', so "odbc:dsn=x;uid=u" has
    // UID. Callers pass the key in upper case.
    std::string upper = connectionString;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper.starts_with(key + "=") || upper.find(";" + key + "=") != std::string::npos;
}

// A database login value as the installed FreeTDS reads it from the connection string: a plain value runs to the
// next ';'; a braced one to the first "};" (or to the end of the text, brace included), with no "}}" escape; the
// string is read as Latin-1 whatever the client charset. So a value goes plain when it can, braced and followed by
// ';' when it must, and is refused when neither carries it unchanged.
std::string connectionValue(const std::string& value, const std::string& what)
{
    if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c > 0x7E; }))
        throw LoginRefused(what
                + " may hold only the letters, digits, blanks and signs of plain ASCII: the SQL Server driver would "
                  "change the others.",
            LoginField::DatabaseLogin);
    // "a;b" becomes "{a;b}" and " x" becomes "{ x}", while "ab" stays plain. A '}' is refused only
    // when braces are needed, as in "{a}".
    const bool braced = value.find(';') != std::string::npos || value.starts_with('{') || value.starts_with(' ')
        || value.ends_with(' ');
    if (!braced)
        return value;
    if (value.find('}') != std::string::npos)
        throw LoginRefused(what
                + " cannot hold '}' together with ';', a leading '{' or a leading or trailing blank: the SQL Server "
                  "driver would read it wrongly.",
            LoginField::DatabaseLogin);
    return "{" + value + "}";
}

std::string employeeName(const db::Recordset& employee)
{
    const std::string last = employee.field("LastName").toText();
    const std::string first = employee.field("FirstName").toText();
    // Both names give "Last, First"; when either one is empty, the other stands alone without the
    // comma.
    if (last.empty() || first.empty())
        return last + first;
    return last + ", " + first;
}

} // namespace

db::Parameter passwordParameter(const std::string& typed)
{
    // The typed password is encrypted with the password key before it is sent as a parameter, so
    // the query compares the stored column with the encrypted text.
    return {"Password", db::ParameterType::Text, 100,
        db::Value(modEncryption::EncryptDecrypt("E", modEncryption::kPasswordKey, typed))};
}

bool isSqlServer(const std::string& server) { return server.starts_with("odbc:"); }

std::string withSqlServerLogin(
    const std::string& server, const std::string& userID, const std::string& password, const std::string& origin)
{
    // Only odbc: strings get a login, and only when a user ID is known and the string carries no
    // UID already.
    if (!isSqlServer(server) || userID.empty() || connectionStringHas(server, "UID"))
        return server;
    std::string text = server;
    // A separator is added unless the string already ends in ';' or ':', so "odbc:DSN=x" becomes
    // "odbc:DSN=x;UID=u;PWD=p;".
    if (!text.ends_with(";") && !text.ends_with(":"))
        text += ';';
    text += "UID=" + connectionValue(userID, "The database user ID" + origin)
        + ";PWD=" + connectionValue(password, "The database password" + origin) + ";";
    return text;
}

std::string withoutPassword(const std::string& server)
{
    if (!isSqlServer(server))
        return server;
    std::string kept = "odbc:";
    for (std::size_t start = kept.size(); start < server.size();) {
        const std::size_t end = db::connectionPartEnd(server, start);
        const std::string part = server.substr(start, end - start);
        // Each part is kept unless its key, after leading blanks, is PWD. The ';' is put back
        // after each kept part except one that ends the string.
        const std::size_t key = part.find_first_not_of(' ');
        if (key == std::string::npos || !connectionStringHas(part.substr(key), "PWD"))
            kept += part + (end == server.size() ? "" : ";");
        start = end + 1;
    }
    return kept;
}

LoginSession logIn(const LoginRequest& request, const std::string& departmentCode, const ServerOpener& openServer)
{
    if (request.server.empty())
        throw LoginRefused("Choose a server.", LoginField::Server);
    if (request.employeeCode.empty())
        throw LoginRefused("Type your employee code.", LoginField::EmployeeCode);

    LoginSession session;
    session.userID = request.userID;
    session.serverPassword = request.serverPassword;
    std::string origin;
    // An empty user ID on SQL Server falls back to the machine's stored login, and a failure to
    // read it becomes a refusal on the database-login field. origin then names the config file in
    // any value refusal.
    if (isSqlServer(request.server) && session.userID.empty()) {
        SqlServerLogin machine;
        try {
            machine = readMachineSqlServerLogin();
        } catch (const std::runtime_error& e) {
            throw LoginRefused(e.what(), LoginField::DatabaseLogin);
        }
        session.userID = machine.userID.toStdString();
        session.serverPassword = machine.password.toStdString();
        origin = " in " + machineConfigPath().toStdString();
    }

    const db::Parameter password = passwordParameter(request.password);
    session.connection = openServer(withSqlServerLogin(request.server, session.userID, session.serverPassword, origin));
    // The employee code is checked first with the password and then with the department, so a
    // wrong password and missing access give different messages.
    const std::string code = sqlText(request.employeeCode);
    db::Recordset employee = session.connection->open(
        "SELECT EmployeeID, LastName, FirstName FROM PASSWORD..tbPasswordMain WHERE EmployeeID = '" + code
            + "' AND Password = ?",
        {password});
    if (employee.recordCount() == 0)
        throw LoginRefused("The employee code or the password is not correct.", LoginField::Password);
    const db::Recordset access
        = session.connection->open("SELECT EmployeeID FROM PASSWORD..tbPasswordAccess WHERE EmployeeID = '" + code
            + "' AND DeptCode = '" + sqlText(departmentCode) + "'");
    if (access.recordCount() == 0)
        throw LoginRefused("This employee may not use Inventory Request.", LoginField::EmployeeCode);

    employee.moveFirst();
    session.employeeCode = employee.field("EmployeeID").toText();
    session.employeeName = employeeName(employee);
    session.serverName = session.connection->serverName();
    return session;
}

} // namespace app
