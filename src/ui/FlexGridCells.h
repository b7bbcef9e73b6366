#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {
class Recordset;
}

namespace ui {

/** The cells of a grid: row 0 is the header row, every row holds Cols() texts and optional background colours.
 *  A bound recordset is shared, not copied: a bound row reads its texts from the recordset until one of its cells
 *  is written, and only then is that row turned into texts of its own. Indices out of range throw std::out_of_range. */
class FlexGridCells {
public:
    FlexGridCells();
    ~FlexGridCells();
    FlexGridCells(const FlexGridCells&) = delete;
    FlexGridCells& operator=(const FlexGridCells&) = delete;

    int Rows() const { return static_cast<int>(m_rows.size()); }
    int Cols() const { return m_cols; }
    /** Adds empty rows at the end or removes rows from the end; the header row always stays. */
    void setRows(int rows);
    /** Adds empty columns at the right or removes columns from the right. */
    void setCols(int cols);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    /** The background colour of a cell; invalid when it has none of its own. */
    QColor backColor(int row, int col) const;
    void setBackColor(int row, int col, const QColor& color);

    /** Shows a recordset: the column names in row 0 and one row per record, its fields from column firstCol on.
     *  Rows() becomes 1 plus the record count and Cols() firstCol plus the field count. */
    void bind(const db::Recordset& records, int firstCol);
    bool isBound() const { return m_source != nullptr; }
    /** True while the bound recordset has rows left on the server and the grid still ends with its last row read. */
    bool canFetchMore() const;
    /** Reads up to `count` more rows into the bound recordset, not yet shown; returns how many came. Throws
     *  db::Error. */
    int fetchSourceRows(int count);
    /** Shows the rows read by fetchSourceRows as rows at the end of the grid. */
    void showFetchedRows();
    /** Empties every cell and drops every colour and the bound recordset, keeping the row and column counts. */
    void clear();

    /** Inserts a row at this index (1 to Rows()) holding the given texts from column 0 on; extra texts are ignored. */
    void insertRow(int index, const QStringList& texts);
    /** Removes a data row; the header row and the last data row cannot be removed (std::logic_error). */
    void removeRow(int index);

private:
    struct GridRow {
        int sourceRow = -1; // the recordset row shown, -1 for none
        std::vector<QString> cells; // the row's own texts; empty while it still reads the recordset
        QHash<int, QColor> backColors;
    };

    void checkRow(int row) const;
    void checkCell(int row, int col) const;
    QString sourceText(const GridRow& row, int col) const;
    GridRow& ownedRow(int row);

    std::vector<GridRow> m_rows;
    int m_cols = 2;
    std::unique_ptr<db::Recordset> m_source;
    int m_sourceFirstCol = 0;
    int m_sourceCols = 0; // the recordset fields still inside the grid
};

} // namespace ui
