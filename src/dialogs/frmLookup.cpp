/*
 * Looks up a supplier, a term of payment or a unit of measure, chosen by LookupType 1 to 3 through
 * the kKinds table. Search_Query builds each kind's statement from the table, matching a name
 * prefix or an exact code. Load and the Search button run that statement through a SearchRunner,
 * and Select stores the Code column of the current row in app::state().LookupResult. Errors appear
 * in a message box and the dialog stays open, except in Load, which lets them pass.
 */
#include "dialogs/frmLookup.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "core/Convert.h"
#include "db/Recordset.h"
#include "dialogs/LookupControls.h"
#include "ui/FlexGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"
#include "ui/SearchRunner.h"
#include "ui_frmLookup.h"

#include <QKeyEvent>
#include <array>
#include <stdexcept>

namespace {

constexpr int kClose = 0;
constexpr int kSelect = 1;
// Each kind's select lists the code second, so column 1 holds the code.
constexpr int kCodeColumn = 1;
// The width of column 0, which holds the name.
constexpr int kNameColumnWidth = 4200; // twips

/** What each lookup type searches: caption, the statement's head, the code and name columns, and its order. */
struct LookupKind {
    const char* caption;
    // Each head ends with its FROM clause, and each tail begins with " and", so the tail can only
    // follow the Where clause that Search_Query always adds.
    const char* select;
    const char* codeColumn;
    // True writes the code as quoted text; false writes it as a plain number.
    bool quotedCode;
    const char* nameColumn;
    const char* tail;
};

constexpr std::array<LookupKind, 3> kKinds = {{
    {"Supplier", "Select DISTINCT SupplierName as Supplier,SupplierID As Code From INVENTORY..tbinvSupplier ",
        "SupplierID", true, "SupplierName", " and  (not Status = 'I' or Status is null) ORDER by SupplierName"},
    {"Terms of Payment", "Select DISTINCT Terms AS [Terms of Payment] , TermsID as Code From INVENTORY..tbinvTerms ",
        "TermsID", false, "Terms", " and  (not Status = 'I' or Status is null) Order by Terms"},
    {"Unit of Measure",
        "Select UnitOfMeasure As [Unit of Measure], UnitOfMeasureID as Code From INVENTORY..tbinvUnitOfMeasure ",
        "UnitOfMeasureID", false, "UnitOfMeasure",
        " and ( Not Status = 'I' or Status is Null ) Order by UnitOfMeasure"},
}};

const LookupKind& kindOf(int lookupType)
{
    // The types are numbered from 1, so 2 gives Terms of Payment, and 0 or 4 throws.
    if (lookupType < 1 || lookupType > static_cast<int>(kKinds.size()))
        throw std::invalid_argument("There is no code lookup of type " + std::to_string(lookupType) + ".");
    return kKinds[static_cast<std::size_t>(lookupType - 1)];
}

} // namespace

frmLookup::frmLookup(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmLookup>())
    , m_search(std::make_unique<ui::SearchRunner>())
{
    m_ui->setupUi(this);
    dialogs::nameArrayElement(*m_ui->cmdOptions_0, "cmdOptions", kClose);
    dialogs::nameArrayElement(*m_ui->cmdOptions_1, "cmdOptions", kSelect);
    m_ui->grdLookup->setFixedCols(0);
    connect(m_ui->cmdOptions_0, &QPushButton::clicked, this, [this] { cmdOptions_Click(kClose); });
    connect(m_ui->cmdOptions_1, &QPushButton::clicked, this, [this] { cmdOptions_Click(kSelect); });
    connect(m_ui->cmdSearch, &QPushButton::clicked, this, &frmLookup::cmdSearch_Click);
    connect(m_ui->grdLookup, &ui::FlexGrid::DblClick, this, &frmLookup::grdLookup_DblClick);
    connect(m_ui->grdLookup, &ui::FlexGrid::FetchFailed, this,
        [this](const QString& description) { reportError(std::runtime_error(description.toStdString())); });
    m_ui->txtSearch->installEventFilter(this);
    m_ui->grdLookup->installEventFilter(this);
}

frmLookup::~frmLookup() = default;

void frmLookup::LookupType(int type) { m_lookupType = type; }

std::string frmLookup::SearchString() const { return m_searchString; }

void frmLookup::SearchString(const std::string& text) { m_searchString = text; }

bool frmLookup::DirectHit() const { return m_directHit; }

void frmLookup::Load()
{
    m_directHit = false;
    app::state().LookupResult = db::Value();
    // An unknown type throws here, before any search runs, and Load lets the error pass to its
    // caller.
    setWindowTitle(QString::fromLatin1(kindOf(m_lookupType).caption));
    m_ui->txtSearch->setText(QString::fromStdString(m_searchString));
    // SearchData waits, so DirectHit is already set when Load returns.
    SearchData(QString::fromStdString(m_searchString));
}

void frmLookup::Show() { ui::ModalRunner::instance().run(*this); }

