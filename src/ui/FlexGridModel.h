#pragma once

#include "ui/FlexGridCells.h"
#include "ui/FlexGridFormat.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <vector>

namespace ui {

/** The item model behind a FlexGrid: grid row 0 is the view's header, grid row r (r >= 1) is model row r - 1.
 *  Every change goes through here so the view hears of it; while notifications are held (the grid's Redraw off),
 *  cell changes are announced once when they are released. */
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(QObject* parent = nullptr);

    const FlexGridCells& cells() const { return m_cells; }

    void setRows(int rows);
    void setCols(int cols);
    void setText(int row, int col, const QString& text);
    void setBackColor(int row, int col, const QColor& color);
    void bind(const db::Recordset& records, int firstCol);
    void clear();
    void insertRow(int index, const QStringList& texts);
    void removeRow(int index);

    ColumnAlignment alignment(int col) const;
    void setAlignment(int col, ColumnAlignment alignment);

    /** Columns before this one are fixed: they show the fixed background. */
    void setFixedCols(int fixedCols) { m_fixedCols = fixedCols; }
    void setFixedBackground(const QColor& color) { m_fixedBackground = color; }

    /** Holds cell-change notifications (true) or announces the held ones at once (false). */
    void holdNotifications(bool hold);

    /** Called with the error's description when rows of the bound recordset cannot be read. */
    void onFetchFailed(std::function<void(const QString&)> failed) { m_fetchFailed = std::move(failed); }
    /** Called with the first and last grid rows (header counted) of each batch read from the bound recordset. */
    void onRowsFetched(std::function<void(int, int)> fetched) { m_rowsFetched = std::move(fetched); }

    /** The view asks for more rows as it scrolls to the end of those it has: they come from the bound recordset. */
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void cellChanged(int row, int col);
    QVariant alignmentOf(int col, const QString& text) const;

    FlexGridCells m_cells;
    std::vector<ColumnAlignment> m_alignments;
    int m_fixedCols = 0;
    QColor m_fixedBackground;
    bool m_holding = false;
    bool m_changesHeld = false;
    std::function<void(const QString&)> m_fetchFailed;
    std::function<void(int, int)> m_rowsFetched;
};

} // namespace ui
