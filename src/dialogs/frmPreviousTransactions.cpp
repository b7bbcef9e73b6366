/*
 * Lets the user pick lines of an earlier withdraw request or consolidation to reuse. Form_Load and
 * every change of the search text rebuild the document grid from both tables. Entering a document
 * row reloads its lines, and each reload unticks every line and the All box. Ticks are kept only
 * in column 0 of the lines grid, as a mark and a colour, and cmdOK_Click reads them back into
 * m_lines. Database errors in these reloads go through reported, so a box shows them and the
 * dialog stays open.
 */
#include "dialogs/frmPreviousTransactions.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "ui/FlexGrid.h"
#include "ui/Prompter.h"
#include "ui_frmPreviousTransactions.h"

#include <QCheckBox>
#include <QColor>
#include <QPushButton>

namespace {

// In the documents grid, column 1 holds the document number and column 5 holds Stat; the layout
// gives Stat no heading, and loadLines reads both columns.
const QString documentFormat
    = QStringLiteral("   |<MRIS #                |<Transaction Date    |<Source Location       "
                     "                      |<Target Location                             ");
// Column 0 is the tick column; the data columns follow from 1 (Code) to 10 (Category), in the
// query's order.
const QString lineFormat
    = QStringLiteral("    |<Code         |<Product Name                                                          "
                     "                    |<UOM           |<Supplier                                              "
                     "         |<Classification                                      |<Listcost |<Req Quantity  "
                     "|<On Hand   |< Retail |<Category                                 ");
// Any text in column 0 other than this mark counts as unticked, both when double-clicking and when
// OK collects the lines.
const QString ticked = QStringLiteral(".");
// The tick column shows a ticked line by its colour as well as its mark.
const QColor tickedColour(0xC0, 0xFF, 0xC0);

// The picker's own statements report their errors in a box and the picker stays open.
template <typename Body>
void reported(Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Critical);
    }
}

// Builds one half of the document list: one row per document number, with max() picking a date and
// the location names for each group. Stat is fixed to origin ("0" for requests, "1" for
// consolidations), which tells loadLines which table holds the lines. search goes between %
// wildcards as it is given.
std::string documentsOf(const std::string& table, const char* origin, const std::string& source,
    const std::string& target, const std::string& search)
{
    return "select a.Documentnumber,max(a.transdate) as Transdate,  max(source.location) as SourceLocation,  "
           "Max(target.location) as TargetLocation  ,Stat = '"
        + std::string(origin) + "'  from inventory.." + table
        + " a  left join inventory..tbinvlocation as source on a.locationid = source.locationid   left join "
          "inventory..tbinvlocation as target on a.targetlocationid = target.locationid  where a.locationid = '"
        + app::sqlText(source) + "' and  a.targetlocationid = '" + app::sqlText(target)
        + "'  and a.Documentnumber like '%" + search + "%'  group by a.documentnumber ";
}

} // namespace

frmPreviousTransactions::frmPreviousTransactions(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmPreviousTransactions>())
{
    m_ui->setupUi(this);
    // Each keystroke reruns the document query; reported turns a failing query into a message box.
    connect(m_ui->txtSearch, &QLineEdit::textChanged, this, [this] { reported([&] { loadDocuments(); }); });
    connect(m_ui->grdMRIS, &ui::FlexGrid::EnterCell, this, [this] { reported([&] { loadLines(); }); });
    connect(m_ui->grdDetails, &ui::FlexGrid::DblClick, this, &frmPreviousTransactions::grdDetails_DblClick);
    connect(m_ui->chkAll, &QCheckBox::clicked, this, &frmPreviousTransactions::chkAll_Click);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmPreviousTransactions::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmPreviousTransactions::reject);
}

frmPreviousTransactions::~frmPreviousTransactions() = default;

void frmPreviousTransactions::Form_Load()
{
    // cmdOK_Click only appends, so this is where lines picked during an earlier showing are
    // dropped.
    m_lines.clear();
    reported([&] { loadDocuments(); });
}

void frmPreviousTransactions::loadDocuments()
{
    std::string search = m_ui->txtSearch->text().toStdString();
    // Apostrophes are removed before the text goes inside the quoted LIKE pattern: typing ab'c
    // searches for abc.
    std::erase(search, '\'');
    // UNION ALL keeps the rows of both tables, and the final order by sorts the combined list with
    // the newest transdate first.
    const db::Recordset documents
        = app::InvConnection().open(documentsOf("tbinvwithdrawrequest", "0", m_source, m_target, search) + " UNION ALL "
            + documentsOf("tbinvwithdrawrequestConsolidation", "1", m_source, m_target, search)
            + " order by transdate desc");
    ui::FlexGrid& grid = *m_ui->grdMRIS;
    // Both grids go back to a header row and one empty row, so an empty result leaves blank grids
    // and not the previous document's lines.
    grid.Clear();
    grid.setRows(2);
    m_ui->grdDetails->Clear();
    m_ui->grdDetails->setRows(2);
    // When rows are found, the first document is selected and its lines are loaded at once; when
    // none are found, the lines grid stays empty.
    if (documents.recordCount() > 0) {
        grid.setDataSource(documents);
        grid.setRow(1);
        loadLines();
    }
    grid.setFormatString(documentFormat);
}

