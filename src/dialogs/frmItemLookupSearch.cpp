// The item lookup's search: the statement, the grid it fills and the grid's column layout.
#include "dialogs/frmItemLookup.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "core/Convert.h"
#include "db/Connection.h"
#include "dialogs/LookupErrors.h"
#include "dialogs/NumberFormatDelegate.h"
#include "ui/FlexGrid.h"
#include "ui/SearchRunner.h"
#include "ui_frmItemLookup.h"

#include <QHeaderView>
#include <array>

namespace {

// The same screen name that the dialog's other handlers use for error reports.
const QString kScreen = QStringLiteral("frmItemLookup");

// The columns of a search with a requesting location, in the order the statement returns them.
constexpr std::array<const char*, 13> kStockColumns
    = {"Code", "Product Name", "Description", "Supplier", "Requesting On Hand", "Source On Hand", "In-Patient Markup",
        "Out-Patient Markup", "STATUS", "Packing", "List Cost", "Stock Level", "Item Classification"};
// Marks a column whose width is left as the grid set it; applyColumnLayout skips these columns.
constexpr int kUnchanged = -2;
// The visual position that the last column, Item Classification, is moved to at site MOVKAT.
constexpr int kMovkatClassPosition = 5;
// The width given to whichever column stands last once that move is made.
constexpr int kMovkatLastWidth = 1000;

/** The widths (twips) of the stock columns at a site, before the column move of site MOVKAT. */
std::array<int, 13> stockColumnWidths(const std::string& site)
{
    // At MOVKAT, both On Hand columns get width 0 and Item Classification keeps its width. At
    // BOSQ, List Cost gets 0. At any other site Item Classification gets 0, for example {1000,
    // 3000, 2000, 3000, 2000, 2000, 2000, 3000, 2000, -2, -2, 2000, 0}. Packing is never resized.
    const bool movkat = site == "MOVKAT";
    return {1000, 3000, 2000, 3000, movkat ? 0 : 2000, movkat ? 0 : 2000, 2000, 3000, 2000, kUnchanged,
        site == "BOSQ" ? 0 : kUnchanged, 2000, movkat ? kUnchanged : 0};
}

// Moving each logical column back to its own position, in ascending order, restores the order left
// by the MOVKAT move. For example, the visual order 0-4,12,5-11 becomes 0-12 again once logical 5
// through 12 have each been put back in turn.
void restoreColumnOrder(QHeaderView& header)
{
    for (int logical = 0; logical < header.count(); ++logical)
        header.moveSection(header.visualIndex(logical), logical);
}

} // namespace

