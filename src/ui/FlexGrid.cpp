/*
 * Presents a FlexGridModel through a QTableView in grid coordinates where row 0 is the header row:
 * grid row r is model row r-1, and the view's horizontal header shows row 0. The grid keeps its
 * own current cell and its column widths in twips. moveTo updates the cell and, while repainting
 * is on, pushes it into the view's selection; onCurrentChanged carries the user's moves back, with
 * m_moving stopping the echo. Widths reach the view only through applyColumn, where
 * m_applyingWidth tells program resizes from user drags. Columns listed in m_fittedCols are
 * regrown whenever the model reports written cells or headers.
 */
#include "ui/FlexGrid.h"

#include "db/Recordset.h"
#include "ui/FlexGridModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace ui {

namespace {

constexpr int kDefaultWidthPixels = 64;
constexpr int kCellPaddingPixels = 4;

} // namespace

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new FlexGridModel(this))
{
    setModel(m_model);
    m_model->setFixedCols(m_fixedCols);
    m_model->setFixedBackground(palette().color(QPalette::Button));
    verticalHeader()->hide();
    // Every row has the same height, so binding many rows measures none of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kCellPaddingPixels);
    horizontalHeader()->setDefaultSectionSize(kDefaultWidthPixels);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as from any other control; the arrows move between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Every column starts at -1, the default width of 64 pixels, which is 960 twips.
    m_widthTwips.assign(static_cast<std::size_t>(m_model->columnCount()), -1);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FlexGrid::onCurrentChanged);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &FlexGrid::onSectionResized);
    connect(this, &QAbstractItemView::clicked, this, &FlexGrid::Click);
    connect(this, &QAbstractItemView::doubleClicked, this, &FlexGrid::DblClick);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& first, const QModelIndex& last) { fitCols(first.column(), last.column()); });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this,
        [this](Qt::Orientation, int first, int last) { fitCols(first, last); });
    m_model->onFetchFailed([this](const QString& description) { emit FetchFailed(description); });
    m_model->onRowsFetched([this](int first, int last) { emit RowsFetched(first, last); });
    // m_row and m_col already start at 1, so this emits nothing; it only selects that cell in the
    // view when it exists.
    moveTo(1, 1);
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const { return m_model->cells().Rows(); }

void FlexGrid::setRows(int rows)
{
    m_model->setRows(rows);
    // setRows(3) with the current row at 5 moves it to 2; setRows(1) leaves it on the header row
    // 0.
    if (m_row >= rows)
        moveTo(rows - 1, m_col);
}

int FlexGrid::Cols() const { return m_model->cells().Cols(); }

void FlexGrid::setCols(int cols)
{
    // The grid refuses fewer columns than it has fixed ones, checked before the model changes.
    if (cols < m_fixedCols)
        throw std::invalid_argument("FlexGrid: " + std::to_string(cols) + " columns cannot hold "
            + std::to_string(m_fixedCols) + " fixed ones.");
    m_model->setCols(cols);
    // Added columns get the default width; the widths of removed columns are dropped.
    m_widthTwips.resize(static_cast<std::size_t>(cols), -1);
    applyAllColumns();
    if (m_col >= cols)
        moveTo(m_row, std::max(cols - 1, 0));
}

void FlexGrid::setFixedCols(int fixedCols)
{
    // Every column may be fixed, so fixedCols may equal Cols().
    if (fixedCols < 0 || fixedCols > Cols())
        throw std::invalid_argument(
            "FlexGrid: " + std::to_string(fixedCols) + " fixed columns do not fit in " + std::to_string(Cols()) + ".");
    m_fixedCols = fixedCols;
    m_model->setFixedCols(fixedCols);
    viewport()->update();
}

QString FlexGrid::TextMatrix(int row, int col) const { return m_model->cells().text(row, col); }

void FlexGrid::setTextMatrix(int row, int col, const QString& text) { m_model->setText(row, col, text); }

void FlexGrid::setRow(int row)
{
    // The lookup throws std::out_of_range for a bad row before the cell moves.
    m_model->cells().text(row, m_col); // checks the row
    moveTo(row, m_col);
}

void FlexGrid::setCol(int col)
{
    m_model->cells().text(m_row, col); // checks the column
    moveTo(m_row, col);
}

