#pragma once

#include "ui/FlexGridFormat.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QTableView>
#include <cstddef>
#include <vector>

namespace db {
class Recordset;
}

namespace ui {

class FlexGridModel;

/** The grid of the screens. Row 0 is the header row and counts in Rows(); rows and columns are numbered from 0,
 *  columns before FixedCols() are fixed (row selectors). Widths are in twips (15 twips to a pixel); a width of 0
 *  hides the column. A bound recordset is shown through the model, not copied cell by cell. Indices out of range
 *  throw std::out_of_range. */
class FlexGrid : public QTableView {
    Q_OBJECT

public:
    static constexpr int kTwipsPerPixel = 15;
    /** The rows a search reads before the grid shows it: more than a screenful; the rest come as it scrolls. */
    static constexpr std::size_t kFirstRows = 100;

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    /** The number of rows, the header row included; setting it adds empty rows or removes rows at the end. */
    int Rows() const;
    void setRows(int rows);
    /** The number of columns; setting it adds empty columns or removes columns at the right. */
    int Cols() const;
    void setCols(int cols);
    /** Always 1: row 0 is the header. */
    int FixedRows() const { return 1; }
    /** The number of fixed columns at the left (1 unless set). A bound recordset starts after them. */
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int fixedCols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    /** The text of the current cell. */
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    /** The current row and column; setting them moves the current cell (row 0 and fixed columns included). */
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);

    /** The format string last set. */
    const QString& FormatString() const { return m_formatString; }
    /** Sets header texts, alignments and widths from a format string (see parseFormatString); each column named
     *  gets the width of its header text. Cols grows to the number of sections, never shrinks. */
    void setFormatString(const QString& format);

    /** A column's width in twips; 0 for a hidden column. */
    int ColWidth(int col) const;
    /** Sets a column's width in twips: 0 hides it, -1 gives the default width. */
    void setColWidth(int col, int twips);

    /** Widens a column narrower than its texts to the widest of them (those Qt measures: the rows in view, or the
     *  first thousand); a hidden or wide enough column stays as it is. */
    void growColToTexts(int col);
    /** Grows the column to its texts now, and from now on whenever cells are written or its width is set. Rows
     *  bound or read as the grid scrolls are not measured: a width change there would make the view read on. */
    void setColFitsTexts(int col);

    ColumnAlignment ColAlignment(int col) const;
    void setColAlignment(int col, ColumnAlignment alignment);

    /** The background colour of the current cell, or of a given cell; invalid when it has none of its own. */
    QColor CellBackColor() const { return CellBackColor(m_row, m_col); }
    QColor CellBackColor(int row, int col) const;
    /** Colours the current cell, or a given cell; an invalid colour restores the default. */
    void setCellBackColor(const QColor& color) { setCellBackColor(m_row, m_col, color); }
    void setCellBackColor(int row, int col, const QColor& color);

    /** Empties every cell (header included), drops the colours and any bound recordset; counts and widths stay. */
    void Clear();
    /** Adds a row from tab-separated texts, at the end or at this row index. */
    void AddItem(const QString& text, int index = -1);
    /** Removes a data row; the header row and the only data row cannot be removed (std::logic_error). */
    void RemoveItem(int index);

    /** Whether the grid repaints; switched off while it is laid out, switched on again to repaint once. */
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);

    /** The first data row in view; setting it scrolls. */
    int TopRow() const;
    void setTopRow(int row);

    /** Shows a recordset: column names as headers, its rows from row 1 and its fields from column FixedCols(). The
     *  recordset's rows are shared, not copied; Null shows as "". Rows of a recordset opened with
     *  Connection::openFetching that are still on the server are read as the grid scrolls to its last row. */
    void setDataSource(const db::Recordset& records);
    /** Whether a recordset is bound (until Clear). */
    bool isBound() const;
    /** Reads the next rows of the bound recordset that are still on the server, as scrolling to the last row does;
     *  false when none came (all read, or the read failed and FetchFailed was emitted). */
    bool fetchRows();

    /** Where a cell lies in the grid's own coordinates (for an editor laid over it); empty when out of view. */
    QRect cellRect(int row, int col) const;

signals:
    /** The current cell changed, by the user or by the program. */
    void RowColChange();
    /** A cell became the current cell. */
    void EnterCell();
    /** A cell was clicked. */
    void Click();
    /** A cell was double-clicked. */
    void DblClick();
    /** A key went down while the grid had the focus (its Qt::Key code). */
    void KeyDown(int key);
    /** A character was typed while the grid had the focus (13 for Enter). */
    void KeyPress(int keyAscii);
    /** Rows of the bound recordset could not be read as the grid scrolled; the grid keeps the rows it has. */
    void FetchFailed(const QString& description);
    /** Rows of the bound recordset were read onto the end of the grid, from firstRow to lastRow. */
    void RowsFetched(int firstRow, int lastRow);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveTo(int row, int col);
    void showCurrentCell();
    void onCurrentChanged(const QModelIndex& current);
    void applyColumn(int col);
    void onSectionResized(int col, int oldSize, int newSize);
    void applyAllColumns();
    void checkCol(int col) const;
    void fitCols(int first, int last);
    int defaultWidthTwips() const;
    int textWidthTwips(const QString& text) const;

    FlexGridModel* m_model;
    std::vector<int> m_widthTwips; // per column; -1 for the default
    std::vector<int> m_fittedCols;
    QString m_formatString;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    bool m_redraw = true;
    bool m_moving = false;
    bool m_applyingWidth = false;
};

} // namespace ui
