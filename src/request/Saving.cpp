/*
 * Saves the request shown on the main screen. cmdSave checks the screen in a fixed order and calls
 * saveData. saveData refuses a read-only document, validates the location, the requesting unit and
 * the purpose text, and optionally asks verify. It then hands documentOnScreen's snapshot to
 * saveRequest. After the commit it writes the stored rows and numbers back into the form's state
 * and fields, which the next documentOnScreen sends again. It then runs the request-order dialogs
 * and reports whether the request was verified.
 */
#include "request/Saving.h"

#include "app/AppState.h"
#include "db/SupportLog.h"
#include "dialogs/frmOFSupplier.h"
#include "dialogs/frmRemarks.h"
#include "request/DetailLines.h"
#include "request/Handler.h"
#include "request/ItemEntry.h"
#include "request/LocationHandlers.h"
#include "request/RequestList.h"
#include "request/RequestOrders.h"
#include "request/document/Numbering.h"
#include "request/document/StoredText.h"
#include "request/frmMain.h"
#include "ui/BusyPointer.h"
#include "ui/Prompter.h"
#include "ui/Tag.h"
#include "ui_frmMain.h"

#include <source_location>

namespace request {

namespace {

std::string text(const QString& value) { return value.toStdString(); }
std::string trimmedText(const QString& value) { return value.trimmed().toStdString(); }

void inform(const QString& message, ui::Icon icon = ui::Icon::Information)
{
    ui::Prompter::instance().message(message, icon, ui::Buttons::Ok, ui::kApplicationTitle);
}

// A save refused is told, and recorded in the support log for whoever the user calls.
void refuse(const QString& message, ui::Icon icon, std::source_location where = std::source_location::current())
{
    // The source_location default captures the caller's line, so the log names the line in
    // saveData that refused, not a line inside refuse.
    db::logFailure("frmMain.saveData", static_cast<int>(where.line()), message.toStdString());
    inform(message, icon);
}

} // namespace

Saving::Saving(::frmMain& form)
    : m_form(form)
{
}

void Saving::cmdSave_Click()
{
    guarded("cmdSave_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        // A false answer from offerPendingLine stops the save before any check runs.
        if (!m_form.itemEntry().offerPendingLine())
            return;
        if (c.cboTargetLocation->currentText().trimmed().isEmpty()) {
            inform(QStringLiteral("Source location required."));
            c.cboTargetLocation->setFocus();
            return;
        }
        if (c.txtDocNum->text().trimmed().isEmpty()) {
            inform(QStringLiteral("Document number required."));
            c.txtDocNum->setFocus();
            return;
        }
        if (m_form.detailLines().isGridEmpty() || !m_form.detailLines().checkQty())
            return;
        if (c.txtRemarks->text().trimmed().isEmpty()) {
            inform(QStringLiteral("Purpose/Justification required."));
            c.txtRemarks->setFocus();
            return;
        }
        // The free-number check only runs while the number can be typed. A read-only number was
        // given by an earlier save.
        if (!c.txtDocNum->isReadOnly()
            && document::verifyDocumentNumber(app::InvConnection(), trimmedText(c.txtDocNum->text()))) {
            inform(QStringLiteral("Document Number already exists."), ui::Icon::Critical);
            c.txtDocNum->setFocus();
            return;
        }
        if (!saveData())
            return;
        // The list reloads first so the saved number is a row there before selectDocument looks
        // for it.
        m_form.requestList().loadList();
        m_form.requestList().selectDocument(c.txtDocNum->text().trimmed().toStdString());
        c.SSTab->setCurrentIndex(0);
        if (app::state().ClientName == "Q7XB")
            m_form.requestOrders().putAway();
    });
}