std::string frmItemLookup::Search_Query(const std::string& s) const
{
    // Without a requesting location, the statement reads the item master only; the stock columns,
    // the location joins and the location status filter all depend on this flag.
    const bool stock = !m_locationID.empty();
    std::string sql = " SELECT A.ItemID AS Code";
    sql += "     ,A.ItemName AS [Product Name]";
    sql += "     ,A.ItemDesc AS Description";
    sql += "     ,B.SupplierName AS Supplier";
    if (stock) {
        sql += "     ,D.OnHand AS [Requesting On Hand]";
        sql += "     ,E.OnHand AS [Source On Hand]";
        sql += "     ,D.Markup_In AS [In-Patient Markup]";
        sql += "     ,D.Markup_Out AS [Out-Patient Markup]";
        sql += "     ,CASE ";
        sql += "         WHEN D.ItemStatus = 1";
        sql += "             THEN 'Inactive'";
        sql += "         ELSE 'Active'";
        sql += "         END AS STATUS";
    }
    sql += "     ,A.Packing";
    sql += "     ,A.ListCost AS [List Cost]";
    if (stock) {
        sql += "     ,CASE ";
        sql += "         WHEN E.OnHand > 0";
        sql += "             THEN 'With Stock'";
        sql += "         ELSE 'Without Stock'";
        sql += "         END AS [Stock Level]";
    }
    sql += "     ,C.ItemClassificationName AS [Item Classification]";
    // VOQ gets a fourteenth column after the 13 in kStockColumns, so applyColumnLayout leaves its
    // width alone.
    if (stock && app::state().ClientName == "VOQ")
        sql += ", CASE WHEN E.OnHand > 0 THEN CAST(E.OnHand AS VARCHAR) ELSE 'w/o Stock' END AS Stock ";
    sql += " FROM INVENTORY..tbInvMaster A";
    if (stock) {
        // The inner join keeps only items that are stocked at the requesting location.
        sql += " INNER JOIN INVENTORY..tbInvent D ON A.ItemID = D.ItemID AND D.LocationID = '"
            + app::sqlText(m_locationID) + "'";
    }
    sql += " LEFT OUTER JOIN INVENTORY..tbInvSupplier B ON A.SupplierID = B.SupplierID";
    sql += " LEFT OUTER JOIN INVENTORY..tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID";
    // The second inner join also keeps only items that are active at the source location. Their
    // null OnHand counts as 0 for the Stock Level column.
    if (stock) {
        sql += " INNER JOIN (";
        sql += "     SELECT ItemID";
        sql += "         ,ISNULL(OnHand, 0) AS OnHand";
        sql += "     FROM INVENTORY..tbInvent";
        sql += "     WHERE LocationID = '" + app::sqlText(m_sourceLocationID) + "'";
        sql += "         AND ItemStatus = 0";
        sql += "     ) AS E ON D.ItemID = E.ItemID";
    }
    sql += " WHERE (";
    sql += "        A.ItemStatus = 0";
    sql += "         OR A.ItemStatus IS NULL";
    sql += "         ) ";
    if (stock) {
        sql += "       AND ( D.ItemStatus = 0";
        sql += "         OR D.ItemStatus IS NULL";
        sql += "         )";
    }
    sql += "     AND ISNULL(C.IsFixedAsset, 0) <> 1";
    // A number is matched as an exact code only, for example "12" gives A.ItemID = '12'. Other
    // text matches part of the name or the whole code. Empty text adds no filter and lists every
    // item that passes the status filters.
    const bool byName = !s.empty() && !core::isNumeric(s);
    if (core::isNumeric(s))
        sql += "     AND A.ItemID = '" + app::sqlText(s) + "'";
    else if (byName)
        sql += "     AND (A.ItemName LIKE '%" + app::sqlText(s) + "%' OR A.ItemID = '" + app::sqlText(s) + "')";
    // A code that is not a number (P-0001) is found as a code too, first, before the names that hold it.
    sql += byName ? " ORDER BY CASE WHEN A.ItemID = '" + app::sqlText(s) + "' THEN 0 ELSE 1 END, A.ItemName"
                  : std::string(" ORDER BY A.ItemName");
    // The description orders items that share a name.
    sql += "     ,A.ItemDesc";
    return sql;
}

bool frmItemLookup::SearchData(const QString& s)
{
    // Found is read only after finish returns, so it reflects the search that showSearch has
    // shown.
    startSearch(s);
    m_search->finish();
    return Found();
}

void frmItemLookup::startSearch(const QString& s)
{
    // Set before the search starts; showSearch compares the first code against this trimmed text.
    m_searched = s.trimmed();
    dialogs::handled(kScreen, "SearchData", [&](int& line) {
        line = 1;
        // Only the first screenful of rows is waited for; the grid reads the rest as it scrolls.
        m_search->start(app::InvConnection(), Search_Query(s.toStdString()), ui::FlexGrid::kFirstRows,
            [this](std::future<db::Recordset>& result) { showSearch(result); });
    });
}

void frmItemLookup::showSearch(std::future<db::Recordset>& result)
{
    dialogs::handled(kScreen, "SearchData", [&](int& line) {
        line = 1;
        // The previous rows are let go before the new ones are taken. future::get rethrows a
        // failure of the search, which handled then reports.
        m_records.reset();
        m_records = std::make_unique<db::Recordset>(result.get());
        // m_found is set on every search, while m_directHit is only ever set to true here and is
        // cleared only by Load.
        m_found = m_records->recordCount() > 0;
        if (!m_found) {
            line = 2;
            showNoResult();
            return;
        }
        line = 3;
        // One item, or the item whose code was typed whole, is a direct hit.
        const QString firstCode = QString::fromStdString(m_records->at(0, 0).toText()).trimmed();
        // For example, if the text is "p-0001 " and the first code is "P-0001", they match after
        // trimming and ignoring case, so the search is a direct hit even with more rows. The ORDER
        // BY puts an exact code first.
        if (m_records->recordCount() == 1 || firstCode.compare(m_searched, Qt::CaseInsensitive) == 0) {
            m_directHit = true;
            // SearchString becomes the code as the database returns it, untrimmed.
            m_searchString = m_records->at(0, 0).toText();
        }
        showResult(*m_records);
    });
}

