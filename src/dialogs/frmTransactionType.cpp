/*
 * Three buttons share cmdInvRequest_Click by index: 0 is RIS, 1 is consolidation and 2 is TOA. A
 * choice is written both to m_value and to IsTOA in the shared app state. The overridden reject
 * marks cancellation for the X button and for Escape.
 */
#include "dialogs/frmTransactionType.h"

#include "app/AppState.h"
#include "dialogs/ControlArray.h"
#include "ui_frmTransactionType.h"

#include <QPushButton>

frmTransactionType::frmTransactionType(bool consolidate, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmTransactionType>())
{
    m_ui->setupUi(this);
    dialogs::connectButtonArray(*this, "cmdInvRequest",
        {m_ui->cmdInvRequest_0_, m_ui->cmdInvRequest_1_, m_ui->cmdInvRequest_2_},
        &frmTransactionType::cmdInvRequest_Click);
    connect(m_ui->cmdX, &QPushButton::clicked, this, &frmTransactionType::reject);
    m_ui->cmdInvRequest_1_->setEnabled(consolidate);
}

frmTransactionType::~frmTransactionType() = default;

void frmTransactionType::cmdInvRequest_Click(int Index)
{
    // IsTOA is cleared first, so choosing RIS or consolidation undoes a TOA chosen before;
    // cancelling leaves it as it was.
    app::state().IsTOA = false;
    m_value = Index == 1;
    if (Index == 2)
        app::state().IsTOA = true;
    m_cancelled = false;
    accept();
}

void frmTransactionType::reject()
{
    m_cancelled = true;
    QDialog::reject();
}
