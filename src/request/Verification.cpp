#include "request/Verification.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "app/UserLocations.h"
#include "dialogs/frmDeletePassword.h"
#include "request/Controls.h"
#include "request/DetailLines.h"
#include "request/Handler.h"
#include "request/ItemEntry.h"
#include "request/RequestList.h"
#include "request/RequestOrders.h"
#include "request/RequestPrinting.h"
#include "request/Saving.h"
#include "request/document/StoredRows.h"
#include "request/frmMain.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"
#include "ui_frmMain.h"

#include <QRadioButton>
#include <QString>
#include <optional>
#include <vector>

namespace request {

namespace {

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// Who may act on a document: at HUW only the user who saved it, elsewhere a user who acts for its unit. The message
// when the user may not.
std::optional<QString> authorityRefusal(
    const std::string& userId, const std::string& locationId, const std::string& documentUserId)
{
    if (app::state().ClientName == "HUW")
        return documentUserId == userId ? std::nullopt
                                        : std::optional(QStringLiteral("User not Authorized for this Transaction."));
    if (app::actsForLocation(app::InvConnection(), userId, locationId))
        return std::nullopt;
    return QStringLiteral("User not Authorized for this Location.");
}

// The same of every row stored under the document, read inside the deletion's transaction.
std::optional<QString> storedAuthorityRefusal(const document::StoredRows& stored)
{
    for (const auto& [unit, author] : stored.owners)
        if (auto refusal = authorityRefusal(app::state().CurrentUser->Employeecode(), unit, author))
            return refusal;
    return std::nullopt;
}

} // namespace

Verification::Verification(::frmMain& form)
    : m_form(form)
{
}

bool Verification::CheckAuthority(
    const std::string& userId, const std::string& locationId, const std::string& documentUserId)
{
    const auto refusal = authorityRefusal(userId, locationId, documentUserId);
    if (refusal)
        ui::Prompter::instance().message(*refusal, ui::Icon::Information);
    return !refusal;
}

bool Verification::isPostedRO(const std::string& documentNumber)
{
    return app::InvConnection()
               .open("select * from inventory..tbinvRequestOrder where documentnumber = '"
                   + app::sqlText(documentNumber) + "' and isPosted = 1 ")
               .recordCount()
        > 0;
}

void Verification::chkVerified_Click()
{
    guarded("chkVerified_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        const bool open = !c.chkVerified->isChecked();
        c.cmdEdit->setEnabled(open);
        c.cmdDeleteReq->setEnabled(open);
        // The verified list stays enabled, so that it scrolls and a row can be chosen for printing; its
        // double-click opens nothing.
        m_form.requestList().loadList();
    });
}

// The supervisor confirms once the save's checks have passed and before its transaction opens, so no dialog waits
// while it is open; a declined confirmation still saves the request, unverified.
void Verification::cmdVerify_Click()
{
    guarded("cmdVerify_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        if (!m_form.itemEntry().offerPendingLine() || m_form.detailLines().isGridEmpty()
            || !m_form.detailLines().checkQty())
            return;
        if (c.txtRemarks->text().trimmed().isEmpty()) {
            ui::Prompter::instance().message(
                QStringLiteral("Purpose / Justification required."), ui::Icon::Information);
            c.txtRemarks->setFocus();
            return;
        }
        const auto confirmation = [this] {
            document::Verification verification{.onSave = true, .supervisorId = {}};
            if (app::state().ClientName != "TZRA") {
                frmDeletePassword supervisor(&m_form);
                ui::ModalRunner::instance().run(supervisor);
                if (supervisor.OKCharge())
                    verification.supervisorId = supervisor.VerifyID();
            }
            return verification;
        };
        if (!m_form.saving().saveData(confirmation))
            return;
        m_form.printing().cmdView_Click();
        m_form.requestList().loadList();
        m_form.requestList().selectDocument(c.txtDocNum->text().trimmed().toStdString());
        c.SSTab->setCurrentIndex(0);
        if (app::state().ClientName == "Q7XB")
            m_form.requestOrders().putAway();
    });
}

void Verification::cmdVerified_Click()
{
    guarded("cmdVerified_Click", [&] {
        frmDeletePassword supervisor(&m_form);
        ui::ModalRunner::instance().run(supervisor);
        if (supervisor.OKCharge())
            m_form.saving().cmdSave_Click();
    });
}

