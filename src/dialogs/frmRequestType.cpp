/*
 * Both buttons share cmdInvRequest_Click through connectButtonArray, which passes each button's
 * index: index 0 sets Value true and index 1 sets it false. reject is overridden so that the X
 * button and Escape both mark the dialog cancelled.
 */
#include "dialogs/frmRequestType.h"

#include "dialogs/ControlArray.h"
#include "ui_frmRequestType.h"

#include <QPushButton>

frmRequestType::frmRequestType(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmRequestType>())
{
    m_ui->setupUi(this);
    dialogs::connectButtonArray(
        *this, "cmdInvRequest", {m_ui->cmdInvRequest_0_, m_ui->cmdInvRequest_1_}, &frmRequestType::cmdInvRequest_Click);
    connect(m_ui->cmdX, &QPushButton::clicked, this, &frmRequestType::reject);
}

frmRequestType::~frmRequestType() = default;

void frmRequestType::cmdInvRequest_Click(int Index)
{
    m_value = Index == 0;
    m_cancelled = false;
    accept();
}

void frmRequestType::reject()
{
    m_cancelled = true;
    QDialog::reject();
}