void frmPreviousTransactions::loadLines()
{
    m_ui->chkAll->setChecked(false);
    const ui::FlexGrid& documents = *m_ui->grdMRIS;
    const int row = documents.Row();
    // Row 0 is the header; an unbound grid has only the blank row left by loadDocuments, so no
    // statement runs.
    if (row < 1 || !documents.isBound())
        return;
    // Stat decides the table: "0" reads request lines, and any other value reads consolidation
    // lines.
    const std::string table
        = documents.TextMatrix(row, 5) == u"0" ? "tbinvwithdrawrequest" : "tbinvwithdrawrequestConsolidation";
    // The inner join drops lines whose item is missing from the master. On hand comes from the
    // document's own location. forRetail is "N" only when the flag is 0; a null flag becomes '1',
    // so it shows "Y".
    const db::Recordset lines = app::InvConnection().open(
        "Select A.ItemID as Code, isnull(A.ItemName,'') +  isnull(A.ItemDesc,'')  As [Product Name], "
        "F.UnitofMeasure, B.SupplierName As Supplier,C.ItemClassificationName,A.ListCost,  G.Quantity,  d.onhand, "
        "case when isnull(a.forRetail,'1') = 0 then 'N' else 'Y' end  as forRetail , E.Category  From inventory.."
        + table
        + " G inner join INVENTORY..tbInvMaster A on G.itemid = A.itemid Left Outer Join INVENTORY..tbInvent D ON "
          "A.ItemID = D.ItemID and g.locationid = d.locationid Left Outer Join INVENTORY..tbInvSupplier B ON "
          "A.SupplierID = B.SupplierID Left Outer join INVENTORY..tbInvClassification C ON A.ItemClassificationID = "
          "C.ItemClassificationID left join inventory..tbinvUnitofMeasure F on a.unitofmeasureid = "
          "f.unitofmeasureid left join inventory..tbinvCategory E on a.ItemCategory = E.CategoryID Where "
          "isnull(d.itemstatus,0) = 0 and  isnull(a.itemstatus,0) = 0  and IsNull(C.IsFixedAsset,0) <> 1 and    "
          "G.documentnumber = '"
        + app::sqlText(documents.TextMatrix(row, 1).toStdString()) + "' ");
    ui::FlexGrid& grid = *m_ui->grdDetails;
    grid.Clear();
    grid.setRows(2);
    if (lines.recordCount() > 0)
        grid.setDataSource(lines);
    grid.setFormatString(lineFormat);
    // Every row, the blank one included, is unticked, which also clears any tick colour left in
    // column 0.
    for (int line = 1; line < grid.Rows(); ++line)
        tick(line, false);
}

void frmPreviousTransactions::tick(int row, bool on)
{
    ui::FlexGrid& grid = *m_ui->grdDetails;
    grid.setTextMatrix(row, 0, on ? ticked : QString());
    grid.setCellBackColor(row, 0, on ? tickedColour : QColor());
}

void frmPreviousTransactions::grdDetails_DblClick()
{
    const ui::FlexGrid& grid = *m_ui->grdDetails;
    const int row = grid.Row();
    // Rows with no code in column 1, such as the blank row of an empty grid, cannot be ticked; a
    // double click toggles the others.
    if (row >= 1 && !grid.TextMatrix(row, 1).isEmpty())
        tick(row, grid.TextMatrix(row, 0) != ticked);
}

void frmPreviousTransactions::chkAll_Click()
{
    // Every line that has a code is set to the box's new state, not toggled one by one.
    for (int row = 1; row < m_ui->grdDetails->Rows(); ++row)
        if (!m_ui->grdDetails->TextMatrix(row, 1).isEmpty())
            tick(row, m_ui->chkAll->isChecked());
}

void frmPreviousTransactions::cmdOK_Click()
{
    const ui::FlexGrid& grid = *m_ui->grdDetails;
    // Lines are collected in grid order. The PickedLine fields take columns 1, 2, 4, 5, 6, 8, 9, 3
    // and 7, so the UOM in column 3 lands in unitOfMeasure, after forRetail.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 0) != ticked)
            continue;
        auto cell = [&](int col) { return grid.TextMatrix(row, col).toStdString(); };
        m_lines.push_back({cell(1), cell(2), cell(4), cell(5), cell(6), cell(8), cell(9), cell(3), cell(7)});
    }
    accept();
}
