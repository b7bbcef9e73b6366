/*
 * Runs the item lookup dialog's events: it wires the buttons, the search text and the grid to
 * handlers, and each handler runs inside dialogs::handled with a step marker. Typing restarts a
 * zero-interval single-shot timer, and when it fires a search for the current text starts without
 * waiting. Load, the Search button and the Down key instead wait for the running search through
 * SearchRunner::finish. Select stores the current row's code in app::state().LookupResult and
 * accepts, and Close stores 0 and rejects. Both end in done, which calls Form_Unload to stop the
 * timer and the search and free the rows before the dialog closes.
 */
#include "dialogs/frmItemLookup.h"

#include "app/AppState.h"
#include "db/Recordset.h"
#include "dialogs/LookupControls.h"
#include "dialogs/LookupErrors.h"
#include "ui/FlexGrid.h"
#include "ui/ModalRunner.h"
#include "ui/SearchRunner.h"
#include "ui_frmItemLookup.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

// The screen name that every handler passes to the error handler along with its own name.
const QString kScreen = QStringLiteral("frmItemLookup");
// The indexes of the two cmdOptions buttons; the lambdas below pass these same constants to
// cmdOptions_Click.
constexpr int kClose = 0;
constexpr int kSelect = 1;

} // namespace

frmItemLookup::frmItemLookup(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmItemLookup>())
    , m_search(std::make_unique<ui::SearchRunner>())
{
    m_ui->setupUi(this);
    dialogs::nameArrayElement(*m_ui->cmdOptions_0, "cmdOptions", kClose);
    dialogs::nameArrayElement(*m_ui->cmdOptions_1, "cmdOptions", kSelect);
    // With no fixed columns, column 0 is a data column, and cmdOptions_Click reads the chosen code
    // from it.
    m_ui->grdLookup->setFixedCols(0);
    // A zero timer fires once the keystrokes already waiting have been handled: a burst typed while a search runs
    // becomes one search for the latest text.
    m_typing.setSingleShot(true);
    m_typing.setInterval(0);
    // runTypedSearch reads the text when the timer fires, not the text of the change that started
    // the timer.
    connect(&m_typing, &QTimer::timeout, this, &frmItemLookup::runTypedSearch);
    connect(m_ui->cmdOptions_0, &QPushButton::clicked, this, [this] { cmdOptions_Click(kClose); });
    connect(m_ui->cmdOptions_1, &QPushButton::clicked, this, [this] { cmdOptions_Click(kSelect); });
    connect(m_ui->cmdSearch, &QPushButton::clicked, this, &frmItemLookup::cmdSearch_Click);
    // textChanged also fires on setText, which is why Form_Load blocks this signal while it fills
    // the text.
    connect(m_ui->txtSearch, &QLineEdit::textChanged, this, &frmItemLookup::txtSearch_Change);
    connect(m_ui->grdLookup, &ui::FlexGrid::DblClick, this, &frmItemLookup::grdLookup_DblClick);
    // The rows after the first screenful are the search's, read as the grid scrolls.
    connect(m_ui->grdLookup, &ui::FlexGrid::FetchFailed, this,
        [](const QString& description) { ui::ShowErrorAndEnd(description, kScreen, QStringLiteral("SearchData"), 1); });
    // Focus-in and key presses of both widgets go through eventFilter, which routes them to the
    // handlers below.
    m_ui->txtSearch->installEventFilter(this);
    m_ui->grdLookup->installEventFilter(this);
}

frmItemLookup::~frmItemLookup() = default;

std::string frmItemLookup::SearchString() const { return m_searchString; }

void frmItemLookup::SearchString(const std::string& text) { m_searchString = text; }

void frmItemLookup::LocationName(const std::string& name) { m_locationName = name; }

void frmItemLookup::LocationID(const std::string& id) { m_locationID = id; }

void frmItemLookup::SourceLocationID(const std::string& id) { m_sourceLocationID = id; }

bool frmItemLookup::DirectHit() const { return m_directHit; }

bool frmItemLookup::Found() const { return m_found; }

void frmItemLookup::Load() { Form_Load(); }

void frmItemLookup::Show() { ui::ModalRunner::instance().run(*this); }

void frmItemLookup::Form_Load()
{
    // The lambda sets line before each step, so a failure is reported with the last step it
    // reached.
    dialogs::handled(kScreen, "Form_Load", [&](int& line) {
        line = 1;
        m_directHit = false;
        // Cleared to an empty value so that an earlier lookup's code does not remain if this one
        // is left without a choice.
        app::state().LookupResult = db::Value();
        line = 2;
        m_ui->txtLocation->setText(QString::fromStdString(m_locationName));
        {
            // The first search runs here, at once; the text shown must not start a second one.
            const QSignalBlocker quiet(m_ui->txtSearch);
            m_ui->txtSearch->setText(QString::fromStdString(m_searchString));
        }
        line = 3;
        // SearchData waits for the first rows, so Found and DirectHit already describe this search
        // when Load returns.
        SearchData(QString::fromStdString(m_searchString));
    });
}

