#include "request/Opening.h"

#include "app/AppState.h"
#include "app/HospitalInfo.h"
#include "app/SqlText.h"
#include "dialogs/frmRequestType.h"
#include "dialogs/frmTransactionType.h"
#include "request/Controls.h"
#include "request/DetailLines.h"
#include "request/Handler.h"
#include "request/ItemEntry.h"
#include "request/LocationHandlers.h"
#include "request/MainScreen.h"
#include "request/Officers.h"
#include "request/RequestList.h"
#include "request/RequestOrders.h"
#include "request/Verification.h"
#include "request/document/Numbering.h"
#include "request/document/RequestReader.h"
#include "request/document/StoredRows.h"
#include "request/frmMain.h"
#include "startup/LocationLists.h"
#include "startup/Main.h"
#include "ui/DataCombo.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"
#include "ui/Tag.h"
#include "ui_frmMain.h"

#include <QRadioButton>
#include <algorithm>

namespace request {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

// The lines whose stored remarks are their own: other than the document's purpose (the first line's remarks).
std::map<std::string, std::string> ownRemarks(const document::RequestDocument& document)
{
    std::map<std::string, std::string> remarks;
    for (const document::RequestLine& line : document.lines)
        if (line.remarks && *line.remarks != document.remarks)
            remarks.emplace(line.itemId, *line.remarks);
    return remarks;
}

} // namespace

Opening::Opening(::frmMain& form)
    : m_form(form)
{
}

std::string Opening::listedDocumentNumber() const { return m_form.requestList().selectedDocument().documentNumber; }

bool Opening::authorisedForListedRow() const
{
    const ListedDocument listed = m_form.requestList().selectedDocument();
    return m_form.verification().CheckAuthority(
        app::state().CurrentUser->Employeecode(), listed.targetLocationId, listed.userId);
}

void Opening::showRequestMode()
{
    Ui::frmMain& c = m_form.controls();
    const bool request = m_form.state().RequestMode;
    c.lblInvRequest->setText(request ? QStringLiteral("Inventory Request") : QStringLiteral("Inventory Return"));
    c.lblRequestingUnit->setText(request ? QStringLiteral("Requesting Unit") : QStringLiteral("Returning Unit"));
    c.lblSourceLocation->setText(request ? QStringLiteral("Source Location") : QStringLiteral("Target Location"));
}

void Opening::LoadDetails()
{
    guarded("LoadDetails", [&] {
        Ui::frmMain& c = m_form.controls();
        MainState& state = m_form.state();
        const std::string number = listedDocumentNumber();
        // The stored rows are read before the document: a change between the two reads makes the save refuse, never
        // lets it overwrite what the screen did not show.
        const document::StoredRows stored = state.IsNewRequest
            ? document::StoredRows{}
            : document::readStoredRows(app::InvConnection(), state.Consolidation, number);
        const auto document
            = document::readRequest(app::InvConnection(), state.IsNewRequest ? "NEW" : number, state.Consolidation);
        if (document) {
            showDocument(*document);
        } else {
            c.txtDocNum->setText(QStringLiteral("NEW"));
            m_form.mainScreen().ClearAll();
        }
        state.OpenedRows = document ? stored.text : std::string();
        state.LineRemarks = document ? ownRemarks(*document) : std::map<std::string, std::string>{};
        state.ReadOnly = !stored.editable;
        m_form.detailLines().initGrid(true);
        m_form.detailLines().DisplayLineNumber();
        if (app::state().ClientName == "Q7XB")
            loadRequestOrder(number);
        showEditable();
        state.IsNewRequest = false;
    });
}