std::string frmLookup::Search_Query(const std::string& s) const
{
    const LookupKind& kind = kindOf(m_lookupType);
    // For example, "acme " becomes "ACME", which gives the supplier statement SupplierName Like
    // 'ACME%'. The numeric test is made on the text as given.
    const std::string t = QString::fromStdString(s).trimmed().toUpper().toStdString();
    std::string sql = kind.select;
    if (!core::isNumeric(s))
        sql += std::string(" Where ") + kind.nameColumn + " Like '" + app::sqlText(t) + "%'";
    else if (kind.quotedCode)
        sql += std::string(" Where ") + kind.codeColumn + " = '" + app::sqlText(t) + "'";
    else // unquoted, so written as a plain number: "1,234" would otherwise read as a list
        sql += std::string(" Where ") + kind.codeColumn + " = " + core::numberText(core::toNumber(t));
    return sql + kind.tail;
}

bool frmLookup::SearchData(const QString& s)
{
    bool found = false;
    // The callback sets found by reference; found is read only after finish returns.
    startSearch(s, [&](std::future<db::Recordset>& result) { found = showResult(result.get()); });
    m_search->finish();
    return found;
}

void frmLookup::startSearch(const QString& s, std::function<void(std::future<db::Recordset>&)> show)
{
    m_search->start(app::InvConnection(), Search_Query(s.toStdString()), ui::FlexGrid::kFirstRows, std::move(show));
}

bool frmLookup::showResult(const db::Recordset& records)
{
    // The copy is kept as the grid's data source for as long as the screen is open.
    m_records = std::make_unique<db::Recordset>(records);
    const bool found = m_records->recordCount() > 0;
    // Only exactly one row counts as a direct hit here, and its Code field becomes SearchString.
    if (m_records->recordCount() == 1) {
        m_directHit = true;
        m_searchString = m_records->field("Code").toText();
    }
    ui::FlexGrid& grid = *m_ui->grdLookup;
    grid.setEnabled(found);
    m_ui->cmdOptions_1->setEnabled(found);
    // The grid takes the rows even when there are none, so an earlier result does not stay on
    // show.
    grid.setDataSource(*m_records);
    grid.setColWidth(0, kNameColumnWidth);
    return found;
}

void frmLookup::cmdSearch_Click()
{
    try {
        // The button does not wait; the callback fills the grid and moves focus once the rows
        // arrive. It catches its own errors, because they happen outside the outer try.
        startSearch(m_ui->txtSearch->text(), [this](std::future<db::Recordset>& result) {
            try {
                if (showResult(result.get()))
                    m_ui->grdLookup->setFocus();
                else
                    m_ui->txtSearch->setFocus();
            } catch (const std::exception& error) {
                reportError(error);
            }
        });
    } catch (const std::exception& error) {
        reportError(error);
    }
}

void frmLookup::reportError(const std::exception& error)
{
    // This screen serves the record classes and has no error box of its own: say what failed, let the user go on.
    ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Exclamation);
    m_ui->txtSearch->setFocus();
}

void frmLookup::cmdOptions_Click(int Index)
{
    // Any index other than kSelect closes the dialog, leaving LookupResult as Load cleared it.
    if (Index != kSelect) {
        reject();
        return;
    }
    ui::FlexGrid& grid = *m_ui->grdLookup;
    // With only the header row there is nothing to select, so the dialog stays open.
    if (grid.Rows() < 2)
        return;
    // Text reads the cell at the current row and the column set here.
    grid.setCol(kCodeColumn);
    app::state().LookupResult = db::Value(grid.Text().toStdString());
    accept();
}

void frmLookup::grdLookup_DblClick() { cmdOptions_Click(kSelect); }

bool frmLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Enter searches from the search text and selects from the grid.
        if (watched == m_ui->txtSearch)
            m_ui->cmdSearch->setDefault(true);
        else if (watched == m_ui->grdLookup)
            m_ui->cmdOptions_1->setDefault(true);
    } else if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (watched == m_ui->txtSearch)
            return dialogs::typeInUpperCase(*m_ui->txtSearch, key);
        if (watched == m_ui->grdLookup)
            return grdLookup_KeyPress(key);
    }
    return QDialog::eventFilter(watched, event);
}

bool frmLookup::grdLookup_KeyPress(const QKeyEvent& key)
{
    QLineEdit& search = *m_ui->txtSearch;
    const QString text = key.text().toUpper();
    // For example, "b" typed in the grid replaces the search text with "B" and puts the cursor
    // after it. Digits and other keys fall through.
    if (text.size() == 1 && text[0] >= QLatin1Char('A') && text[0] <= QLatin1Char('Z')) {
        // Typing a letter in the grid starts a new search text; no search runs until the user asks for one.
        search.setFocus();
        search.setText(text);
        search.setCursorPosition(1);
        return true;
    }
    if (key.key() == Qt::Key_Backspace) {
        const QString trimmed = search.text().trimmed();
        // Backspace removes the last character of the trimmed text, an empty text stays empty, and
        // focus stays on the grid.
        search.setText(trimmed.isEmpty() ? trimmed : trimmed.chopped(1));
        return true;
    }
    return false;
}

void frmLookup::done(int result)
{
    // Accept and reject both end here, so the search stops and the rows are let go on either path.
    m_search->stop();
    m_records.reset();
    QDialog::done(result);
}
