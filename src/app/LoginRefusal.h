#pragma once

#include <QString>

namespace app {

/** The field of the login that a refusal is about; the dialog puts the focus there. */
enum class LoginField { Server, EmployeeCode, Password, DatabaseLogin };

/** Why a login attempt failed (an empty message when it did not) and which field it names. */
struct LoginRefusal {
    QString message;
    LoginField field = LoginField::Password;
};

} // namespace app
