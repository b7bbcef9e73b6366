#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class frmDeletePassword;
}

/** The supervisor confirmation: a supervisor types an employee ID and password before a request is verified.
 *  Only an employee allowed to verify confirms; a wrong password, or an employee who may not verify, keeps the
 *  dialog open; Exit or Escape leaves with no confirmation. */
class frmDeletePassword : public QDialog {
    Q_OBJECT

public:
    explicit frmDeletePassword(QWidget* parent = nullptr);
    ~frmDeletePassword() override;

    /** True when a supervisor was confirmed since the dialog was last shown. */
    bool OKCharge() const { return m_okCharge; }
    /** The confirmed supervisor's employee ID; "" without a confirmation. */
    const std::string& VerifyID() const { return m_verifyID; }

    /** Whether the employee's stored password is this typed password (compared in its scrambled form). Database
     *  errors pass to the caller. */
    static bool CheckPassword(const std::string& employeeId, const std::string& password);
    /** Whether the employee's user settings allow verifying requests (isVerifyInventoryRequest). */
    static bool MayVerify(const std::string& employeeId);

    void cmdEnter_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmDeletePassword> m_ui;
    bool m_okCharge = false;
    std::string m_verifyID;
};
