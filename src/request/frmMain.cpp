/*
 * Builds the request program's main window and routes its controls' signals and events to handler
 * objects that hold the screen's behaviour. The constructor sets up the designer form, gives
 * control arrays back their "name(index)" names, creates the handlers, each bound to this window,
 * then the timers, status panels and connections. LoadMainScreen runs Form_Load only once
 * everything is wired. One event filter serves every watched control: it selects entry text on
 * focus, turns the in-cell editor's keys into character codes, runs a control's Validate handler
 * when it is left and returns the focus when that handler cancels.
 */
#include "request/frmMain.h"
#include "dialogs/LookupScreens.h"
#include "receiving/AcknowledgeNotifier.h"
#include "request/Acknowledge.h"
#include "request/Controls.h"
#include "request/DetailLines.h"
#include "request/ItemEntry.h"
#include "request/LocationHandlers.h"
#include "request/MainScreen.h"
#include "request/Officers.h"
#include "request/Opening.h"
#include "request/PreviousLines.h"
#include "request/RequestList.h"
#include "request/RequestOrders.h"
#include "request/RequestPrinting.h"
#include "request/Saving.h"
#include "request/TabOrder.h"
#include "request/Verification.h"
#include "ui/DataCombo.h"
#include "ui/KeyHandling.h"
#include "ui_frmMain.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

using request::element;

