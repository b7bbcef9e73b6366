/*
 * Lists a unit's plan items for a source in a grid, lets the user tick lines and type quantities,
 * and turns the ticked lines into PlanItem values. Load sets the source and unit, fills the
 * categories and then the items. Changing the category or the in-stock box reloads the items. Each
 * reload clears Tick All and reapplies the search filter. Ticks are kept as "." in column 0 and
 * quantities as grid text, and OK reads both back.
 */
#include "dialogs/frmAPPItems.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "core/Convert.h"
#include "db/Recordset.h"
#include "ui/Prompter.h"
#include "ui_frmAPPItems.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

// Grid column indexes, in the order of the format string; ColumnCount is the number of columns.
enum Column { Tick, Code, Name, Unit, PlanLeft, Quantity, UnitCost, Retail, OnHand, ColumnCount };

// Each row is one string: the name, a hundred blanks, then the ID. loadCategories splits it at the
// last blank.
const char* const kCategories = "Select  Category + space(100) + CategoryID [Category] FROM inventory..tbInvCategory "
                                "Where Active = 1  and rtrim(isnull(categoryid,'')) <> '' Order by CategoryID";

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// The retail flag as the lines keep it: "Y" or "N", from the flag or its letter.
QString retailFlag(const db::Value& value)
{
    // Text already "Y" or "N" passes through; any other value goes by its truth, so a true flag
    // gives "Y".
    const std::string text = value.toText();
    if (text == "Y" || text == "N")
        return qtext(text);
    return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
}
double number(const QString& text)
{
    // Text that is not numeric counts as zero, so an empty Quantity cell gives 0.
    return core::isNumeric(text.toStdString()) ? core::toNumber(text.toStdString()) : 0;
}

} // namespace

frmAPPItems::frmAPPItems(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmAPPItems>())
{
    m_ui->setupUi(this);
    ui::FlexGrid& grid = *m_ui->grdItems;
    grid.setFixedCols(0);
    grid.setCols(ColumnCount);
    grid.setFormatString(QStringLiteral("   |<Code    |<Item                                         |<Unit     "
                                        "|Plan Left|Quantity|Unit Cost|Retail|On Hand"));
    // The filter receives the grid's key presses before the grid does, so Space, Backspace and
    // digits can tick lines and type quantities (see eventFilter).
    grid.installEventFilter(this);
    connect(m_ui->cboCategory, &QComboBox::activated, this, &frmAPPItems::cboCategory_Click);
    connect(m_ui->chkInStock, &QCheckBox::toggled, this, &frmAPPItems::cboCategory_Click);
    connect(m_ui->txtSearch, &QLineEdit::textChanged, this, &frmAPPItems::txtSearch_Change);
    connect(m_ui->chkTickAll, &QCheckBox::clicked, this, &frmAPPItems::chkTickAll_Click);
    // Only a click in the tick column toggles a tick; clicks on other columns just move the
    // current cell.
    connect(&grid, &ui::FlexGrid::Click, this, [this] {
        if (m_ui->grdItems->Col() == Tick)
            toggleTick();
    });
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmAPPItems::cmdOK_Click);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmAPPItems::~frmAPPItems() = default;

void frmAPPItems::Load(const std::string& sourceID, const std::string& unitID)
{
    m_sourceID = sourceID;
    m_unitID = unitID;
    // Lines picked on an earlier showing are forgotten, so picked() is empty until OK is pressed
    // again.
    m_picked.clear();
    loadCategories();
    loadItems();
}

void frmAPPItems::loadCategories()
{
    db::Recordset rows = app::InvConnection().open(kCategories);
    QComboBox& combo = *m_ui->cboCategory;
    combo.clear();
    // The "%" of "None" goes to the procedure as its category, matching all categories.
    combo.addItem(QStringLiteral("None"), QStringLiteral("%"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The name, a hundred blanks, then the identifier.
        const QString entry = qtext(rows.field("Category").toText());
        // With "Office" followed by the blanks and then "OF1", section(-1) gives "OF1". The name
        // is the text before it with the blanks trimmed, and the ID becomes the entry's data.
        const QString id = entry.section(u' ', -1);
        combo.addItem(entry.left(entry.size() - id.size()).trimmed(), id);
    }
}

void frmAPPItems::loadItems()
{
    const std::string category = m_ui->cboCategory->currentData().toString().toStdString();
    // The statement runs before the grid is touched, so if it throws, the grid keeps the previous
    // list.
    db::Recordset rows = app::InvConnection().open("INVENTORY..sp_InvReq_LoadRequestList '" + app::sqlText(m_sourceID)
        + "', '" + app::sqlText(m_unitID) + "', '%', '" + app::sqlText(category) + "', '"
        + (m_ui->chkInStock->isChecked() ? "True" : "False") + "'");
    ui::FlexGrid& grid = *m_ui->grdItems;
    grid.setRedraw(false);
    // There is one header row plus one row per item, and always at least one data row: with no
    // items the grid has 2 rows, with 5 items it has 6.
    grid.setRows(std::max<int>(2, static_cast<int>(rows.recordCount()) + 1));
    // Row 1 is blanked first because, when nothing is found, it is the only data row and would
    // otherwise keep the previous list's first line.
    for (int col = 0; col < ColumnCount; ++col)
        grid.setTextMatrix(1, col, {});
    int row = 1;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++row) {
        const auto text = [&](const char* field) { return qtext(rows.field(field).toText()); };
        // Quantity and Tick start empty on every load, so a reload drops the quantities typed so
        // far.
        const QString cells[] = {QString(), text("ItemID"), text("ItemName"), text("UnitOfMeasure"), text("PPMP"),
            QString(), text("UnitCost"), retailFlag(rows.field("ForRetail")), text("OnHand")};
        for (int col = 0; col < ColumnCount; ++col)
            grid.setTextMatrix(row, col, cells[col]);
    }
    grid.setRedraw(true);
    m_ui->chkTickAll->setChecked(false);
    // The new list is filtered by whatever is already in the search box.
    txtSearch_Change();
}