void FlexGrid::moveTo(int row, int col)
{
    // The view is updated even without a change; the signals go out only on a real move.
    const bool changed = row != m_row || col != m_col;
    m_row = row;
    m_col = col;
    // With repainting off the view follows once at the end, not for every cell a layout loop visits.
    if (m_redraw)
        showCurrentCell();
    if (changed) {
        emit RowColChange();
        emit EnterCell();
    }
}

void FlexGrid::showCurrentCell()
{
    // Row 0 lies in the header, not the model, so such a cell is current in the grid but not
    // selected in the view.
    if (m_row < 1 || m_row >= Rows() || m_col < 0 || m_col >= Cols())
        return;
    m_moving = true;
    // Setting the view's current index calls onCurrentChanged, which m_moving makes ignore the
    // echo.
    selectionModel()->setCurrentIndex(m_model->index(m_row - 1, m_col), QItemSelectionModel::ClearAndSelect);
    m_moving = false;
}

void FlexGrid::onCurrentChanged(const QModelIndex& current)
{
    if (m_moving || !current.isValid())
        return;
    // View row 0 is grid row 1.
    moveTo(current.row() + 1, current.column());
}

void FlexGrid::setFormatString(const QString& format)
{
    const std::vector<FormatSection> sections = parseFormatString(format);
    m_formatString = format;
    // The column count only grows here; surplus columns keep their texts.
    if (static_cast<int>(sections.size()) > Cols())
        setCols(static_cast<int>(sections.size()));
    for (std::size_t col = 0; col < sections.size(); ++col) {
        const int c = static_cast<int>(col);
        m_model->setText(0, c, sections[col].header);
        m_model->setAlignment(c, sections[col].alignment);
        // A header 50 pixels wide gets (50 + 8) * 15 = 870 twips.
        setColWidth(c, textWidthTwips(sections[col].header));
    }
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range(
            "FlexGrid: column " + std::to_string(col) + " is outside 0 to " + std::to_string(Cols() - 1) + ".");
}

int FlexGrid::defaultWidthTwips() const { return kDefaultWidthPixels * kTwipsPerPixel; }

int FlexGrid::textWidthTwips(const QString& text) const
{
    // The padding counts on both sides of the text.
    return (fontMetrics().horizontalAdvance(text) + 2 * kCellPaddingPixels) * kTwipsPerPixel;
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int twips = m_widthTwips[static_cast<std::size_t>(col)];
    // -1 reads as the default, 960 twips.
    return twips < 0 ? defaultWidthTwips() : twips;
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    // -1 is allowed: it asks for the default width.
    if (twips < -1)
        throw std::invalid_argument("FlexGrid: a column width cannot be " + std::to_string(twips) + " twips.");
    m_widthTwips[static_cast<std::size_t>(col)] = twips;
    applyColumn(col);
    // A fitted column is regrown at once, so a width below its texts does not last.
    fitCols(col, col);
}

void FlexGrid::growColToTexts(int col)
{
    checkCol(col);
    // sizeHintForColumn measures in pixels; it is converted to twips only when it wins.
    const int needed = sizeHintForColumn(col);
    // A hidden column (width 0) stays hidden, and a column never shrinks here.
    if (ColWidth(col) > 0 && needed > columnWidth(col)) {
        m_widthTwips[static_cast<std::size_t>(col)] = needed * kTwipsPerPixel;
        applyColumn(col);
    }
}

void FlexGrid::setColFitsTexts(int col)
{
    checkCol(col);
    // A column is listed once, however often it is asked for.
    if (std::find(m_fittedCols.begin(), m_fittedCols.end(), col) == m_fittedCols.end())
        m_fittedCols.push_back(col);
    growColToTexts(col);
}

void FlexGrid::fitCols(int first, int last)
{
    for (int col : m_fittedCols) {
        // The bound against Cols() skips listed columns removed since.
        if (col >= first && col <= last && col < Cols())
            growColToTexts(col);
    }
}

void FlexGrid::applyColumn(int col)
{
    const int twips = ColWidth(col);
    m_applyingWidth = true;
    setColumnHidden(col, twips == 0);
    if (twips > 0)
        setColumnWidth(col, std::max(1, (twips + kTwipsPerPixel / 2) / kTwipsPerPixel));
    m_applyingWidth = false;
}

