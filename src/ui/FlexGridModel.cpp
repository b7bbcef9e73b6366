/*
 * Presents FlexGridCells to a Qt view, with grid row 0 as the horizontal header and grid row r as
 * model row r - 1, so every row index shifts by one in each direction. Each structural change
 * wraps the FlexGridCells call in the matching begin/end notification. Where an argument is
 * invalid, the cells are called first so their exception fires before any begin call. Cell edits
 * go through cellChanged, which signals at once or, while notifications are held, only records
 * that something changed; releasing the hold announces the whole grid. Bound recordset rows arrive
 * lazily through canFetchMore and fetchMore, in batches of kRowsPerFetch.
 */
#include "ui/FlexGridModel.h"

#include "core/Convert.h"
#include "db/Recordset.h"

namespace ui {

namespace {

/** Rows read each time the view scrolls to the end of those it has: a few screenfuls. */
constexpr int kRowsPerFetch = 200;

} // namespace

FlexGridModel::FlexGridModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_alignments(static_cast<std::size_t>(m_cells.Cols()))
{
}

void FlexGridModel::setRows(int rows)
{
    const int dataRows = m_cells.Rows() - 1;
    const int newDataRows = rows - 1;
    // Model rows count only data rows: growing from 5 to 8 grid rows inserts model rows 4 to 6.
    if (newDataRows > dataRows) {
        beginInsertRows({}, dataRows, newDataRows - 1);
        m_cells.setRows(rows);
        endInsertRows();
    } else if (newDataRows < dataRows) {
        if (rows < 1)
            m_cells.setRows(rows); // throws before the view hears of anything
        // Shrinking from 8 to 3 grid rows removes model rows 2 to 6.
        beginRemoveRows({}, newDataRows, dataRows - 1);
        m_cells.setRows(rows);
        endRemoveRows();
    }
}

void FlexGridModel::setCols(int cols)
{
    const int oldCols = m_cells.Cols();
    if (cols > oldCols) {
        beginInsertColumns({}, oldCols, cols - 1);
        m_cells.setCols(cols);
        // Alignments are kept the same length as Cols(), so alignmentOf can index them without a
        // check.
        m_alignments.resize(static_cast<std::size_t>(cols));
        endInsertColumns();
    } else if (cols < oldCols) {
        if (cols < 0)
            m_cells.setCols(cols); // throws before the view hears of anything
        beginRemoveColumns({}, cols, oldCols - 1);
        m_cells.setCols(cols);
        m_alignments.resize(static_cast<std::size_t>(cols));
        endRemoveColumns();
    }
}

void FlexGridModel::setText(int row, int col, const QString& text)
{
    m_cells.setText(row, col, text);
    cellChanged(row, col);
}

void FlexGridModel::setBackColor(int row, int col, const QColor& color)
{
    m_cells.setBackColor(row, col, color);
    cellChanged(row, col);
}

void FlexGridModel::cellChanged(int row, int col)
{
    // While holding, only a flag is kept and the changed cell is forgotten, which is why the
    // release announces every cell.
    if (m_holding)
        m_changesHeld = true;
    else if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

void FlexGridModel::holdNotifications(bool hold)
{
    m_holding = hold;
    // Nothing is emitted while still holding, or on release when no change was recorded.
    if (hold || !m_changesHeld)
        return;
    m_changesHeld = false;
    // With no columns there is no valid range for either signal.
    if (m_cells.Cols() == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, m_cells.Cols() - 1);
    // With 5 grid rows and 3 columns, this announces model cells (0,0) to (3,2).
    if (m_cells.Rows() > 1)
        emit dataChanged(index(0, 0), index(m_cells.Rows() - 2, m_cells.Cols() - 1));
}

void FlexGridModel::bind(const db::Recordset& records, int firstCol)
{
    // Binding changes rows, columns and texts together, so a reset is used. Surviving columns keep
    // their alignment, and new ones start General.
    beginResetModel();
    m_cells.bind(records, firstCol);
    m_alignments.resize(static_cast<std::size_t>(m_cells.Cols()));
    endResetModel();
}

void FlexGridModel::clear()
{
    m_cells.clear();
    // The counts stay the same, so no structural signal is needed; the change is announced now, or
    // at the release if held.
    m_changesHeld = true;
    holdNotifications(m_holding);
}

void FlexGridModel::insertRow(int index, const QStringList& texts)
{
    if (index < 1 || index > m_cells.Rows())
        m_cells.insertRow(index, texts); // throws the range error
    // Grid index i becomes model row i - 1, so inserting at Rows() appends a row at the end.
    beginInsertRows({}, index - 1, index - 1);
    m_cells.insertRow(index, texts);
    endInsertRows();
}

void FlexGridModel::removeRow(int index)
{
    if (index < 1 || m_cells.Rows() <= 2)
        m_cells.removeRow(index); // throws the range error
    beginRemoveRows({}, index - 1, index - 1);
    m_cells.removeRow(index);
    endRemoveRows();
}

ColumnAlignment FlexGridModel::alignment(int col) const
{
    m_cells.text(0, col); // checks the column
    return m_alignments[static_cast<std::size_t>(col)];
}

void FlexGridModel::setAlignment(int col, ColumnAlignment alignment)
{
    m_cells.text(0, col); // checks the column
    m_alignments[static_cast<std::size_t>(col)] = alignment;
    // An alignment covers the whole column and its header, so it goes through the whole-grid
    // announcement path.
    m_changesHeld = true;
    holdNotifications(m_holding);
}

bool FlexGridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_cells.canFetchMore();
}

void FlexGridModel::fetchMore(const QModelIndex& parent)
{
    int fetched = 0;
    try {
        // The rows are read into the recordset unseen; the view learns of them only through the
        // insert bracket below.
        fetched = canFetchMore(parent) ? m_cells.fetchSourceRows(kRowsPerFetch) : 0;
    } catch (const std::exception& error) {
        // The recordset gave up its cursor: the grid keeps the rows it shows, and the screen reports the failure.
        if (m_fetchFailed)
            m_fetchFailed(QString::fromStdString(error.what()));
        return;
    }
    // When nothing was read, no signal is sent.
    if (fetched == 0)
        return;
    // With 200 data rows and a full batch, model rows 200 to 399 are inserted and the callback
    // receives grid rows 201 to 400.
    const int first = m_cells.Rows() - 1;
    beginInsertRows({}, first, first + fetched - 1);
    m_cells.showFetchedRows();
    endInsertRows();
    if (m_rowsFetched)
        m_rowsFetched(first + 1, first + fetched);
}

int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cells.Rows() - 1; }