void frmAPPItems::cboCategory_Click()
{
    try {
        loadItems();
    } catch (const std::exception& error) {
        showError(error);
    }
}

void frmAPPItems::txtSearch_Change()
{
    const QString wanted = m_ui->txtSearch->text().trimmed();
    ui::FlexGrid& grid = *m_ui->grdItems;
    // A row is shown when the search text is empty or appears, ignoring case, in the row's code or
    // name.
    for (int row = 1; row < grid.Rows(); ++row) {
        const bool shown = wanted.isEmpty() || grid.TextMatrix(row, Code).contains(wanted, Qt::CaseInsensitive)
            || grid.TextMatrix(row, Name).contains(wanted, Qt::CaseInsensitive);
        grid.setRowHidden(row - 1, !shown);
    }
}

void frmAPPItems::chkTickAll_Click()
{
    const bool ticked = m_ui->chkTickAll->isChecked();
    ui::FlexGrid& grid = *m_ui->grdItems;
    for (int row = 1; row < grid.Rows(); ++row) {
        // Only the lines the search leaves visible are ticked or cleared.
        if (!grid.isRowHidden(row - 1))
            setTick(row, ticked);
    }
}

void frmAPPItems::setTick(int row, bool ticked)
{
    ui::FlexGrid& grid = *m_ui->grdItems;
    // Lines without a code, such as the blank row of an empty list, can never be ticked.
    if (grid.TextMatrix(row, Code).isEmpty())
        return;
    grid.setTextMatrix(row, Tick, ticked ? QStringLiteral(".") : QString());
}

void frmAPPItems::toggleTick()
{
    const ui::FlexGrid& grid = *m_ui->grdItems;
    setTick(grid.Row(), grid.TextMatrix(grid.Row(), Tick).isEmpty());
}

// Digits typed on a line make up its quantity, which ticks it; Backspace takes the last digit back.
void frmAPPItems::typeQuantity(const QString& key)
{
    ui::FlexGrid& grid = *m_ui->grdItems;
    const int row = grid.Row();
    // A blank line takes no quantity.
    if (grid.TextMatrix(row, Code).isEmpty())
        return;
    QString quantity = grid.TextMatrix(row, Quantity);
    if (key == u"\b")
        quantity.chop(1);
    else if (quantity.size() < 9)
        quantity += key;
    grid.setTextMatrix(row, Quantity, quantity);
    // Digits tick the line, but clearing all of them does not untick it. For example, typing "1"
    // and then Backspace leaves the line ticked with an empty quantity.
    setTick(row, !quantity.isEmpty() || !grid.TextMatrix(row, Tick).isEmpty());
}

bool frmAPPItems::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->grdItems && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            toggleTick();
            // Returning true keeps the key from the grid, so Space does not also reach the grid's
            // own handling.
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            typeQuantity(QStringLiteral("\b"));
            return true;
        }
        // Only single-character digit keys count; letters and other keys go on to the grid as
        // usual.
        if (key->text().size() == 1 && key->text().front().isDigit()) {
            typeQuantity(key->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAPPItems::cmdOK_Click()
{
    const ui::FlexGrid& grid = *m_ui->grdItems;
    m_picked.clear();
    // All ticked rows are taken, including rows the search currently hides, in grid order. A
    // ticked line with no quantity yields quantity 0.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, Tick) != u".")
            continue;
        m_picked.push_back({grid.TextMatrix(row, Code).toStdString(), grid.TextMatrix(row, Name).toStdString(),
            grid.TextMatrix(row, Unit).toStdString(), number(grid.TextMatrix(row, Quantity)),
            number(grid.TextMatrix(row, UnitCost)), grid.TextMatrix(row, Retail).toStdString(),
            number(grid.TextMatrix(row, OnHand))});
    }
    accept();
}

void frmAPPItems::showError(const std::exception& error)
{
    ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Exclamation);
}
