/*
 * Confirms a supervisor before a request is verified: the typed ID and password must match a
 * stored password, and that employee's settings must allow verifying. Only then are OKCharge and
 * VerifyID set and the dialog accepted. A wrong password, a non-verifier or a database error shows
 * a message and leaves the dialog open for another try. Each time the dialog is shown, any earlier
 * confirmation is cleared.
 */
#include "dialogs/frmDeletePassword.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/Login.h"
#include "app/SqlText.h"
#include "core/Convert.h"
#include "ui/Prompter.h"
#include "ui_frmDeletePassword.h"

frmDeletePassword::frmDeletePassword(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmDeletePassword>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdEnter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);
    connect(m_ui->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // Return in the ID box moves to the password; Return in the password box submits, like Enter.
    connect(m_ui->txtUserID, &QLineEdit::returnPressed, m_ui->txtPassword, [this] { m_ui->txtPassword->setFocus(); });
    connect(m_ui->txtPassword, &QLineEdit::returnPressed, this, &frmDeletePassword::cmdEnter_Click);
}

frmDeletePassword::~frmDeletePassword() = default;

void frmDeletePassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Clearing the result on each showing stops a reused dialog from reporting the previous
    // supervisor.
    m_okCharge = false;
    m_verifyID.clear();
    m_ui->txtUserID->setFocus();
}

bool frmDeletePassword::CheckPassword(const std::string& employeeId, const std::string& password)
{
    db::Parameter scrambled;
    try {
        // The password is compared in its scrambled form as a bound parameter, so the stored
        // scrambled value is matched directly.
        scrambled = app::passwordParameter(password);
    } catch (const core::ConversionError&) {
        // A password that cannot be scrambled cannot match any stored one, so this counts as a
        // wrong password, not as an error.
        return false; // a character no stored password can hold
    }
    const db::Recordset found
        = app::InvConnection().open("SELECT EmployeeId, Password FROM PASSWORD..tbPasswordMain WHERE  EmployeeID = '"
                + app::sqlText(employeeId) + "' AND Password = ?",
            {scrambled});
    return found.recordCount() > 0;
}

bool frmDeletePassword::MayVerify(const std::string& employeeId)
{
    db::Recordset settings
        = app::InvConnection().open("SELECT isVerifyInventoryRequest FROM INVENTORY..tbInvUserSettings WHERE UserID = '"
            + app::sqlText(employeeId) + "'");
    // An employee with no settings row may not verify, and a null flag counts as false.
    if (settings.recordCount() == 0)
        return false;
    settings.moveFirst();
    return db::NzValue(settings.field("isVerifyInventoryRequest"), false).toBool();
}

void frmDeletePassword::cmdEnter_Click()
{
    // The ID and password are both trimmed, so surrounding blanks typed by the user do not cause a
    // mismatch.
    const std::string userId = m_ui->txtUserID->text().trimmed().toStdString();
    bool confirmed = false;
    bool mayVerify = false;
    try {
        confirmed = CheckPassword(userId, m_ui->txtPassword->text().trimmed().toStdString());
        // The verify right is only looked up after the password matched, so a wrong password never
        // queries the settings.
        mayVerify = confirmed && MayVerify(userId);
    } catch (const std::exception& error) {
        // The caller's verification waits on this dialog: say what failed and let the user try again or leave.
        ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Exclamation);
        return;
    }
    if (!confirmed) {
        ui::Prompter::instance().message(QStringLiteral("Invalid Password."), ui::Icon::Critical);
        m_ui->txtPassword->setFocus();
        // The password is selected so the next attempt replaces it rather than adding to it.
        m_ui->txtPassword->selectAll();
        return;
    }
    // A password proves who typed it, not that they may verify: only a verifier confirms.
    if (!mayVerify) {
        ui::Prompter::instance().message(
            QStringLiteral("Employee %1 may not verify requests.").arg(QString::fromStdString(userId)),
            ui::Icon::Critical);
        m_ui->txtUserID->setFocus();
        // Here the ID is wrong rather than the password, so the ID is selected for retyping.
        m_ui->txtUserID->selectAll();
        return;
    }
    m_okCharge = true;
    m_verifyID = userId;
    accept();
}