// A document that is only shown takes no input: no save, no verification, no entry and no change of its lines.
void Opening::showEditable()
{
    Ui::frmMain& c = m_form.controls();
    const bool editable = !m_form.state().ReadOnly;
    const std::initializer_list<QWidget*> entry = {c.Frame6, c.frameEntry, c.cmdAdd, c.cmdDelete, c.cmdAddFromPrevious,
        c.cmdRemoveRO, c.cmdSave, c.cmdVerified, c.cmdVerify};
    for (QWidget* control : entry)
        control->setEnabled(editable);
    if (editable)
        return;
    for (QWidget* control : std::initializer_list<QWidget*>{c.FrameType, c.cboLocation, c.cboTargetLocation})
        control->setEnabled(false);
    c.txtEntry->hide();
}

// Whatever the last document was opened from or as, the next one starts without it.
void Opening::forgetDocument()
{
    MainState& state = m_form.state();
    state.Consolidation = false;
    state.IsConsolidatedView = false;
    state.ReadOnly = false;
    state.OpenedRows.clear();
    state.OpenedRequestOrderRows.clear();
    state.LineRemarks.clear();
}

void Opening::showDocument(const document::RequestDocument& document)
{
    Ui::frmMain& c = m_form.controls();
    MainState& state = m_form.state();
    if (app::state().ClientName == "TZRA") {
        modInventory::LoadDepartment(*c.cboDepartment);
        // The stored IDs stay bound to the names shown, so that a request saved unchanged keeps them.
        c.cboDepartment->setEditText(qText(document.departmentName));
        ui::setTag(*c.cboDepartment, qText(document.department));
        modInventory::LoadSection(*c.cboSection, document.department);
        c.cboSection->setEditText(qText(document.sectionName));
        ui::setTag(*c.cboSection, qText(document.section));
        c.txtOfficer->setText(qText(document.approvingOfficerId));
        c.txtReqID->setText(qText(document.requestedBy));
        m_form.officers().showStoredNames();
        app::state().IsTOA = document.isTOA;
    }
    state.RequestMode = true;
    if (app::state().InvSwitches.Switch91()) {
        c.frameLotNumber->setVisible(true);
        state.RequestMode = document.isRequest;
    }
    const std::string& source = state.RequestMode ? document.locationId : document.targetLocationId;
    const std::string& unit = state.RequestMode ? document.targetLocationId : document.locationId;
    showLocation(*c.cboLocation, source);
    showLocation(*c.cboTargetLocation, unit);
    showRequestMode();
    c.txtDocNum->setText(qText(document.documentNumber));
    ui::setTag(*c.txtDocNum, qText(app::state().ClientName == "TZRA" ? document.documentTag : document.documentNumber));
    c.txtRemarks->setText(qText(document.remarks));
    m_form.mainScreen().showTransactionDate(document.transDate);
    loadLines(document);
    m_form.itemEntry().loadToText(false);
}

// A stored location the combo's list does not hold (one outside the site's list, or inactive) becomes its list, so
// that the document shows it and a save keeps it.
void Opening::showLocation(ui::DataCombo& combo, const std::string& locationId)
{
    combo.setBoundText(qText(locationId));
    if (locationId.empty() || combo.BoundText() == qText(locationId))
        return;
    combo.setListField(QStringLiteral("Location"));
    combo.setBoundColumn(QStringLiteral("LocationID"));
    combo.setRowSource(
        app::InvConnection().open("SELECT Location, LocationID FROM INVENTORY..tbInvLocation WHERE LocationID = '"
            + app::sqlText(locationId) + "'"));
    combo.setBoundText(qText(locationId));
}

void Opening::loadLines(const document::RequestDocument& document)
{
    ui::FlexGrid& grid = *m_form.controls().grdDetails;
    grid.Clear();
    grid.setCols(10);
    // The header, the lines and the empty line that receives the next item.
    grid.setRows(static_cast<int>(document.lines.size()) + 2);
    int row = 1;
    for (const document::RequestLine& line : document.lines) {
        const std::string cells[] = {line.itemId, line.description, line.unitOfMeasure, line.quantity, line.unitCost,
            line.totalCost, line.forRetail, line.isADS, app::state().InvSwitches.Switch92() ? line.onHand : "0",
            app::state().InvSwitches.Switch91() ? line.lotNumber : ""};
        for (int col = 0; col < 10; ++col)
            grid.setTextMatrix(row, col, qText(cells[col]));
        ++row;
    }
    grid.setRow(1);
}

