/*
 * Builds and resets the main request screen. Form_Load sets the caption and the status panels,
 * applies the site's header and caption changes and the switch-driven layout, then fills the
 * locations, the date, the request list and the user's rights. It ends with both location combos
 * disabled. ClearAll and clearEntry empty the header and the item entry. SSTab_Click enables the
 * command buttons for the tab now shown. cmdExit_Click and Picture2_DblClick ask before closing or
 * before opening the default-location dialog. Flags are shared with the other handlers through
 * m_form.state() and app::state().
 */
#include "request/MainScreen.h"

#include "app/AppState.h"
#include "app/HospitalInfo.h"
#include "app/SqlText.h"
#include "core/DateTime.h"
#include "dialogs/frmDefaultLocation.h"
#include "dialogs/frmPassword.h"
#include "request/Controls.h"
#include "request/DetailLines.h"
#include "request/Handler.h"
#include "request/LocationHandlers.h"
#include "request/RequestList.h"
#include "request/RequestOrders.h"
#include "request/frmMain.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"
#include "ui_frmMain.h"

#include <QLabel>
#include <QTimer>
#include <stdexcept>

namespace request {

namespace {

// Only makes widgets visible; none is ever hidden here.
void showAll(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->setVisible(true);
}

} // namespace

MainScreen::MainScreen(::frmMain& form)
    : m_form(form)
{
}

void MainScreen::Form_Load()
{
    guarded("Form_Load", [&] {
        Ui::frmMain& c = m_form.controls();
        m_form.setWindowTitle(QStringLiteral("Inventory Request v.") + QStringLiteral(INVREQ_VERSION));
        // The status-bar panels are found by the object names "Panels(1)" and "Panels(2)" and show
        // the user's name and server.
        control<QLabel>(m_form, QStringLiteral("Panels(1)"))
            .setText(QString::fromStdString(app::state().CurrentUser->Employeename()));
        control<QLabel>(m_form, QStringLiteral("Panels(2)"))
            .setText(QString::fromStdString(app::state().CurrentUser->ServerName()));
        adjustHeaderBySite();
        c.frmLegend->setVisible(app::state().InvSwitches.Switch91());
        adjustForSwitches();
        // NILDA's requesting unit stays locked here and also through ClearAll.
        if (app::state().ClientName == "NILDA")
            c.cboTargetLocation->setEnabled(false);
        if (app::state().ClientName == "Q7XB") {
            // At Q7XB the request-order widgets are shown and fgRO is switched on before the lists
            // are loaded.
            showAll({&element<QWidget>(m_form, "Label1", 0), c.txtPPMP, c.frmROType,
                &element<QWidget>(m_form, "optRequestOrder", 0), &element<QWidget>(m_form, "optRequestOrder", 1)});
            m_form.requestOrders().setfgRO(true);
        }
        m_form.state().IsItemLoaded = false;
        // The combos are filled before they are disabled below, so they hold their choices but
        // cannot be changed until a new or edited request enables them.
        m_form.locations().ResetLocations();
        // The server date may be empty, in which case the date box is left blank.
        showTransactionDate(app::state().ServerDate);
        m_form.requestList().loadList();
        c.SSTab->setCurrentIndex(0);
        c.cboLocation->setEnabled(false);
        c.cboTargetLocation->setEnabled(false);
        loadUserRights();
        adjustCaptionsBySite();
        // Fires one acknowledge tick at once, besides the timer started in adjustForSwitches.
        if (app::state().InvSwitches.Switch93())
            emit m_form.acknowledgeTick();
        if (app::state().ClientName == "WEBO")
            element<QWidget>(m_form, "optOptions", 2).setProperty("text", QStringLiteral("Issued"));
    });
}

// The header's own rows for department, section, officer and requester are used at TZRA only; elsewhere they stay
// hidden and the purpose box sits beside the number and the date.
void MainScreen::adjustHeaderBySite()
{
    if (app::state().ClientName != "TZRA")
        return;
    Ui::frmMain& c = m_form.controls();
    showAll({c.lblDept, c.lblSect, c.lblApprove, c.cboDepartment, c.cboSection, c.txtOfficer, c.cmdOfficer,
        c.lblOfficer, c.lblReq, c.txtReqID, c.lblReqName, c.cmdReq, c.cmdAddFromPrevious,
        &element<QWidget>(m_form, "optOptions", 4)});
    // At TZRA the reports menu is hidden along with showing the header rows.
    c.mnuReports->menuAction()->setVisible(false);
}

void MainScreen::adjustForSwitches()
{
    Ui::frmMain& c = m_form.controls();
    if (app::state().InvSwitches.Switch92()) {
        // Direct entry in the grid: the layout gives the entry frames' room to the grid.
        c.frameEntry->setVisible(false);
        c.frameDetails->setVisible(false);
        if (app::state().ClientName == "TZRA")
            c.grdDetails->setMinimumHeight(4980 / ui::FlexGrid::kTwipsPerPixel);
    }
    if (app::state().InvSwitches.Switch93()) {
        showAll({&element<QLabel>(m_form, "Label1", 23), c.txtBlockedQty});
        // The acknowledge timer runs only under Switch93, together with the blocked-quantity box
        // it goes with.
        m_form.tmrAcknowledge().start();
    }
}

void MainScreen::adjustCaptionsBySite()
{
    Ui::frmMain& c = m_form.controls();
    if (app::state().ClientName == "GRI") {
        c.chkPrint->setVisible(true);
        c.cmdView->setText(QStringLiteral("Print"));
    }
    // This runs after Form_Load set the versioned caption, so KARVEN's title replaces it.
    if (app::state().ClientName == "KARVEN") {
        m_form.setWindowTitle(QStringLiteral("Visual Tavrin - Stock Request"));
    } else if (app::state().ClientName == "GRI") {
        element<QLabel>(m_form, "Label1", 13).setText(QStringLiteral("For :"));
        element<QWidget>(m_form, "optConsumed", 0).setProperty("text", QStringLiteral("Retail"));
        element<QWidget>(m_form, "optConsumed", 1).setProperty("text", QStringLiteral("Consumption"));
    }
    if (app::state().ClientName == "ZQ")
        showAll({c.lblMin, c.lblMax, c.txtMin, c.txtMax});
}

void MainScreen::showTransactionDate(const std::string& dateText)
{
    QDateTimeEdit& shown = *m_form.controls().txtTransDate;
    // Without a hospital row there is no server date: the box stays empty rather than showing a made-up one.
    if (dateText.empty()) {
        // The special-value text shows only while the value equals the minimum. Setting the
        // minimum date-time therefore makes the box look empty.
        shown.setSpecialValueText(QStringLiteral(" "));
        shown.setDateTime(shown.minimumDateTime());
        return;
    }
    const auto date = core::parseDateTime(dateText);
    if (!date)
        throw ScreenError("The date \"" + dateText + "\" cannot be read.");
    shown.setDateTime(
        QDateTime(QDate(date->year, date->month, date->day), QTime(date->hour, date->minute, date->second)));
}

void MainScreen::loadUserRights()
{
    guarded("loadUserRights", [&] {
        const db::Recordset settings
            = app::InvConnection().open("Select * from Inventory..tbInvUserSettings Where UserID = '"
                + app::sqlText(app::state().CurrentUser->Employeecode()) + "'");
        // With no settings row, the rights flags and cmdVerify's visibility keep their earlier
        // values.
        if (settings.recordCount() == 0)
            return;
        MainState& state = m_form.state();
        // NzValue gives false for a null column, so an unset right reads as not granted.
        state.CanVerify = modInventory::NzValue(settings.field("isVerifyInventoryRequest"), false).toBool();
        state.CanViewCompanyPrice = modInventory::NzValue(settings.field("isViewCompanyPrice"), false).toBool();
        if (app::state().ClientName == "TZRA")
            app::state().IsConsolidateIR = modInventory::NzValue(settings.field("isConsolidateIR"), false).toBool();
        m_form.controls().cmdVerify->setVisible(state.CanVerify);
    });
}

void MainScreen::ClearAll()
{
    guarded("ClearAll", [&] {
        Ui::frmMain& c = m_form.controls();
        clearEntry();
        c.cboLocation->setEnabled(true);
        // NILDA's requesting unit stays locked after clearing, as Form_Load left it.
        if (app::state().ClientName != "NILDA")
            c.cboTargetLocation->setEnabled(true);
        c.txtRemarks->clear();
        c.cboDepartment->setEditText({});
        c.cboSection->setEditText({});
        c.txtOfficer->clear();
        c.lblOfficer->clear();
        c.txtReqID->clear();
        c.lblReqName->clear();
        // The detail grid is reset last, after the header and entry fields are empty.
        m_form.detailLines().initGrid(false);
    });
}

void MainScreen::clearEntry()
{
    guarded("clearEntry", [&] {
        Ui::frmMain& c = m_form.controls();
        for (QLineEdit* box :
            {c.txtProdCode, c.txtProdName, c.txtWithdraw, c.txtUnitCost, c.txtAverageCost, c.txtTotalCost, c.txtPacking,
                c.txtOnhand, c.Text2, c.txtListCost, c.txtUOM, c.txtPPMP, c.txtLotNumber})
            box->clear();
    });
}

void MainScreen::SSTab_Click(int PreviousTab)
{
    guarded("SSTab_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        const int tab = c.SSTab->currentIndex();
        // Only a move to or from the list tab (index 0) changes the buttons; a move between other
        // tabs changes nothing. Edit and delete are re-enabled only for an unverified request.
        if (tab == 0 && PreviousTab != 0) {
            m_form.state().IsNewRequest = false;
            c.cmdNew->setEnabled(true);
            c.cmdEdit->setEnabled(!c.chkVerified->isChecked());
            c.cmdDeleteReq->setEnabled(!c.chkVerified->isChecked());
            c.cmdView->setEnabled(true);
        } else if (tab != 0 && PreviousTab == 0) {
            c.cmdEdit->setEnabled(false);
            c.cmdDeleteReq->setEnabled(false);
            c.cmdView->setEnabled(true);
        }
    });
}

void MainScreen::cmdExit_Click()
{
    guarded("cmdExit_Click", [&] {
        // The search box is cleared before the question, so it stays empty even when the answer is
        // No.
        m_form.controls().txtSearch->clear();
        const ui::Answer answer = ui::Prompter::instance().message(
            QStringLiteral("Are you sure you want to exit without saving?"), ui::Icon::Question, ui::Buttons::YesNo);
        if (answer == ui::Answer::Yes)
            m_form.close();
    });
}

void MainScreen::Picture2_DblClick()
{
    guarded("Picture2_DblClick", [&] {
        frmPassword password(&m_form);
        ui::ModalRunner::instance().run(password);
        // An empty answer never opens it, even where the hospital has set no password.
        if (password.Password().isEmpty() || password.Password().toStdString() != modInventory::GetOPDPassword())
            return;
        frmDefaultLocation location(&m_form);
        // Form_Load is called explicitly before the dialog runs modally.
        location.Form_Load();
        ui::ModalRunner::instance().run(location);
    });
}

} // namespace request
