/*
 * Picks an employee code from a list that narrows as the search text changes. Typing restarts a
 * zero-interval timer, whose timeout starts a search through the SearchRunner. The search's
 * callback binds the resulting recordset to the grid and enables OK only when rows came back. Down
 * in the search box and Form_Load wait for the latest search before going on. done stops the timer
 * and the search and clears Code unless the dialog was accepted.
 */
#include "dialogs/frmDispenser.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "db/Recordset.h"
#include "dialogs/LookupControls.h"
#include "startup/GridFocusColours.h"
#include "ui/FlexGrid.h"
#include "ui/Prompter.h"
#include "ui/SearchRunner.h"
#include "ui_frmDispenser.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <cmath>

frmDispenser::frmDispenser(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmDispenser>())
    , m_search(std::make_unique<ui::SearchRunner>())
{
    m_ui->setupUi(this);
    // A zero timer fires once the keystrokes already waiting have been handled: a burst typed while a search runs
    // becomes one search for the latest text.
    m_typing.setSingleShot(true);
    m_typing.setInterval(0);
    connect(&m_typing, &QTimer::timeout, this, &frmDispenser::runTypedSearch);
    connect(m_ui->txtSearch, &QLineEdit::textChanged, &m_typing, qOverload<>(&QTimer::start));
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmDispenser::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmDispenser::cmdCancel_Click);
    ui::FlexGrid& list = *m_ui->flexMSHList;
    connect(&list, &ui::FlexGrid::DblClick, this, &frmDispenser::chooseIfListed);
    connect(&list, &ui::FlexGrid::FetchFailed, this,
        [](const QString& description) { ui::Prompter::instance().message(description, ui::Icon::Exclamation); });
    // A click arms the first-row Up, while moving to another cell disarms it; see
    // flexMSHList_KeyDown.
    connect(&list, &ui::FlexGrid::Click, this, [this] { m_upArmed = true; });
    connect(&list, &ui::FlexGrid::EnterCell, this, [this] { m_upArmed = false; });
    connect(&list, &ui::FlexGrid::KeyPress, this, [this](int keyAscii) {
        // Key code 13 is Enter, which chooses the current line like a double-click.
        if (keyAscii == 13)
            chooseIfListed();
    });
    m_ui->txtSearch->installEventFilter(this);
    list.installEventFilter(this);
    // The grid starts as an empty two-column list with its headings until the first search fills
    // it.
    resetGrid();
}

frmDispenser::~frmDispenser() = default;

void frmDispenser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list is loaded only on the first showing, so showing the dialog again keeps the search
    // and list as they are.
    if (!m_loaded)
        Form_Load();
}

void frmDispenser::Form_Load()
{
    m_loaded = true;
    m_code.clear();
    if (!m_searchString.empty()) {
        // The text is set in capitals to match what typeInUpperCase lets the user type.
        const QSignalBlocker quiet(m_ui->txtSearch); // the list is filled once, below
        m_ui->txtSearch->setText(QString::fromStdString(m_searchString).toUpper());
    }
    LoadEmployeeList();
    m_ui->txtSearch->setFocus();
}

void frmDispenser::resetGrid()
{
    ui::FlexGrid& list = *m_ui->flexMSHList;
    list.Clear();
    list.setFixedCols(0);
    list.setCols(2);
    list.setRows(2);
    layoutGrid();
}

// Whatever the procedure calls its first two columns, they show as code and name.
void frmDispenser::layoutGrid()
{
    ui::FlexGrid& list = *m_ui->flexMSHList;
    list.setFormatString(QStringLiteral("<Code |<Name"));
    // The width is converted to twips and split one fifth for the code and four fifths for the
    // name: 7500 twips gives 1500 and 6000.
    const int fifth = static_cast<int>(std::lround(list.width() * ui::FlexGrid::kTwipsPerPixel / 5.0));
    list.setColWidth(0, fifth);
    list.setColWidth(1, 4 * fifth);
}

void frmDispenser::LoadEmployeeList()
{
    // Stopping the timer first keeps a pending keystroke from starting the same search a second
    // time after this one.
    m_typing.stop();
    runTypedSearch();
    // finish waits for the search just started, so the list is filled when LoadEmployeeList
    // returns.
    m_search->finish();
}