int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cells.Cols(); }

QVariant FlexGridModel::alignmentOf(int col, const QString& text) const
{
    // An explicit alignment ignores the cell's text.
    switch (m_alignments[static_cast<std::size_t>(col)]) {
    case ColumnAlignment::Left:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case ColumnAlignment::Centre:
        return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
    case ColumnAlignment::Right:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case ColumnAlignment::General:
        break;
    }
    // General alignment is decided per cell: numeric text goes right and any other text goes left.
    const bool number = core::isNumeric(text.toStdString());
    return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The view's model row is shifted back to the grid row.
    const int row = index.row() + 1;
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_cells.text(row, col);
    case Qt::TextAlignmentRole:
        return alignmentOf(col, m_cells.text(row, col));
    case Qt::BackgroundRole: {
        const QColor color = m_cells.backColor(row, col);
        if (color.isValid())
            return color;
        // A cell's own colour comes first. Otherwise, columns before m_fixedCols get the fixed
        // background, and the rest return an empty variant so the view uses its default.
        return col < m_fixedCols ? QVariant(m_fixedBackground) : QVariant();
    }
    default:
        return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns are handled by the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cells.Cols())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_cells.text(0, section);
    // The header has no text of its own to judge, so an empty text is passed in.
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(section, QString());
    if (role == Qt::BackgroundRole) {
        const QColor color = m_cells.backColor(0, section);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    return {};
}

} // namespace ui