void Opening::loadRequestOrder(const std::string& documentNumber)
{
    Ui::frmMain& c = m_form.controls();
    RequestOrders& orders = m_form.requestOrders();
    orders.setfgRO(true);
    // As for the request: the stored rows are read first, so a change before the lines are read makes the save refuse.
    const document::StoredRows stored = document::readStoredRequestOrder(app::InvConnection(), documentNumber);
    const auto order = document::readRequestOrder(app::InvConnection(), documentNumber);
    const auto lines = document::readRequestOrderLines(app::InvConnection(), documentNumber);
    c.FrameType->setEnabled(lines.empty());
    int row = 1;
    for (const document::RequestOrderLine& line : lines) {
        if (row >= c.fgRO->Rows())
            c.fgRO->setRows(row + 1);
        const std::string cells[]
            = {line.itemId, line.description, line.unitOfMeasure, line.quantity, line.unitCost, line.totalCost};
        for (int col = 0; col < 6; ++col)
            c.fgRO->setTextMatrix(row, col, qText(cells[col]));
        ++row;
    }
    // Laid out before the lines came: its 99 line rows are the least the grid holds, and a longer request order
    // keeps every line and an empty row after them for the next one.
    c.fgRO->setRows(std::max(c.fgRO->Rows(), row + 1));
    orders.ROComputeTotal();
    m_form.state().OpenedRequestOrderRows = order ? stored.text : std::string();
    if (order && !stored.editable)
        m_form.state().ReadOnly = true;
    m_form.state().RJEPRemarks = order ? order->rjepRemarks : std::array<std::string, 3>{};
    m_form.state().SupplierID = order ? order->supplierId : std::string();
    if (!order) {
        c.txtRODocNum->setText(QStringLiteral("NEW"));
        element<QRadioButton>(m_form, "optReqType", 1).setChecked(false);
        return;
    }
    showLocation(*c.cboLocation, order->locationId);
    showLocation(*c.cboTargetLocation, order->targetLocationId);
    c.txtRODocNum->setText(qText(order->documentNumber));
    m_form.mainScreen().showTransactionDate(order->transDate);
    c.txtRemarks->setText(qText(order->remarks));
    element<QRadioButton>(m_form, "optReqType", document::requestOrderKindIndex(order->kind)).setChecked(true);
}

void Opening::cmdNew_Click()
{
    guarded("cmdNew_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        MainState& state = m_form.state();
        modInventory::loadHospitalInfoOnScreen();
        c.txtSearch->clear();
        state.RequestMode = true;
        forgetDocument();
        if (app::state().InvSwitches.Switch91()) {
            c.frameLotNumber->setVisible(true);
            frmRequestType type(&m_form);
            type.move(c.cmdNew->mapToGlobal(QPoint(c.cmdNew->width(), 0)));
            ui::ModalRunner::instance().run(type);
            if (type.Cancelled())
                return;
            state.RequestMode = type.Value();
        }
        if (app::state().ClientName == "TZRA") {
            frmTransactionType type(app::state().IsConsolidateIR, &m_form);
            ui::ModalRunner::instance().run(type);
            if (type.Cancelled())
                return;
            state.Consolidation = type.Value();
            modInventory::LoadDepartment(*c.cboDepartment);
        }
        if (app::state().ClientName == "KLWE")
            modInventory::LoadSpecificLocation(*c.cboLocation, "26");
        showRequestMode();
        m_form.mainScreen().showTransactionDate(app::state().ServerDate);
        state.IsNewRequest = true;
        c.SSTab->setCurrentIndex(1);
        if (app::state().ClientName == "Q7XB") {
            m_form.requestOrders().setfgRO(true);
            c.frmRO->setVisible(true);
        }
        m_form.mainScreen().ClearAll();
        // The totals and the counter are those of the empty request, not of the one shown before.
        m_form.detailLines().DisplayTotal();
        m_form.detailLines().DisplayLineNumber();
        showEditable();
        c.txtDocNum->setText(QStringLiteral("NEW"));
        c.txtDocNum->setReadOnly(true);
        if (c.txtProdCode->isEnabled())
            c.txtProdCode->setFocus();
        if (app::state().ClientName == "Q7XB") {
            c.FrameType->setEnabled(true);
            c.txtRODocNum->setText(QStringLiteral("NEW"));
            element<QRadioButton>(m_form, "optReqType", 0).setChecked(true);
            state.RJEPRemarks = {};
            state.SupplierID.clear();
        }
        c.cmdOK->setText(QStringLiteral("ADD TO LIST"));
        m_form.locations().ResetLocations();
        // The unit's rules (the sources PIX offers it, KLWE's fixed source) hold for every new document, also when
        // the unit shown is the one before.
        m_form.locations().cboTargetLocation_Change();
        (app::state().ClientName == "KLWE" ? c.cboTargetLocation : c.cboLocation)->setFocus();
        bool refused = false;
        m_form.locations().cboLocation_Validate(refused);
        if (!refused)
            firstFieldToFill().setFocus();
    });
}