void FlexGrid::onSectionResized(int col, int, int newSize)
{
    // A column the user dragged keeps its new width; widths set in twips stay exact.
    if (m_applyingWidth || newSize <= 0 || col >= Cols())
        return;
    // A drag to 100 pixels stores 1500 twips.
    m_widthTwips[static_cast<std::size_t>(col)] = newSize * kTwipsPerPixel;
}

void FlexGrid::applyAllColumns()
{
    for (int col = 0; col < Cols(); ++col)
        applyColumn(col);
}

ColumnAlignment FlexGrid::ColAlignment(int col) const { return m_model->alignment(col); }

void FlexGrid::setColAlignment(int col, ColumnAlignment alignment) { m_model->setAlignment(col, alignment); }

QColor FlexGrid::CellBackColor(int row, int col) const { return m_model->cells().backColor(row, col); }

void FlexGrid::setCellBackColor(int row, int col, const QColor& color) { m_model->setBackColor(row, col, color); }

void FlexGrid::Clear() { m_model->clear(); }

void FlexGrid::AddItem(const QString& text, int index)
{
    // An index of -1 appends after the last row; splitItemText supplies one text per column.
    m_model->insertRow(index < 0 ? Rows() : index, splitItemText(text));
}

void FlexGrid::RemoveItem(int index)
{
    m_model->removeRow(index);
    // Removing the current last row moves the current cell up one.
    if (m_row >= Rows())
        moveTo(Rows() - 1, m_col);
}

void FlexGrid::setRedraw(bool redraw)
{
    m_redraw = redraw;
    // The model holds its notifications while repainting is off; turning it on selects the current
    // cell once.
    m_model->holdNotifications(!redraw);
    if (redraw)
        showCurrentCell();
    // Updates come back after the selection is restored, so the view paints once.
    setUpdatesEnabled(redraw);
}

// With scrolling per item, the scroll value counts data rows: value 0 is row 1.
int FlexGrid::TopRow() const { return verticalScrollBar()->value() + 1; }

void FlexGrid::setTopRow(int row)
{
    m_model->cells().text(row, 0); // checks the row
    verticalScrollBar()->setValue(std::max(row - 1, 0));
}

void FlexGrid::setDataSource(const db::Recordset& records)
{
    m_model->bind(records, m_fixedCols);
    // Binding sets the column count to the fixed columns plus the fields, so widths follow it.
    m_widthTwips.resize(static_cast<std::size_t>(Cols()), -1);
    applyAllColumns();
    // An empty recordset leaves only the header row, so the cell goes to row 0.
    const int row = Rows() > 1 ? 1 : 0;
    // The current cell starts on the first field column, or the last column when there are fewer.
    moveTo(row, std::min(m_fixedCols, Cols() - 1));
}

bool FlexGrid::isBound() const { return m_model->cells().isBound(); }

bool FlexGrid::fetchRows()
{
    const int rows = Rows();
    // The root (empty) index stands for the whole table.
    if (m_model->canFetchMore({}))
        m_model->fetchMore({});
    // Comparing the counts tells whether rows came, whatever the reason none did.
    return Rows() > rows;
}

QRect FlexGrid::cellRect(int row, int col) const
{
    m_model->cells().text(row, col); // checks the cell
    if (row == 0) {
        const QHeaderView* header = horizontalHeader();
        // The header row is measured from the header section, shifted by the viewport's x into the
        // grid's own coordinates.
        return QRect(header->sectionViewportPosition(col) + viewport()->x(), header->y(), header->sectionSize(col),
            header->height());
    }
    const QRect rect = visualRect(m_model->index(row - 1, col));
    // visualRect is in viewport coordinates, so it is shifted by the viewport's position.
    return rect.isValid() ? rect.translated(viewport()->pos()) : QRect();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    // KeyDown goes out for every key, KeyPress only for Enter/Return (13) or a key with text, as
    // its first UTF-16 unit; arrows send only KeyDown.
    emit KeyDown(event->key());
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit KeyPress(13);
    else if (!event->text().isEmpty())
        emit KeyPress(event->text().front().unicode());
    // The base class still moves between cells after the signals.
    QTableView::keyPressEvent(event);
}

} // namespace ui