bool Saving::saveData(const std::function<document::Verification()>& verify)
{
    Ui::frmMain& c = m_form.controls();
    // However a save is reached, a document that is only shown is not saved.
    if (m_form.state().ReadOnly) {
        refuse(QStringLiteral("Request %1 is only shown here: a request that is looked at, verified, processed or "
                              "deleted cannot be saved.")
                   .arg(c.txtDocNum->text().trimmed()),
            ui::Icon::Critical);
        return false;
    }
    // The pointer is held in an optional so it can be dropped before each message box or dialog
    // and restored after the verify dialog.
    std::optional<ui::BusyPointer> busy(std::in_place);
    bool refused = false;
    m_form.locations().cboLocation_Validate(refused);
    if (refused)
        return false;
    const document::RequestDocument document = documentOnScreen();
    if (QString::fromStdString(document.targetLocationId).trimmed().isEmpty()) {
        busy.reset();
        refuse(QStringLiteral("Requesting Unit is required."), ui::Icon::None);
        (m_form.state().RequestMode ? c.cboTargetLocation : c.cboLocation)->setFocus();
        return false;
    }
    // The server would refuse a text too long for its column, or store another character for one outside the code
    // page: the user is told which and may mend it.
    if (const auto problem = document::unstorableText(document.remarks, 255, "purpose/justification")) {
        busy.reset();
        refuse(QString::fromStdString(*problem), ui::Icon::Exclamation);
        c.txtRemarks->setFocus();
        return false;
    }
    document::Verification verification;
    // A plain save passes no verify, so a default Verification goes to the store. The confirmation
    // dialog runs without the busy pointer.
    if (verify) {
        busy.reset();
        verification = verify();
        busy.emplace();
    }
    document::SavedDocument saved;
    try {
        // Only SaveRefused becomes a message here. Any other exception leaves saveData and reaches
        // the caller, for example cmdSave's guarded handler.
        saved = document::saveRequest(document, verification);
    } catch (const document::SaveRefused& refusal) {
        busy.reset();
        refuse(QString::fromUtf8(refusal.what()), ui::Icon::Critical);
        return false;
    }
    busy.reset();
    // The document on screen is now the one stored: saved again, it is checked against what this save left.
    m_form.state().OpenedRows = saved.storedRows;
    m_form.state().OpenedRequestOrderRows = saved.storedRequestOrderRows;
    c.txtDocNum->setText(QString::fromStdString(saved.documentNumber));
    c.txtRODocNum->setText(QString::fromStdString(saved.requestOrderNumber));
    requestOrderDialogs(document, saved.requestOrderNumber);
    // A verifying save that the store did not verify is reported as an error. A plain save with at
    // least one detail line reminds the user that the number still needs verifying.
    if (verification.onSave && !saved.verified)
        inform(QStringLiteral("Request not verified!"), ui::Icon::Critical);
    else if (!verification.onSave && !c.grdDetails->TextMatrix(1, 1).isEmpty())
        inform(QStringLiteral("Document #: %1 still needs to be verified ").arg(saved.documentNumber.c_str()));
    return true;
}

// After the commit, so that no transaction waits on the user: the justification of an RJEP request order and the
// supplier of an order form, for a request order that has lines.
void Saving::requestOrderDialogs(const document::RequestDocument& document, const std::string& requestOrderNumber)
{
    const auto& lines = document.requestOrderLines;
    // Only at Q7XB, and only when the first request-order line has an item. Kind 2 edits the RJEP
    // remarks and kind 3 the order-form supplier, and each result is kept in the form state.
    if (app::state().ClientName != "Q7XB" || lines.empty() || lines.front().itemId.empty())
        return;
    MainState& state = m_form.state();
    if (document.requestOrderKind == 2)
        state.RJEPRemarks = dialogs::EditRJEPRemarks(requestOrderNumber, state.RJEPRemarks);
    else if (document.requestOrderKind == 3)
        state.SupplierID = dialogs::EditOrderFormSupplier(requestOrderNumber, state.SupplierID);
}

std::string Saving::getOrigUserID()
{
    return document::getOrigUserID(app::InvConnection(), text(m_form.controls().txtDocNum->text()));
}

document::RequestDocument Saving::documentOnScreen() const
{
    Ui::frmMain& c = m_form.controls();
    const MainState& state = m_form.state();
    document::RequestDocument document;
    document.documentNumber = text(c.txtDocNum->text());
    document.isRequest = state.RequestMode;
    document.consolidation = state.Consolidation;
    document.isTOA = app::state().IsTOA;
    const std::string source = text(c.cboLocation->BoundText());
    const std::string unit = text(c.cboTargetLocation->BoundText());
    // Request mode reads the source from cboLocation and the unit from cboTargetLocation.
    // Otherwise the roles swap, so targetLocationId always holds the requesting unit's combo value
    // in request mode.
    document.locationId = state.RequestMode ? source : unit;
    document.targetLocationId = state.RequestMode ? unit : source;
    document.remarks = text(c.txtRemarks->text());
    document.approvingOfficerId = text(c.txtOfficer->text());
    document.department = text(ui::Tag(*c.cboDepartment));
    document.section = text(ui::Tag(*c.cboSection));
    document.requestedBy = text(c.txtReqID->text());
    document.openedRows = state.OpenedRows;
    document.openedRequestOrderRows = state.OpenedRequestOrderRows;
    const ui::FlexGrid& lines = *c.grdDetails;
    // Row 0 is the header. A column past the grid's count reads as empty, so each line still gets
    // ten fields. A line gets its own remark only when LineRemarks holds its code.
    for (int row = 1; row < lines.Rows(); ++row) {
        auto cell = [&](int col) { return col < lines.Cols() ? text(lines.TextMatrix(row, col)) : std::string(); };
        const auto own = state.LineRemarks.find(cell(0));
        document.lines.push_back({cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7), cell(8),
            cell(9), own == state.LineRemarks.end() ? std::nullopt : std::optional(own->second)});
    }
    document.requestOrderNumber = text(c.txtRODocNum->text());
    // Passing false makes getReqType read the kind chosen on screen rather than a stored one.
    document.requestOrderKind = m_form.requestOrders().getReqType(false, {});
    const ui::FlexGrid& orders = *c.fgRO;
    // Every row of fgRO is copied, empty ones included, six columns each.
    for (int row = 1; row < orders.Rows(); ++row) {
        auto cell = [&](int col) { return col < orders.Cols() ? text(orders.TextMatrix(row, col)) : std::string(); };
        document.requestOrderLines.push_back({cell(0), cell(1), cell(2), cell(3), cell(4), cell(5)});
    }
    return document;
}

} // namespace request
