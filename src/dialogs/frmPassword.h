#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class frmPassword;
}

/** Asks for a password, masked as it is typed. Enter closes the dialog with the typed text as its password;
 *  closing it any other way leaves the password "". */
class frmPassword : public QDialog {
    Q_OBJECT

public:
    explicit frmPassword(QWidget* parent = nullptr);
    ~frmPassword() override;

    /** The text typed before Enter. */
    const QString& Password() const { return m_password; }

private:
    void txtPassword_KeyPress();

    std::unique_ptr<Ui::frmPassword> m_ui;
    QString m_password;
};
