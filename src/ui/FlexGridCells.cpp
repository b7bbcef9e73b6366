/*
 * Stores the grid's cells as rows that either own their texts or read them from a Recordset object
 * made from the bound one. A row whose cells vector is empty reads through sourceRow and the field
 * offset m_sourceFirstCol; its first write copies all its source texts into it (ownedRow), and
 * from then on it no longer reads the recordset. Background colours are kept per row in a hash
 * keyed by column. Row 0 is the header and always stays: setRows, insertRow and removeRow all
 * refuse to drop it.
 */
#include "ui/FlexGridCells.h"

#include "db/Recordset.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ui {

namespace {

[[noreturn]] void outOfRange(const char* what, int index, int count)
{
    throw std::out_of_range(std::string("FlexGrid: ") + what + " " + std::to_string(index) + " is outside 0 to "
        + std::to_string(count - 1) + ".");
}

} // namespace

FlexGridCells::FlexGridCells()
    : m_rows(2)
{
}

FlexGridCells::~FlexGridCells() = default;

void FlexGridCells::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        outOfRange("row", row, Rows());
}

void FlexGridCells::checkCell(int row, int col) const
{
    checkRow(row);
    if (col < 0 || col >= m_cols)
        outOfRange("column", col, m_cols);
}

void FlexGridCells::setRows(int rows)
{
    if (rows < 1)
        throw std::invalid_argument("FlexGrid: the row count must keep the header row, not " + std::to_string(rows));
    m_rows.resize(static_cast<std::size_t>(rows));
}

void FlexGridCells::setCols(int cols)
{
    if (cols < 0)
        throw std::invalid_argument("FlexGrid: a column count cannot be " + std::to_string(cols));
    for (GridRow& row : m_rows) {
        // Rows still reading the recordset stay empty, so they keep reading through sourceText.
        if (!row.cells.empty())
            row.cells.resize(static_cast<std::size_t>(cols));
        // Colours of columns beyond the new count are dropped.
        row.backColors.removeIf([cols](const auto& entry) { return entry.key() >= cols; });
    }
    // A recordset field cut off stays cut off when columns come back.
    m_sourceCols = std::clamp(cols - m_sourceFirstCol, 0, m_sourceCols);
    m_cols = cols;
}

QString FlexGridCells::sourceText(const GridRow& row, int col) const
{
    const int field = col - m_sourceFirstCol;
    // Fixed columns (field below 0), cut fields and rows with no source row read "".
    if (row.sourceRow < 0 || field < 0 || field >= m_sourceCols)
        return {};
    return QString::fromStdString(m_source->at(static_cast<std::size_t>(row.sourceRow), field).toText());
}

QString FlexGridCells::text(int row, int col) const
{
    checkCell(row, col);
    const GridRow& gridRow = m_rows[static_cast<std::size_t>(row)];
    return gridRow.cells.empty() ? sourceText(gridRow, col) : gridRow.cells[static_cast<std::size_t>(col)];
}

FlexGridCells::GridRow& FlexGridCells::ownedRow(int row)
{
    GridRow& gridRow = m_rows[static_cast<std::size_t>(row)];
    if (gridRow.cells.empty()) {
        // The whole row is copied at once so its later reads never mix owned and source texts.
        gridRow.cells.resize(static_cast<std::size_t>(m_cols));
        for (int col = 0; col < m_cols; ++col)
            gridRow.cells[static_cast<std::size_t>(col)] = sourceText(gridRow, col);
    }
    return gridRow;
}

void FlexGridCells::setText(int row, int col, const QString& text)
{
    checkCell(row, col);
    ownedRow(row).cells[static_cast<std::size_t>(col)] = text;
}

QColor FlexGridCells::backColor(int row, int col) const
{
    checkCell(row, col);
    // A column with no entry gives a default, invalid QColor.
    return m_rows[static_cast<std::size_t>(row)].backColors.value(col);
}

void FlexGridCells::setBackColor(int row, int col, const QColor& color)
{
    checkCell(row, col);
    QHash<int, QColor>& colors = m_rows[static_cast<std::size_t>(row)].backColors;
    if (color.isValid())
        colors.insert(col, color);
    else
        colors.remove(col);
}

void FlexGridCells::bind(const db::Recordset& records, int firstCol)
{
    m_source = std::make_unique<db::Recordset>(records);
    m_sourceFirstCol = firstCol;
    m_sourceCols = static_cast<int>(records.fieldCount());
    m_cols = firstCol + m_sourceCols;
    // Every earlier row and text is discarded; record r shows at grid row r + 1.
    m_rows.assign(records.recordCount() + 1, GridRow{});
    for (std::size_t row = 0; row < records.recordCount(); ++row)
        m_rows[row + 1].sourceRow = static_cast<int>(row);
    GridRow& header = m_rows.front();
    // The header owns its texts; the fixed columns' header cells stay "".
    header.cells.resize(static_cast<std::size_t>(m_cols));
    for (int field = 0; field < m_sourceCols; ++field)
        header.cells[static_cast<std::size_t>(firstCol + field)] = QString::fromStdString(records.column(field).name);
}

bool FlexGridCells::canFetchMore() const
{
    // More rows come only while the last grid row shows the last record read: 100 records read
    // give 101 rows ending at sourceRow 99, and 99 + 1 == 100; a row inserted or removed since
    // breaks this.
    return m_source && m_source->canFetchMore() && m_rows.back().sourceRow + 1 == static_cast<int>(m_rows.size()) - 1;
}

int FlexGridCells::fetchSourceRows(int count)
{
    // Returns the number of records read, 0 when no more can be read.
    return canFetchMore() ? static_cast<int>(m_source->fetchMore(static_cast<std::size_t>(count))) : 0;
}

void FlexGridCells::showFetchedRows()
{
    // Starts at the first record not yet shown: with 101 rows, record 100.
    for (auto row = static_cast<std::size_t>(m_rows.size() - 1); row < m_source->recordCount(); ++row) {
        GridRow shown;
        shown.sourceRow = static_cast<int>(row);
        m_rows.push_back(std::move(shown));
    }
}

void FlexGridCells::clear()
{
    m_source.reset();
    m_sourceFirstCol = 0;
    // With no source fields, sourceText returns "" for every row not owning its texts; counts
    // stay.
    m_sourceCols = 0;
    for (GridRow& row : m_rows)
        row = GridRow{};
}

void FlexGridCells::insertRow(int index, const QStringList& texts)
{
    // Index Rows() appends; index 0 is refused so the header stays first.
    if (index < 1 || index > Rows())
        outOfRange("new row", index, Rows() + 1);
    GridRow row;
    row.cells.resize(static_cast<std::size_t>(m_cols));
    // Extra texts are ignored; missing ones leave "".
    for (int col = 0; col < m_cols && col < texts.size(); ++col)
        row.cells[static_cast<std::size_t>(col)] = texts[col];
    m_rows.insert(m_rows.begin() + index, std::move(row));
}

void FlexGridCells::removeRow(int index)
{
    checkRow(index);
    if (index == 0)
        throw std::logic_error("FlexGrid: the header row cannot be removed.");
    // At least one data row always stays.
    if (Rows() <= 2)
        throw std::logic_error("FlexGrid: the last data row cannot be removed.");
    m_rows.erase(m_rows.begin() + index);
}

} // namespace ui
