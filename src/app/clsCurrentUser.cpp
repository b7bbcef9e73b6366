/*
 * Runs the login and keeps the resulting session. ShowMain either tries a preset request once or
 * hands the login screen a callback to tryLogin, which the screen may call again and again. Every
 * attempt replaces the session, and a successful attempt also stores the server, without its
 * password, and the employee code for the next dialog.
 */
#include "app/clsCurrentUser.h"

#include "app/Login.h"
#include "app/SettingsStore.h"
#include "core/Convert.h"
#include "db/ConnectionFactory.h"
#include "db/Error.h"

#include <QtGlobal>
#include <stdexcept>

namespace Tavrin_User {

namespace {

const QString kSettingsApplication = QStringLiteral("Inventory Request");
const QString kLoginSection = QStringLiteral("Login");

} // namespace

// Real servers are opened through db::openServer unless setServerOpener replaces the opener.
clsCurrentUser::clsCurrentUser()
    : m_openServer([](const std::string& server) { return db::openServer(server); })
{
}

clsCurrentUser::~clsCurrentUser() = default;

db::Connection& clsCurrentUser::sqlconnection() const
{
    if (!m_session.connection)
        throw db::Error(0, "Tavrin_User.clsCurrentUser", "The user is not logged in.");
    return *m_session.connection;
}

void clsCurrentUser::setDialogDefaults(const QString& server, const QString& user)
{
    m_defaultServer = server;
    m_defaultUser = user;
}

QString clsCurrentUser::attemptLogin(const app::LoginRequest& request) { return tryLogin(request).message; }

app::LoginRefusal clsCurrentUser::tryLogin(const app::LoginRequest& request)
{
    try {
        // PasswordDeptCode is read at each attempt, so it must be set before ShowMain runs.
        m_session = app::logIn(request, PasswordDeptCode, m_openServer);
    } catch (const app::LoginRefused& refused) {
        // A refusal also drops any earlier session, so Connected is false after a failed retry,
        // even one that follows a success.
        m_session = {};
        return {QString::fromStdString(refused.what()), refused.field()};
    } catch (const std::exception& error) {
        // The server could not be opened or refused a statement.
        m_session = {};
        return {QString::fromStdString(error.what()), app::LoginField::Server};
    }
    try {
        // The server text is stored after withoutPassword, so a PWD typed in the dialog is not
        // written to the settings file.
        app::SaveSetting(kSettingsApplication, kLoginSection, QStringLiteral("Server"),
            QString::fromStdString(app::withoutPassword(request.server)));
        app::SaveSetting(
            kSettingsApplication, kLoginSection, QStringLiteral("User"), QString::fromStdString(request.employeeCode));
    } catch (const std::exception& error) {
        // Forgetting the last server costs the user some typing next time; it must not refuse the login.
        qWarning("%s", error.what());
    }
    return {};
}

void clsCurrentUser::ShowMain()
{
    // The dialog path below never sets m_lastError, so after the dialog it stays "" whatever the
    // attempts returned.
    m_lastError.clear();
    if (m_preset) {
        // The preset is tried exactly once; a refusal is kept for lastError and is not thrown.
        m_lastError = attemptLogin(*m_preset);
        return;
    }
    const QString server
        = app::GetSetting(kSettingsApplication, kLoginSection, QStringLiteral("Server"), m_defaultServer);
    const QString user = app::GetSetting(kSettingsApplication, kLoginSection, QStringLiteral("User"), m_defaultUser);
    if (!m_loginScreen)
        throw std::logic_error("The login component has no login screen.");
    // A dialog default server wins over the remembered one, while for the user the remembered code
    // wins: with defaults "srvA" and "01" and remembered "srvB" and "07", the dialog opens on srvA
    // and 07.
    m_loginScreen(m_defaultServer.isEmpty() ? server : m_defaultServer, user,
        [this](const app::LoginRequest& request) { return tryLogin(request); });
}

} // namespace Tavrin_User
