#pragma once

#include "app/AppState.h"

#include <QString>
#include <memory>
#include <string>

namespace testing_support {

/** Logs employee 0001 in with the password "demo" as start-up does (department code 4), the login component
 *  opening the server through the given opener. Returns "" on success, else why the login was refused. */
inline QString logIn(app::ServerOpener opener, const std::string& server = "fake")
{
    auto& user = app::state().CurrentUser;
    user = std::make_unique<Tavrin_User::clsCurrentUser>();
    user->PasswordDeptCode = "4";
    if (opener)
        user->setServerOpener(std::move(opener));
    return user->attemptLogin({server, "0001", "demo", "", ""});
}

/** The same on a server folder, opened as the program opens it. */
inline QString logInToServer(const std::string& server) { return logIn({}, server); }

/** The same on a connection made beforehand (a fake that answers the login, see FakeLogin.h). */
inline QString logInOn(std::unique_ptr<db::Connection> connection)
{
    auto holder = std::make_shared<std::unique_ptr<db::Connection>>(std::move(connection));
    return logIn([holder](const std::string&) { return std::move(*holder); });
}

} // namespace testing_support