void frmDispenser::runTypedSearch()
{
    try {
        // Only the first kFirstRows rows are awaited; showEmployees runs when they are ready.
        m_search->start(app::InvConnection(),
            "inventory..sp_Inv_ListEmployees '" + app::likeText(m_ui->txtSearch->text().toStdString()) + "'",
            ui::FlexGrid::kFirstRows, [this](std::future<db::Recordset>& result) { showEmployees(result); });
    } catch (const std::exception& error) {
        ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Exclamation);
    }
}

void frmDispenser::showEmployees(std::future<db::Recordset>& result)
{
    // The old recordset is released before the new one is taken. If fetching fails, m_employees
    // stays null, the grid is left empty and OK is disabled.
    m_employees.reset();
    try {
        m_employees = std::make_unique<db::Recordset>(result.get());
    } catch (const std::exception& error) {
        ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Exclamation);
    }
    resetGrid();
    const bool found = m_employees && m_employees->recordCount() > 0;
    if (found) {
        m_ui->flexMSHList->setDataSource(*m_employees);
        // Binding the recordset brings the procedure's own headings and widths, so the layout is
        // applied again after it.
        layoutGrid();
    }
    m_ui->cmdOK->setEnabled(found);
    // Resetting the grid may lose its colours, so they are reapplied for whether it has the focus
    // now.
    modInventory::SetGridFocusColours(*m_ui->flexMSHList, m_ui->flexMSHList->hasFocus());
}

void frmDispenser::cmdOK_Click()
{
    const ui::FlexGrid& list = *m_ui->flexMSHList;
    // The code is column 0 of the current row.
    m_code = list.TextMatrix(list.Row(), 0).toStdString();
    accept();
}

void frmDispenser::cmdCancel_Click() { reject(); }

void frmDispenser::chooseIfListed()
{
    // OK is enabled only while the list has rows, so a double-click or Enter on an empty list
    // picks nothing.
    if (m_ui->cmdOK->isEnabled())
        cmdOK_Click();
}

void frmDispenser::mouseDoubleClickEvent(QMouseEvent* event)
{
    QDialog::mouseDoubleClickEvent(event);
    chooseIfListed();
}

bool frmDispenser::eventFilter(QObject* watched, QEvent* event)
{
    ui::FlexGrid& list = *m_ui->flexMSHList;
    if (watched == m_ui->txtSearch) {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_ui->txtSearch, &QLineEdit::selectAll); // after the click that placed the cursor
        else if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // Down is handled first. Otherwise a key with lower-case letters is sent again in
            // capitals and the original is swallowed; any other key reaches the box unchanged.
            return txtSearch_KeyDown(key) || dialogs::typeInUpperCase(*m_ui->txtSearch, key);
        }
    } else if (watched == &list) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (event->type() == QEvent::FocusIn)
                m_upArmed = true;
            modInventory::SetGridFocusColours(list, event->type() == QEvent::FocusIn);
        } else if (event->type() == QEvent::KeyPress) {
            return flexMSHList_KeyDown(static_cast<const QKeyEvent&>(*event));
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmDispenser::txtSearch_KeyDown(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Down)
        return false;
    // The list the user steps into is the one for the text.
    if (m_typing.isActive())
        LoadEmployeeList();
    else
        m_search->finish();
    m_ui->flexMSHList->setFocus();
    return true;
}

// Up or Page Up on the first line: the first press stays in the list, the second goes back to the search text.
bool frmDispenser::flexMSHList_KeyDown(const QKeyEvent& key)
{
    if ((key.key() != Qt::Key_Up && key.key() != Qt::Key_PageUp) || m_ui->flexMSHList->Row() != 1)
        return false;
    if (m_upArmed)
        m_upArmed = false;
    else
        m_ui->txtSearch->setFocus();
    return true;
}

void frmDispenser::done(int result)
{
    // Any close other than OK, including Escape, leaves Code empty.
    if (result != QDialog::Accepted)
        m_code.clear();
    m_typing.stop();
    // Stopping the timer and the search keeps a late result from reaching the dialog once it has
    // closed.
    m_search->stop();
    m_employees.reset();
    QDialog::done(result);
}