void frmItemLookup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, after the base class has handled the event.
    Form_Activate();
}

void frmItemLookup::Form_Activate()
{
    dialogs::handled(kScreen, "Form_Activate", [&](int& line) {
        line = 1;
        m_ui->txtSearch->setFocus();
        txtSearch_GotFocus(); // the focus event comes later, or not at all when the window is not active yet
    });
}

void frmItemLookup::done(int result)
{
    // QDialog's accept and reject both end here, so the timer and the search stop before the
    // dialog closes on either path.
    Form_Unload();
    QDialog::done(result);
}

void frmItemLookup::Form_Unload()
{
    dialogs::handled(kScreen, "Form_Unload", [&](int& line) {
        line = 1;
        // The timer stops first, so a pending keystroke cannot start a new search after the
        // running one is stopped.
        m_typing.stop();
        m_search->stop();
        // Only the rows are let go; m_found keeps its value for the caller.
        m_records.reset();
    });
}

void frmItemLookup::txtSearch_Change()
{
    dialogs::handled(kScreen, "txtSearch_Change", [&](int& line) {
        line = 1;
        // start restarts a timer that is still pending, so a run of changes ends in a single
        // search.
        m_typing.start();
    });
}

void frmItemLookup::runTypedSearch() { startSearch(m_ui->txtSearch->text()); }

void frmItemLookup::cmdSearch_Click()
{
    dialogs::handled(kScreen, "cmdSearch_Click", [&](int& line) {
        line = 1;
        // A pending typed search would otherwise run after this one and replace its rows.
        m_typing.stop();
        // SearchData waits for the rows; the result sends focus to the grid when items were found
        // and back to the text when none were.
        const bool found = SearchData(m_ui->txtSearch->text());
        line = 2;
        if (found)
            m_ui->grdLookup->setFocus();
        else
            m_ui->txtSearch->setFocus();
    });
}

void frmItemLookup::cmdOptions_Click(int Index)
{
    dialogs::handled(kScreen, "cmdOptions_Click", [&](int& line) {
        line = 1;
        if (Index == kSelect) {
            const ui::FlexGrid& grid = *m_ui->grdLookup;
            // The code is the text in column 0 of the current row, stored as a string value.
            app::state().LookupResult = db::Value(grid.TextMatrix(grid.Row(), 0).toStdString());
            accept();
        } else {
            line = 2;
            // Closing stores the number 0, unlike the empty value Load leaves, so a caller can
            // tell a closed screen from a lookup with no result.
            app::state().LookupResult = db::Value(0);
            reject();
        }
    });
}

void frmItemLookup::grdLookup_DblClick()
{
    dialogs::handled(kScreen, "grdLookup_DblClick", [&](int& line) {
        line = 1;
        // Row 0 holds the column names, so a double-click there selects nothing.
        if (m_ui->grdLookup->Row() > 0)
            cmdOptions_Click(kSelect);
    });
}

bool frmItemLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->txtSearch) {
        if (event->type() == QEvent::FocusIn)
            txtSearch_GotFocus();
        else if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // A true result swallows the key so the line edit never sees it. KeyPress is not
            // called when KeyDown has already taken the Down key.
            return txtSearch_KeyDown(key) || txtSearch_KeyPress(key);
        }
    } else if (watched == m_ui->grdLookup && event->type() == QEvent::FocusIn) {
        grdLookup_GotFocus();
    }
    // Events that were not swallowed go on to the default filter.
    return QDialog::eventFilter(watched, event);
}

void frmItemLookup::txtSearch_GotFocus()
{
    dialogs::handled(kScreen, "txtSearch_GotFocus", [&](int& line) {
        line = 1;
        m_ui->cmdSearch->setDefault(true); // Enter searches
    });
}

bool frmItemLookup::txtSearch_KeyDown(const QKeyEvent& key)
{
    bool handledKey = false;
    dialogs::handled(kScreen, "txtSearch_KeyDown", [&](int& line) {
        line = 1;
        // Any other key returns false, so txtSearch_KeyPress still gets to see it.
        if (key.key() != Qt::Key_Down)
            return;
        // The search of the last keystroke shows first, so the grid the user steps into is the one for the text.
        if (m_typing.isActive()) {
            m_typing.stop();
            runTypedSearch();
        }
        // Waits for the running search to fill the grid before focus moves into it.
        m_search->finish();
        line = 2;
        m_ui->grdLookup->setFocus();
        handledKey = true;
    });
    return handledKey;
}

bool frmItemLookup::txtSearch_KeyPress(const QKeyEvent& key)
{
    bool handledKey = false;
    dialogs::handled(kScreen, "txtSearch_KeyPress", [&](int& line) {
        line = 1;
        // The helper's result decides whether the key is swallowed here.
        handledKey = dialogs::typeInUpperCase(*m_ui->txtSearch, key);
    });
    return handledKey;
}

void frmItemLookup::grdLookup_GotFocus()
{
    dialogs::handled(kScreen, "grdLookup_GotFocus", [&](int& line) {
        line = 1;
        m_ui->cmdOptions_1->setDefault(true); // Enter selects
    });
}
