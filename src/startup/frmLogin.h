#pragma once

#include "app/LoginRefusal.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace app {
struct LoginRequest; // declared, not included: moc cannot read the access layer's headers
}

namespace startup {

/** Shows frmLogin modally through the modal runner, starting with the server and employee code, until the user
 *  logs in or cancels: the login screen of the login component (clsCurrentUser::setLoginScreen). */
void showLogin(const QString& server, const QString& employeeCode,
    const std::function<app::LoginRefusal(const app::LoginRequest&)>& attempt);

} // namespace startup

namespace Ui {
class frmLogin;
}

class QKeyEvent;

/** The login dialog: server, employee code and password, and for SQL Server the database login. Enter moves from
 *  field to field and, in the last one, presses OK. OK tries the login and stays open with a message when it is
 *  refused; Cancel leaves without logging in. */
class frmLogin : public QDialog {
    Q_OBJECT

public:
    /** The attempt gives an empty message when the login succeeded, else the reason and the field it names. */
    using Attempt = std::function<app::LoginRefusal(const app::LoginRequest&)>;

    explicit frmLogin(Attempt attempt, QWidget* parent = nullptr);
    ~frmLogin() override;

    /** Fills the server and the employee code and puts the focus where typing starts. */
    void setStartValues(const QString& server, const QString& employeeCode);

    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void txtServer_Change();

    std::unique_ptr<Ui::frmLogin> m_ui;
    Attempt m_attempt;
};
