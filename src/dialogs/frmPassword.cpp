/*
 * Enter in the password box is the only path that accepts: it copies the typed text into
 * m_password before accept() closes the dialog.
 */
#include "dialogs/frmPassword.h"

#include "ui_frmPassword.h"

frmPassword::frmPassword(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmPassword>())
{
    m_ui->setupUi(this);
    connect(m_ui->txtPassword, &QLineEdit::returnPressed, this, &frmPassword::txtPassword_KeyPress);
}

frmPassword::~frmPassword() = default;

void frmPassword::txtPassword_KeyPress()
{
    m_password = m_ui->txtPassword->text();
    accept();
}