namespace {

// uic turns a control array's "name(index)" into "name_index_"; the controls get their real names back.
void nameControlArrays(QObject& form)
{
    // The lazy name group with the anchored digits splits "optOptions_3_" into optOptions and 3,
    // giving "optOptions(3)"; a name without a trailing "_digits_" does not match and keeps its
    // name.
    static const QRegularExpression generated(QStringLiteral("^(\\w+?)_(\\d+)_$"));
    for (QObject* child : form.findChildren<QObject*>()) {
        const QRegularExpressionMatch match = generated.match(child->objectName());
        if (match.hasMatch())
            child->setObjectName(match.captured(1) + u'(' + match.captured(2) + u')');
    }
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<Ui::frmMain>())
{
    m_ui->setupUi(this);
    // Before the handlers are made and before connectList looks up optOptions, optRequestOrder and
    // optConsumed by index; eventFilter also matches the "optConsumed(" names this restores.
    nameControlArrays(*this);
    // Every handler is built before any connect, since each connected lambda calls through these
    // pointers.
    m_mainScreen = std::make_unique<request::MainScreen>(*this);
    m_locations = std::make_unique<request::LocationHandlers>(*this);
    m_requestList = std::make_unique<request::RequestList>(*this);
    m_officers = std::make_unique<request::Officers>(*this);
    m_verification = std::make_unique<request::Verification>(*this);
    m_detailLines = std::make_unique<request::DetailLines>(*this);
    m_requestOrders = std::make_unique<request::RequestOrders>(*this);
    m_saving = std::make_unique<request::Saving>(*this);
    m_opening = std::make_unique<request::Opening>(*this);
    m_printing = std::make_unique<request::RequestPrinting>(*this);
    m_previousLines = std::make_unique<request::PreviousLines>(*this);
    m_itemEntry = std::make_unique<request::ItemEntry>(*this);
    // As designed: the detail grid has its header and one empty line until it is laid out.
    m_ui->grdDetails->setCols(10);
    m_ui->grdDetails->setRows(2);
    // The timers must exist first: the notifier is given the blink timer.
    createTimers();
    m_acknowledgeNotifier
        = std::make_unique<receiving::AcknowledgeNotifier>(*m_ui->cmdAcknowledge, *m_tmrBlinkAcknowledge);
    createStatusPanels();
    m_formKeyPress = new ui::FormKeyFilter(*this);
    connectFrame();
    connectLocations();
    connectList();
    connectDocument();
    connectEntry();
    connectDetailLines();
    watchValidation();
    // Last, after connectDetailLines has taken the in-cell editor out of the layout.
    request::orderTabStops(*this);
}

// Defined here, where Ui::frmMain and the handler classes are complete, so the unique_ptr members
// can destroy them.
frmMain::~frmMain() = default;

void frmMain::Form_Load() { m_mainScreen->Form_Load(); }

void frmMain::createTimers()
{
    // Each timer is parented to the window, so it is deleted with it.
    auto timer = [this](const char* name, int interval) {
        auto* created = new QTimer(this);
        created->setObjectName(QLatin1String(name));
        created->setInterval(interval);
        return created;
    };
    // 60000 ms is one minute for the list refresh and the acknowledge check, and the blink ticks
    // every 100 ms; only the refresh timer is started here, the other two stay stopped.
    m_tmrRefresh = timer("tmrRefresh", 60000);
    m_tmrAcknowledge = timer("tmrAcknowledge", 60000);
    m_tmrBlinkAcknowledge = timer("tmrBlinkAcknowledge", 100);
    m_tmrRefresh->start();
}

void frmMain::createStatusPanels()
{
    // Two labels named Panels(1) and Panels(2), each with stretch 1, so they share the bar's width
    // equally.
    for (int panel : {1, 2}) {
        auto* label = new QLabel(m_ui->statusBar);
        label->setObjectName(QStringLiteral("Panels(%1)").arg(panel));
        m_ui->statusBar->addWidget(label, 1);
    }
}

void frmMain::connectFrame()
{
    connect(m_ui->SSTab, &QTabWidget::currentChanged, this, [this](int tab) {
        // The tab being left is kept before m_currentTab takes the new one, so SSTab_Click gets
        // the previous tab while the member already holds the current.
        const int previous = m_currentTab;
        m_currentTab = tab;
        m_mainScreen->SSTab_Click(previous);
    });
    connect(m_ui->cmdExit, &QPushButton::clicked, this, [this] { m_mainScreen->cmdExit_Click(); });
    m_ui->Picture2->installEventFilter(this);
    // The timer raises the window's acknowledgeTick signal, which a later connection passes on to
    // the notifier.
    connect(m_tmrAcknowledge, &QTimer::timeout, this, &frmMain::acknowledgeTick);
    connect(m_ui->cmdView, &QPushButton::clicked, this, [this] { m_printing->cmdView_Click(); });
    connect(m_ui->mnuIssuedReports, &QAction::triggered, this, [this] { m_printing->mnuIssuedReports_Click(); });
    connect(m_ui->mnuDetailedIssuedReport, &QAction::triggered, this,
        [this] { m_printing->mnuDetailedIssuedReport_Click(); });
    connect(this, &frmMain::acknowledgeTick, this, [this] { m_acknowledgeNotifier->tmrAcknowledge_Timer(); });
    connect(
        m_tmrBlinkAcknowledge, &QTimer::timeout, this, [this] { m_acknowledgeNotifier->tmrBlinkAcknowledge_Timer(); });
    connect(m_ui->cmdAcknowledge, &QPushButton::clicked, this, [this] { request::cmdAcknowledge_Click(*this); });
}

void frmMain::connectLocations()
{
    // Typed or set by the program (the user's default unit at load): the site's rules run either way.
    connect(m_ui->cboTargetLocation, &ui::DataCombo::Change, this, [this] { m_locations->cboTargetLocation_Change(); });
    connect(m_ui->cmdOfficer, &QPushButton::clicked, this, [this] { m_officers->cmdOfficer_Click(); });
    connect(m_ui->cmdReq, &QPushButton::clicked, this, [this] { m_officers->cmdReq_Click(); });
    connect(m_ui->txtOfficer, &QLineEdit::returnPressed, this, [this] { m_officers->cmdOfficer_Click(); });
    connect(m_ui->txtReqID, &QLineEdit::returnPressed, this, [this] { m_officers->cmdReq_Click(); });
}

void frmMain::connectList()
{
    // toggled fires for the button being cleared as well as the one being set; only the set one
    // runs the click handler, so each choice runs it once.
    for (int index : {0, 1, 2, 3, 4, 6, 7}) {
        connect(&element<QRadioButton>(*this, "optOptions", index), &QRadioButton::toggled, this,
            [this, index](bool checked) {
                if (checked)
                    m_requestList->optOptions_Click(index);
            });
    }
    for (int index : {0, 1}) {
        connect(&element<QRadioButton>(*this, "optRequestOrder", index), &QRadioButton::toggled, this,
            [this, index](bool checked) {
                if (checked)
                    m_requestList->optRequestOrder_Click(index);
            });
        auto& type = element<QRadioButton>(*this, "optConsumed", index);
        connect(&type, &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked)
                m_requestList->optConsumed_Click(index);
        });
        // Filtered so Enter on either button reaches optConsumed_KeyPress through eventFilter.
        type.installEventFilter(this);
    }
    // Runs on every toggle, whether the user clicked the box or the program set it.
    connect(m_ui->chkVerified, &QCheckBox::toggled, this, [this] { m_verification->chkVerified_Click(); });
    // Enter is passed as character code 13, carriage return.
    connect(m_ui->txtSearch, &QLineEdit::returnPressed, this, [this] { m_requestList->txtSearch_KeyPress(13); });
    connect(m_ui->grdRequestList, &ui::FlexGrid::DblClick, this, [this] { m_requestList->grdRequestList_DblClick(); });
    connect(m_ui->cmdDeleteReq, &QPushButton::clicked, this, [this] { m_verification->cmdDeleteReq_Click(); });
    connect(m_ui->cmdVerify, &QPushButton::clicked, this, [this] { m_verification->cmdVerify_Click(); });
    connect(m_ui->cmdRemoveRO, &QPushButton::clicked, this, [this] { m_requestOrders->cmdRemoveRO_Click(); });
    connect(m_ui->fgRO, &ui::FlexGrid::Click, this, [this] { m_requestOrders->fgRO_Click(); });
    // Only a cell the user enters loads the entry fields, not the program's own moves.
    connect(m_ui->fgRO, &ui::FlexGrid::EnterCell, this, [this] {
        if (m_ui->fgRO->hasFocus())
            m_requestOrders->fgRO_EnterCell();
    });
    connect(m_ui->cmdVerified, &QPushButton::clicked, this, [this] { m_verification->cmdVerified_Click(); });
    connect(m_ui->cmdList, &QPushButton::clicked, this, [this] { m_requestList->cmdList_Click(); });
    connect(m_tmrRefresh, &QTimer::timeout, this, [this] { m_requestList->tmrRefresh_Timer(); });
}

