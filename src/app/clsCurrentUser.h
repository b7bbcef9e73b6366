#pragma once

#include "app/Login.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace Tavrin_User {

/** The login component: conducts the login and then holds the connection and the identity of the user for the
 *  program's whole life. */
class clsCurrentUser {
public:
    clsCurrentUser();
    ~clsCurrentUser();
    clsCurrentUser(const clsCurrentUser&) = delete;
    clsCurrentUser& operator=(const clsCurrentUser&) = delete;

    /** The suite's department code of the program; only employees with access to it may log in. */
    std::string PasswordDeptCode;

    /** Conducts the login: with a preset login (the command line) at once, else through the login screen, which
     *  the user may leave with Cancel. Afterwards Connected tells whether it succeeded. Throws std::logic_error
     *  when it needs the screen and none was set. */
    void ShowMain();

    /** True only after a successful login with an open connection. */
    bool Connected() const { return m_session.connection != nullptr; }
    /** The open connection, the same object on every read. Throws db::Error when not connected. */
    db::Connection& sqlconnection() const;

    const std::string& Employeecode() const { return m_session.employeeCode; }
    const std::string& Employeename() const { return m_session.employeeName; }
    const std::string& ServerName() const { return m_session.serverName; }
    const std::string& UserID() const { return m_session.userID; }
    const std::string& ServerPassword() const { return m_session.serverPassword; }

    /** Logs in without the dialog when ShowMain is called (automation: --server, --user, --password). */
    void setPresetLogin(const app::LoginRequest& request) { m_preset = request; }
    /** The server and user the dialog starts with when the settings store remembers none. */
    void setDialogDefaults(const QString& server, const QString& user);
    /** The dialog ShowMain asks for the login when there is no preset login (the screens set frmLogin's). */
    void setLoginScreen(app::LoginScreen screen) { m_loginScreen = std::move(screen); }
    /** Replaces how servers are opened (tests answer with a scripted connection). */
    void setServerOpener(app::ServerOpener opener) { m_openServer = std::move(opener); }
    /** Why the last login failed; "" after a success or a cancelled dialog. */
    const QString& lastError() const { return m_lastError; }

    /** One login attempt: "" on success, else the reason it was refused. The last server and user are then
     *  remembered in the settings store. */
    QString attemptLogin(const app::LoginRequest& request);
    /** The same, with the field the refusal is about (the server when it cannot be opened). */
    app::LoginRefusal tryLogin(const app::LoginRequest& request);

private:
    app::LoginSession m_session;
    std::optional<app::LoginRequest> m_preset;
    app::ServerOpener m_openServer;
    app::LoginScreen m_loginScreen;
    QString m_defaultServer;
    QString m_defaultUser;
    QString m_lastError;
};

} // namespace Tavrin_User
