#include "request/Verification.h"

#include "app/AppValues.h"
#include "app/SqlText.h"
#include "request/Handler.h"
#include "request/RequestList.h"
#include "request/frmMain.h"
#include "ui/Prompter.h"
#include "ui_frmMain.h"

#include <QString>

using namespace modInventory;

namespace request {

namespace {

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

} // namespace

Verification::Verification(::frmMain& form)
    : m_form(form)
{
}

bool Verification::CheckAuthority(
    const std::string& userId, const std::string& locationId, const std::string& documentUserId)
{
    if (ClientName == "HUW") {
        if (documentUserId == userId)
            return true;
        ui::Prompter::instance().message(
            QStringLiteral("User not Authorized for this Transaction."), ui::Icon::Information);
        return false;
    }
    const db::Recordset assigned
        = CurrentConnection().open("Select * from inventory..tbinvuserlocation where userid = '" + app::sqlText(userId)
            + "' and Locationid = '" + app::sqlText(trimmed(locationId)) + "'");
    if (assigned.recordCount() > 0)
        return true;
    ui::Prompter::instance().message(QStringLiteral("User not Authorized for this Location."), ui::Icon::Information);
    return false;
}

void Verification::chkVerified_Click()
{
    guarded("chkVerified_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        const bool open = !c.chkVerified->isChecked();
        c.cmdEdit->setEnabled(open);
        c.cmdDeleteReq->setEnabled(open);
        c.grdRequestList->setEnabled(open);
        m_form.requestList().loadList();
    });
}

} // namespace request