void frmMain::connectDocument()
{
    connect(m_ui->cmdNew, &QPushButton::clicked, this, [this] { m_opening->cmdNew_Click(); });
    connect(m_ui->cmdEdit, &QPushButton::clicked, this, [this] { m_opening->cmdEdit_Click(); });
    connect(m_ui->cmdDetails, &QPushButton::clicked, this, [this] { m_opening->cmdDetails_Click(); });
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, [this] { m_opening->cmdCancel_Click(); });
    connect(m_ui->cmdSave, &QPushButton::clicked, this, [this] { m_saving->cmdSave_Click(); });
    connect(
        m_ui->cmdAddFromPrevious, &QPushButton::clicked, this, [this] { m_previousLines->cmdAddFromPrevious_Click(); });
    // Signals the window emits to run Edit and Cancel as if their buttons were clicked.
    connect(this, &frmMain::editCommand, this, [this] { m_opening->cmdEdit_Click(); });
    connect(this, &frmMain::cancelCommand, this, [this] { m_opening->cmdCancel_Click(); });
}

void frmMain::connectEntry()
{
    connect(m_ui->cmdCode, &QPushButton::clicked, this, [this] { m_itemEntry->cmdCode_Click(); });
    // Enter in the product code box runs the same lookup as its button.
    connect(m_ui->txtProdCode, &QLineEdit::returnPressed, this, [this] { m_itemEntry->cmdCode_Click(); });
    connect(m_ui->cmdOK, &QPushButton::clicked, this, [this] { m_itemEntry->cmdOK_Click(); });
    connect(m_ui->cmdAdd, &QPushButton::clicked, this, [this] { m_itemEntry->cmdAdd_Click(); });
    connect(m_ui->txtWithdraw, &QLineEdit::textChanged, this, [this] { m_itemEntry->txtWithdraw_Change(); });
    connect(m_ui->txtUnitCost, &QLineEdit::textChanged, this, [this] { m_itemEntry->txtUnitCost_Change(); });
    // Enter in the cost box reaches the key handler as code 13.
    connect(m_ui->txtUnitCost, &QLineEdit::returnPressed, this, [this] { m_itemEntry->txtUnitCost_KeyPress(13); });
    // A long name shows its start, where the words that tell items apart stand.
    connect(m_ui->txtProdName, &QLineEdit::textChanged, this, [this] {
        // While the user edits the name, the cursor stays where they put it.
        if (!m_ui->txtProdName->hasFocus())
            m_ui->txtProdName->setCursorPosition(0);
    });
}