// The justification is asked before anything is marked, so that the request and its request order are marked
// together, in one transaction. The list the document is chosen in decides the table that is marked.
void Verification::cmdDeleteReq_Click()
{
    guarded("cmdDeleteReq_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        c.txtSearch->clear();
        const ListedDocument listed = m_form.requestList().selectedDocument();
        if (trimmed(listed.documentNumber).empty())
            return; // the list is empty
        ui::Prompter& prompter = ui::Prompter::instance();
        const bool withRequestOrder = app::state().ClientName == "Q7XB";
        // Whichever family of statuses the options show, a posted request order stays.
        if ((withRequestOrder || element<QRadioButton>(m_form, "optRequestOrder", 1).isChecked())
            && isPostedRO(listed.documentNumber)) {
            prompter.message(QStringLiteral("Transaction already posted. Deletion is prohibited."), ui::Icon::Critical);
            return;
        }
        if (element<QRadioButton>(m_form, "optOptions", 6).isChecked() || c.chkVerified->isChecked()) {
            prompter.message(QStringLiteral("Transaction already processed or verified. Deletion is prohibited."),
                ui::Icon::Critical);
            return;
        }
        if (!CheckAuthority(app::state().CurrentUser->Employeecode(), listed.targetLocationId, listed.userId))
            return;
        if (prompter.message(
                QStringLiteral("Are you sure you want to delete this record?"), ui::Icon::Question, ui::Buttons::YesNo)
            != ui::Answer::Yes)
            return;
        std::optional<std::string> reason;
        if (withRequestOrder && !(reason = askJustification()))
            return; // cancelled: the request stays as it is
        if (const auto refusal = markDeleted(listed.documentNumber, reason.value_or(std::string())))
            prompter.message(refusal->text, refusal->icon);
        const int row = c.grdRequestList->Row();
        m_form.requestList().loadList();
        m_form.requestList().selectDocument(listed.documentNumber, row);
    });
}

// Marks the document deleted, and at Q7XB its request order, unless what is stored is no longer pending, unverified
// and unposted, or no longer the user's to act on: the list and the authority check may be older than the rows and
// the rights. The box that says why nothing was marked, when nothing was.
std::optional<Verification::Refusal> Verification::markDeleted(
    const std::string& documentNumber, const std::string& reason)
{
    const bool consolidation = element<QRadioButton>(m_form, "optOptions", 4).isChecked();
    const bool withRequestOrder = app::state().ClientName == "Q7XB";
    const std::string user = app::sqlText(app::state().CurrentUser->Employeecode());
    const std::string document = app::sqlText(documentNumber);
    db::Connection& connection = app::InvConnection();
    db::Transaction deletion(connection);
    std::vector<document::StoredRows> stored{document::readStoredRows(connection, consolidation, documentNumber)};
    if (withRequestOrder)
        stored.push_back(document::readStoredRequestOrder(connection, documentNumber));
    for (const document::StoredRows& rows : stored) {
        if (!rows.editable)
            return Refusal{QStringLiteral("Transaction already processed or verified. Deletion is prohibited."),
                ui::Icon::Critical};
        if (auto refusal = storedAuthorityRefusal(rows))
            return Refusal{*refusal, ui::Icon::Information};
    }
    connection.execute(std::string("UPDATE INVENTORY..") + document::requestTable(consolidation)
        + " SET Status = 'D', ProcessDate = GETDATE(), ProcessBy = '" + user + "' WHERE DocumentNumber = '" + document
        + "'");
    if (withRequestOrder)
        connection.execute(
            "UPDATE INVENTORY..tbInvRequestOrder SET Status = 'D', ProcessDate = GETDATE(), ProcessBy = '" + user
            + "', Reason = '" + app::sqlText(reason) + "' WHERE DocumentNumber = '" + document + "'");
    deletion.commit();
    return std::nullopt;
}

// Asked until it holds more than blanks and apostrophes, which are dropped, and fits the Reason column; a text too
// long is offered again to be shortened. Nothing when the user cancels.
std::optional<std::string> Verification::askJustification()
{
    constexpr qsizetype kReasonLength = 255;
    ui::Prompter& prompter = ui::Prompter::instance();
    QString offered;
    for (;;) {
        std::optional<QString> typed
            = prompter.input(QStringLiteral("Enter justification for deleting."), QStringLiteral("Remarks"), offered);
        if (!typed)
            return std::nullopt;
        const QString justification = typed->remove(u'\'').trimmed();
        if (justification.size() > kReasonLength) {
            prompter.message(QStringLiteral("The justification may hold at most %1 characters.").arg(kReasonLength),
                ui::Icon::Information);
            offered = justification;
        } else if (!justification.isEmpty()) {
            return justification.toStdString();
        }
    }
}

} // namespace request