void frmItemLookup::showNoResult()
{
    ui::FlexGrid& grid = *m_ui->grdLookup;
    grid.setEnabled(false);
    m_ui->cmdOptions_1->setEnabled(false);
    grid.Clear();
    // The single row left is the header row.
    grid.setRows(1);
}

void frmItemLookup::showResult(const db::Recordset& records)
{
    ui::FlexGrid& grid = *m_ui->grdLookup;
    grid.setEnabled(true);
    m_ui->cmdOptions_1->setEnabled(true);
    // Drawing is held off while the data, widths, order and formats change, and is turned back on
    // once at the end.
    grid.setRedraw(false);
    grid.setDataSource(records);
    applyColumnLayout();
    formatListCost();
    fitFigures();
    grid.setRedraw(true);
}

void frmItemLookup::applyColumnLayout()
{
    ui::FlexGrid& grid = *m_ui->grdLookup;
    QHeaderView& header = *grid.horizontalHeader();
    // Widths are applied by logical index, so an order moved by an earlier search is put back
    // first.
    restoreColumnOrder(header);
    const auto widths = stockColumnWidths(app::state().ClientName);
    // Here the columns are matched by their header names. For example, Packing keeps its width,
    // and Item Classification takes widths[12], which is 0 at every site except MOVKAT.
    if (m_locationID.empty()) {
        // The master-only list is shorter: each of its columns takes the width its name has in the stock list.
        for (int col = 0; col < grid.Cols(); ++col) {
            for (std::size_t stockCol = 0; stockCol < kStockColumns.size(); ++stockCol) {
                if (grid.TextMatrix(0, col) == QLatin1String(kStockColumns[stockCol]) && widths[stockCol] != kUnchanged)
                    grid.setColWidth(col, widths[stockCol]);
            }
        }
        return;
    }
    // With stock columns, the widths apply by position, up to 13 columns; VOQ's extra column is
    // left alone.
    for (int col = 0; col < static_cast<int>(widths.size()) && col < grid.Cols(); ++col) {
        if (widths[static_cast<std::size_t>(col)] != kUnchanged)
            grid.setColWidth(col, widths[static_cast<std::size_t>(col)]);
    }
    if (app::state().ClientName == "MOVKAT") {
        // The item classification moves next to the stock figures, and what then stands last gets 1000.
        header.moveSection(header.visualIndex(grid.Cols() - 1), kMovkatClassPosition);
        grid.setColWidth(header.logicalIndex(grid.Cols() - 1), kMovkatLastWidth);
    }
}

// Codes, stock figures, markups and costs are shown whole; the names keep their widths and are cut at the right.
void frmItemLookup::fitFigures()
{
    ui::FlexGrid& grid = *m_ui->grdLookup;
    static const QStringList kTexts{"Product Name", "Description", "Supplier", "Item Classification"};
    for (int col = 0; col < grid.Cols(); ++col) {
        // Columns are told apart by their header text, so the rule holds in both the master-only
        // and the stock layouts.
        if (!kTexts.contains(grid.TextMatrix(0, col)))
            grid.setColFitsTexts(col);
    }
}

void frmItemLookup::formatListCost()
{
    ui::FlexGrid& grid = *m_ui->grdLookup;
    for (int col = 0; col < grid.Cols(); ++col) {
        const bool listCost = grid.TextMatrix(0, col) == QLatin1String("List Cost");
        // The List Cost delegate is created once and kept across searches. Every other column
        // loses its delegate, because a column's position can change between the two layouts.
        if (listCost && !grid.itemDelegateForColumn(col))
            grid.setItemDelegateForColumn(col, new dialogs::NumberFormatDelegate("0.00##", &grid));
        else if (!listCost)
            grid.setItemDelegateForColumn(col, nullptr);
    }
}