void frmMain::connectDetailLines()
{
    ui::FlexGrid* grid = m_ui->grdDetails;
    connect(grid, &ui::FlexGrid::Click, this, [this] { m_detailLines->grdDetails_Click(); });
    connect(grid, &ui::FlexGrid::DblClick, this, [this] { m_detailLines->grdDetails_DblClick(); });
    connect(grid, &ui::FlexGrid::EnterCell, this, [this] { m_detailLines->grdDetails_EnterCell(); });
    connect(grid, &ui::FlexGrid::RowColChange, this, [this] { m_detailLines->grdDetails_RowColChange(); });
    connect(grid, &ui::FlexGrid::KeyDown, this, [this](int key) { m_detailLines->grdDetails_KeyDown(key); });
    connect(grid, &ui::FlexGrid::KeyPress, this, [this](int key) { m_detailLines->grdDetails_KeyPress(key); });
    connect(m_ui->cmdDelete, &QPushButton::clicked, this, [this] { m_detailLines->cmdDelete_Click(); });
    // The in-cell editor lies over the grid, taken out of the layout (leaving its parent takes it out).
    QWidget* area = m_ui->txtEntry->parentWidget();
    m_ui->txtEntry->setParent(nullptr);
    m_ui->txtEntry->setParent(area);
    m_ui->txtEntry->hide();
}

void frmMain::watchValidation()
{
    // FocusOut on the combos and the withdraw and cost boxes runs validateOnLeaving; txtProdCode
    // and txtDocNum are watched for select-on-entry, txtEntry for its focus and key handling.
    for (QWidget* watched :
        std::initializer_list<QWidget*>{m_ui->cboLocation, m_ui->cboTargetLocation, m_ui->cboDepartment,
            m_ui->cboSection, m_ui->txtWithdraw, m_ui->txtUnitCost, m_ui->txtProdCode, m_ui->txtDocNum, m_ui->txtEntry})
        watched->installEventFilter(this);
}