// A new request starts where the user types first: a location still to choose, else the item code.
QWidget& Opening::firstFieldToFill() const
{
    Ui::frmMain& c = m_form.controls();
    for (ui::DataCombo* location : {c.cboTargetLocation, c.cboLocation}) {
        if (location->isEnabled() && location->BoundText().trimmed().isEmpty())
            return *location;
    }
    return *c.txtProdCode;
}

// The list a document is opened from decides the table it is read from, saved into and marked in.
void Opening::openListed()
{
    forgetDocument();
    MainState& state = m_form.state();
    state.IsConsolidatedView = element<QRadioButton>(m_form, "optOptions", 4).isChecked();
    state.Consolidation = state.IsConsolidatedView;
}

void Opening::cmdEdit_Click()
{
    guarded("cmdEdit_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        c.txtSearch->clear();
        MainState& state = m_form.state();
        if (!state.IsNewRequest) {
            if (!authorisedForListedRow())
                return;
            openListed();
        }
        if (app::state().ClientName == "Q7XB")
            c.frmRO->setVisible(true);
        LoadDetails();
        m_form.detailLines().DisplayTotal();
        c.SSTab->setCurrentIndex(1);
        c.cboTargetLocation->setEnabled(false);
        c.cboLocation->setEnabled(false);
        c.txtDocNum->setReadOnly(true);
        if (c.txtProdCode->isEnabled())
            c.txtProdCode->setFocus();
    });
}

void Opening::cmdDetails_Click()
{
    guarded("cmdDetails_Click", [&] {
        m_form.state().IsNewRequest = false;
        if (listedDocumentNumber().empty() || !authorisedForListedRow())
            return;
        openListed();
        m_form.controls().SSTab->setCurrentIndex(1);
        LoadDetails();
        m_form.detailLines().DisplayTotal();
        // Opened to be looked at: shown, never saved.
        m_form.state().ReadOnly = true;
        showEditable();
    });
}

void Opening::cmdCancel_Click()
{
    guarded("cmdCancel_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        const ui::Answer answer
            = ui::Prompter::instance().message(QStringLiteral("Do you want to leave without saving?"),
                ui::Icon::Question, ui::Buttons::YesNo, QStringLiteral("Inventory Request"));
        if (answer != ui::Answer::Yes) {
            if (c.txtProdCode->isEnabled())
                c.txtProdCode->setFocus();
            return;
        }
        c.SSTab->setCurrentIndex(0);
        if (app::state().ClientName == "Q7XB")
            c.frmRO->setVisible(false);
        c.cboLocation->setText({});
        c.cboTargetLocation->setText({});
        forgetDocument();
    });
}

} // namespace request
