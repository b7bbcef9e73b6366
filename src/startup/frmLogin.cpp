/*
 * Collects server, employee code, password and, for SQL Server, a database login, then hands them
 * to an attempt function that the caller supplies. The server text decides whether the
 * database-login frame shows, and that in turn decides which field is last for Enter. A refusal
 * keeps the dialog open and focuses the field it names. showLogin runs the dialog modally.
 */
#include "startup/frmLogin.h"

#include "app/Login.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"
#include "ui_frmLogin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

frmLogin::frmLogin(Attempt attempt, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmLogin>())
    , m_attempt(std::move(attempt))
{
    m_ui->setupUi(this);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->txtServer, &QLineEdit::textChanged, this, &frmLogin::txtServer_Change);
    // Called directly so the frame matches the server text the form starts with.
    txtServer_Change();
}

frmLogin::~frmLogin() = default;

void frmLogin::setStartValues(const QString& server, const QString& employeeCode)
{
    m_ui->txtServer->setText(server);
    m_ui->txtEmployeeCode->setText(employeeCode);
    // The focus goes to the first empty field, server before employee code; when both are filled
    // it goes to the password.
    if (server.isEmpty())
        m_ui->txtServer->setFocus();
    else if (employeeCode.isEmpty())
        m_ui->txtEmployeeCode->setFocus();
    else
        m_ui->txtPassword->setFocus();
}

// As on the main screen, Enter in a field moves on to the next one; only the last field's Enter logs in.
void frmLogin::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QWidget* last = m_ui->frameSqlServer->isVisible() ? m_ui->txtServerPassword : m_ui->txtPassword;
    // Only line edits move on; Enter anywhere else, or in the last field, goes to the dialog's own
    // key handling.
    if (enter && qobject_cast<QLineEdit*>(focusWidget()) && focusWidget() != last) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmLogin::txtServer_Change()
{
    // The database login matters for SQL Server only; an embedded server needs none.
    m_ui->frameSqlServer->setVisible(app::isSqlServer(m_ui->txtServer->text().trimmed().toStdString()));
}

void frmLogin::cmdOK_Click()
{
    app::LoginRequest request;
    request.server = m_ui->txtServer->text().trimmed().toStdString();
    request.employeeCode = m_ui->txtEmployeeCode->text().trimmed().toStdString();
    request.password = m_ui->txtPassword->text().toStdString();
    // The database login is read only for SQL Server, so values left in the hidden fields never
    // reach the attempt.
    if (app::isSqlServer(request.server)) {
        request.userID = m_ui->txtUserID->text().trimmed().toStdString();
        request.serverPassword = m_ui->txtServerPassword->text().toStdString();
    }
    const app::LoginRefusal refused = m_attempt(request);
    if (refused.message.isEmpty()) {
        accept();
        return;
    }
    ui::Prompter::instance().message(refused.message, ui::Icon::Exclamation);
    // The password is cleared after every refusal, whichever field the refusal names.
    m_ui->txtPassword->clear();
    // The field the message names takes the focus, ready for the correction.
    QLineEdit* named = m_ui->txtPassword;
    if (refused.field == app::LoginField::Server)
        named = m_ui->txtServer;
    else if (refused.field == app::LoginField::EmployeeCode)
        named = m_ui->txtEmployeeCode;
    else if (refused.field == app::LoginField::DatabaseLogin && m_ui->frameSqlServer->isVisible())
        named = m_ui->txtUserID;
    named->setFocus();
    named->selectAll();
}

namespace startup {

void showLogin(const QString& server, const QString& employeeCode,
    const std::function<app::LoginRefusal(const app::LoginRequest&)>& attempt)
{
    frmLogin dialog(attempt);
    dialog.setStartValues(server, employeeCode);
    ui::ModalRunner::instance().run(dialog);
}

} // namespace startup