// The entry fields select their text when entered; the in-cell editor filters its keys.
bool frmMain::filterEntryEvent(QWidget& control, QEvent& event)
{
    if (event.type() == QEvent::FocusIn
        && (&control == m_ui->txtProdCode || &control == m_ui->txtWithdraw || &control == m_ui->txtDocNum)) {
        // After the click that gave the focus, which would place the cursor instead.
        QTimer::singleShot(0, &control, [box = static_cast<QLineEdit*>(&control)] { box->selectAll(); });
        // Not consumed, so eventFilter goes on to its own checks for the same event.
        return false;
    }
    // Every other control goes no further here and is left to eventFilter.
    if (&control != m_ui->txtEntry)
        return false;
    if (event.type() == QEvent::FocusIn)
        m_detailLines->txtEntry_GotFocus();
    else if (event.type() == QEvent::FocusOut)
        // An editor that keeps the focus never sees the leaving, which would drop its selection and cursor.
        return m_detailLines->txtEntry_LostFocus();
    else if (event.type() == QEvent::KeyPress) {
        const auto& key = static_cast<QKeyEvent&>(event);
        // Arrow keys go to txtEntry_KeyDown and are consumed, so the editor itself never receives
        // them.
        if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) {
            m_detailLines->txtEntry_KeyDown(key.key());
            return true;
        }
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        // Keys become character codes: Enter 13, Backspace 8, otherwise the first character typed,
        // so "7" gives 55; a key without text, such as Shift, gives 0 and reaches the editor
        // untouched.
        const int ascii = enter              ? 13
            : key.key() == Qt::Key_Backspace ? 8
            : key.text().isEmpty()           ? 0
                                             : key.text().front().unicode();
        if (ascii == 0)
            return false;
        // A false from txtEntry_KeyPress consumes the key; true lets the editor insert it.
        return !m_detailLines->txtEntry_KeyPress(ascii);
    }
    return false;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Consumed, so the double click goes no further.
    if (watched == m_ui->Picture2 && event->type() == QEvent::MouseButtonDblClick) {
        m_mainScreen->Picture2_DblClick();
        return true;
    }
    auto* control = qobject_cast<QWidget*>(watched);
    // An event the entry filter consumed ends here and skips the validation below.
    if (control && filterEntryEvent(*control, *event))
        return true;
    // While a refused control takes the focus back, the control losing it is not validated;
    // otherwise two refusing controls could pull the focus back and forth.
    if (control && event->type() == QEvent::FocusOut && !m_refocusing) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A box or the combo's own list taking the focus is no leaving; the entry fields are left only by the
        // user, not when a handler moves the focus after writing a line.
        const bool entryField = control == m_ui->txtWithdraw || control == m_ui->txtUnitCost;
        const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        // For example, a handler moving the focus with Qt::OtherFocusReason after writing a line
        // leaves txtWithdraw unvalidated, while the same move out of cboSection still validates
        // it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && (!entryField || byUser))
            validateOnLeaving(*control);
    }
    // Enter is handed to the key handler but not consumed; a name other than "optConsumed(1)" can
    // only be "optConsumed(0)", so it counts as 0.
    if (control && event->type() == QEvent::KeyPress && control->objectName().startsWith(u"optConsumed(")) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            m_requestList->optConsumed_KeyPress(control->objectName() == u"optConsumed(1)" ? 1 : 0, 13);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Runs the Validate handler of the control being left; one that cancels gets the focus back.
bool frmMain::validateOnLeaving(QWidget& control)
{
    // Each Validate handler sets cancel to refuse the value; a control without a branch here
    // leaves it false and is let go.
    bool cancel = false;
    if (&control == m_ui->cboLocation)
        m_locations->cboLocation_Validate(cancel);
    else if (&control == m_ui->cboTargetLocation)
        m_locations->cboTargetLocation_Validate(cancel);
    else if (&control == m_ui->cboDepartment)
        m_locations->cboDepartment_Validate(cancel);
    else if (&control == m_ui->cboSection)
        m_locations->cboSection_Validate(cancel);
    else if (&control == m_ui->txtWithdraw)
        m_itemEntry->txtWithdraw_Validate(cancel);
    else if (&control == m_ui->txtUnitCost)
        m_itemEntry->txtUnitCost_Validate(cancel);
    if (cancel) {
        // Deferred until the current focus change has finished, which would otherwise carry the
        // focus on past the control; with the control as context, nothing runs if it is destroyed
        // first.
        QTimer::singleShot(0, &control, [this, target = &control] {
            m_refocusing = true;
            if (auto* box = qobject_cast<QLineEdit*>(target))
                request::focusToReplace(*box); // the refused figure, to be typed again
            else
                target->setFocus(Qt::OtherFocusReason);
            m_refocusing = false;
        });
    }
    // True when the value was accepted and the focus may leave.
    return !cancel;
}

namespace request {

std::unique_ptr<QMainWindow> LoadMainScreen()
{
    // The record classes search through these screens when the user enters items.
    dialogs::installLookupScreens();
    // Form_Load runs only after the constructor has made every handler and connection, so a Change
    // raised while loading already reaches cboTargetLocation_Change.
    auto form = std::make_unique<frmMain>();
    form->Form_Load();
    return form;
}

} // namespace request
