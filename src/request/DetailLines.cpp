/*
 * Drives the request form's detail grid grdDetails and the entry fields bound to it, through the
 * form's controls, item entry and locations. Grid events load the current line into the entry
 * fields and update the line and total counters. With Switch92 an in-cell editor, txtEntry, is
 * laid over a line's quantity, and what is typed there is written through the item entry's line
 * checks. A quantity left in the editor without Enter is kept in m_unwritten until
 * offerUnwrittenQuantity asks about it before a save. HoldEditor in the form state lets the editor
 * keep the focus once after Enter moves it on.
 */
#include "request/DetailLines.h"

#include "app/AppState.h"
#include "core/Convert.h"
#include "request/Controls.h"
#include "request/Handler.h"
#include "request/ItemEntry.h"
#include "request/LocationHandlers.h"
#include "request/document/EntryRules.h"
#include "request/document/LineChecks.h"
#include "request/frmMain.h"
#include "ui/Prompter.h"
#include "ui_frmMain.h"

namespace request {

namespace {

// Both helpers turn a grid cell's text into std::string so that the core and document number rules
// apply to it.
bool isNumericCell(const QString& text) { return core::isNumeric(text.toStdString()); }
double cellNumber(const QString& text) { return request::document::fieldNumber(text.toStdString()); }

} // namespace

DetailLines::DetailLines(::frmMain& form)
    : m_form(form)
{
}

void DetailLines::initGrid(bool keepRows)
{
    guarded("initGrid", [&] {
        // Any kept unwritten quantity is dropped, since its row number may no longer point at the
        // same line.
        m_unwritten.reset();
        ui::FlexGrid& grid = *m_form.controls().grdDetails;
        if (!keepRows) {
            grid.Clear();
            // Row 0 is the header, so two rows leave one empty line for the first item.
            grid.setRows(2);
        }
        grid.setCols(10);
        grid.setFormatString(QStringLiteral(
            "Code |< Product Name & Description |<UOM|Quantity | Unit Cost| Total Cost| Retail|<isADS    "));
        // The unit cost and total cost columns get width 0, which hides them, when Switch118 is on
        // or for one client name; otherwise each is 1000 wide.
        const int costWidth = !app::state().InvSwitches.Switch118() && app::state().ClientName != "BOSQ" ? 1000 : 0;
        // Columns 7 to 9 start hidden; the switches below open columns 8 and 9 with their headers.
        const int widths[] = {800, 4500, 800, 1000, costWidth, costWidth, 700, 0, 0, 0};
        for (int col = 0; col < 10; ++col)
            grid.setColWidth(col, widths[col]);
        if (app::state().InvSwitches.Switch92()) {
            grid.setColWidth(8, 800);
            grid.setTextMatrix(0, 8, QStringLiteral("On Hand"));
        }
        if (app::state().InvSwitches.Switch91()) {
            grid.setColWidth(9, 1000);
            grid.setTextMatrix(0, 9, QStringLiteral("Lot Number"));
        }
        // The unit column 2 is shown only for one client name.
        if (app::state().ClientName != "TZRA")
            grid.setColWidth(2, 0);
        // Codes and figures are shown whole, however many digits they have.
        for (int col : {0, 3, 4, 5, 8})
            grid.setColFitsTexts(col);
    });
}

void DetailLines::ShowTotal()
{
    guarded("ShowTotal", [&] {
        Ui::frmMain& c = m_form.controls();
        c.txtTotalCost->setText(QString::fromStdString(
            document::lineTotal(c.txtWithdraw->text().toStdString(), c.txtUnitCost->text().toStdString())));
    });
}

void DetailLines::DisplayTotal()
{
    guarded("DisplayTotal", [&] {
        const ui::FlexGrid& grid = *m_form.controls().grdDetails;
        double total = 0;
        for (int row = 1; row < grid.Rows(); ++row) {
            // Each numeric total is rounded to four decimals before adding, so 1.23456 counts as
            // 1.2346; cells that are not numeric are skipped.
            const QString cell = grid.TextMatrix(row, 5);
            if (isNumericCell(cell))
                total += core::toNumber(core::formatNumber(cellNumber(cell), "########0.0000"));
        }
        m_form.controls().txtTotalCounter->setText(
            QString::fromStdString(core::formatNumber(total, "###,###,##0.0000")));
    });
}

void DetailLines::DisplayLineNumber()
{
    guarded("DisplayLineNumber", [&] {
        const ui::FlexGrid& grid = *m_form.controls().grdDetails;
        // Rows() - 1 counts every row below the header, including the empty line kept at the end.
        m_form.controls().txtLineCounter->setText(
            QString::fromStdString(core::signedNumberText(grid.Row()) + "/" + core::signedNumberText(grid.Rows() - 1)));
    });
}

bool DetailLines::checkQty()
{
    bool filled = true;
    guarded("checkQty", [&] {
        ui::FlexGrid& grid = *m_form.controls().grdDetails;
        for (int row = 1; row < grid.Rows(); ++row) {
            // Only lines with a code are checked; the first whose quantity reads as 0 or less
            // stops the search.
            if (!grid.TextMatrix(row, 0).isEmpty() && cellNumber(grid.TextMatrix(row, 3)) <= 0) {
                ui::Prompter::instance().message(QStringLiteral("Fill all Quantities!"), ui::Icon::Information);
                grid.setRow(row);
                grid.setCol(2);
                grdDetails_Click();
                filled = false;
                // This return leaves only the lambda; filled carries the result out of guarded.
                return;
            }
        }
    });
    return filled;
}

bool DetailLines::isGridEmpty()
{
    bool empty = false;
    guarded("isGridEmpty", [&] {
        const Ui::frmMain& c = m_form.controls();
        // Any line counts, wherever it stands: a request without one is never saved or numbered.
        empty = enteredCodes().empty()
            && (app::state().ClientName != "Q7XB" || c.fgRO->TextMatrix(1, 0).trimmed().isEmpty());
        // For one client name, text in the first line of fgRO also makes the request non-empty,
        // and then no message is shown.
        if (empty)
            ui::Prompter::instance().message(QStringLiteral("There are no items in the list"), ui::Icon::Information);
    });
    return empty;
}

void DetailLines::grdDetailsToText()
{
    guarded("grdDetailsToText", [&] {
        Ui::frmMain& c = m_form.controls();
        // A current row without a code is the empty line, so OK adds a line instead of updating
        // one.
        const bool empty = c.grdDetails->TextMatrix(c.grdDetails->Row(), 0).isEmpty();
        c.cmdOK->setText(empty ? QStringLiteral("ADD TO LIST") : QStringLiteral("UPDATE"));
        m_form.itemEntry().loadToText(false);
        focusToReplace(*c.txtProdCode);
        DisplayLineNumber();
    });
}

void DetailLines::grdDetails_EnterCell() { grdDetailsToText(); }

void DetailLines::grdDetails_RowColChange()
{
    guarded("grdDetails_RowColChange", [&] {
        m_form.itemEntry().loadToText(false);
        DisplayLineNumber();
    });
}

// A line's quantity is double-clicked to change it: the typing goes to the in-cell editor (Switch92) or to the
// entry's quantity, not to the code.
void DetailLines::grdDetails_DblClick()
{
    guarded("grdDetails_DblClick", [&] {
        Ui::frmMain& c = m_form.controls();
        const ui::FlexGrid& grid = *c.grdDetails;
        m_form.itemEntry().loadToText(false);
        // A double-click counts as on a quantity only in column 3 of a line that has a code.
        const bool onQuantity = grid.Col() == 3 && !grid.TextMatrix(grid.Row(), 0).trimmed().isEmpty();
        if (onQuantity && app::state().InvSwitches.Switch92())
            grdDetails_Click();
        else if (onQuantity && c.txtWithdraw->isVisible() && c.txtWithdraw->isEnabled())
            focusToReplace(*c.txtWithdraw);
        else
            focusToReplace(*c.txtProdCode);
        DisplayLineNumber();
    });
}

void DetailLines::grdDetails_KeyPress(int KeyAscii)
{
    // 13 is the Enter key's character code, so Enter acts as a double-click.
    if (KeyAscii == 13)
        grdDetails_DblClick();
}

void DetailLines::grdDetails_KeyDown(int KeyCode)
{
    // Any other key goes through the in-cell editor's check, which opens the editor only over a
    // quantity cell with Switch92.
    if (KeyCode == Qt::Key_Delete)
        cmdDelete_Click();
    else
        grdDetails_Click();
}

void DetailLines::cmdDelete_Click()
{
    guarded("cmdDelete_Click", [&] {
        ui::FlexGrid& grid = *m_form.controls().grdDetails;
        const int current = grid.Row();
        // Any line with a code can go, also one whose item has no description, which a save would refuse.
        if (m_form.state().ReadOnly || grid.TextMatrix(current, 0).trimmed().isEmpty())
            return;
        // Every line below the current one moves up one row, overwriting the current line cell by
        // cell.
        for (int row = current; row < grid.Rows() - 1; ++row)
            for (int col = 0; col < grid.Cols(); ++col)
                grid.setTextMatrix(row, col, grid.TextMatrix(row + 1, col));
        // With at least two rows below the header, the now duplicated last row is dropped; with
        // only the header and one line, that line is cleared so that one empty line stays.
        if (grid.Rows() >= 3)
            grid.setRows(grid.Rows() - 1);
        else
            for (int col = 0; col < grid.Cols(); ++col)
                grid.setTextMatrix(grid.Rows() - 1, col, {});
        // The selection goes to the last row, and the entry fields, totals, counter and locations
        // follow it.
        grid.setRow(grid.Rows() - 1);
        m_form.itemEntry().loadToText(false);
        DisplayTotal();
        DisplayLineNumber();
        m_form.locations().disableLocations();
    });
}

// The in-cell editor: laid over the quantity cell of a line, only with Switch92.
void DetailLines::grdDetails_Click()
{
    guarded("grdDetails_Click", [&] {
        // The editor opens only with Switch92 and when the request can be changed; below, it opens
        // only over column 3 of a line with a description.
        if (!app::state().InvSwitches.Switch92() || m_form.state().ReadOnly)
            return;
        Ui::frmMain& c = m_form.controls();
        ui::FlexGrid& grid = *c.grdDetails;
        if (grid.Col() != 3 || grid.TextMatrix(grid.Row(), 1).isEmpty())
            return;
        const QRect cell = grid.cellRect(grid.Row(), grid.Col());
        // An empty cell rectangle leaves the editor closed.
        if (cell.isEmpty())
            return;
        c.txtEntry->setText(grid.Text());
        // m_editorRow remembers the line, so that a quantity typed here can be matched later even
        // after the grid row changes.
        m_editorRow = grid.Row();
        const QPoint topLeft = grid.mapTo(c.txtEntry->parentWidget(), cell.topLeft()); // cellRect: grid coordinates
        // The height is shortened by 25 twips converted to pixels through kTwipsPerPixel.
        c.txtEntry->setGeometry(
            topLeft.x(), topLeft.y(), cell.width(), cell.height() - 25 / ui::FlexGrid::kTwipsPerPixel);
        c.txtEntry->show();
        c.txtEntry->raise();
        focusToReplace(*c.txtEntry); // also when the editor, having the focus, moves to another line
    });
}

void DetailLines::txtEntry_GotFocus() { m_form.controls().txtEntry->selectAll(); }

bool DetailLines::txtEntry_KeyPress(int KeyAscii)
{
    bool accepted = true;
    guarded("txtEntry_KeyPress", [&] {
        Ui::frmMain& c = m_form.controls();
        if (KeyAscii == 13) {
            // Enter is consumed rather than typed, after the quantity is written.
            writeEditedQuantity();
            accepted = false;
            return;
        }
        // Quantities are whole numbers, as the quantity field keeps them: no sign, separator or decimal point.
        const QString after = c.txtEntry->text() + QChar(KeyAscii);
        // Backspace (8) always passes; any other key passes only if the text with it appended is
        // still numeric, so "12" then '3' gives "123", while 'a' gives "12a" and is refused.
        accepted = KeyAscii == 8
            || (KeyAscii != '+' && KeyAscii != ',' && KeyAscii != '-' && KeyAscii != '.' && isNumericCell(after));
    });
    return accepted;
}

void DetailLines::writeEditedQuantity()
{
    Ui::frmMain& c = m_form.controls();
    ui::FlexGrid& grid = *c.grdDetails;
    const int row = grid.Row();
    // The editor over the empty line has nothing to write and is only hidden.
    if (grid.TextMatrix(row, 0).isEmpty()) {
        c.txtEntry->hide();
        return;
    }
    // A quantity refused by the checks leaves the editor open on the same line.
    if (!writeQuantity(row, c.txtEntry->text()))
        return;
    if (grid.Col() == 3 && row < grid.Rows() - 1) {
        grid.setRow(row + 1);
        grdDetails_Click();
        // HoldEditor makes the next txtEntry_LostFocus give the focus back to the editor instead
        // of hiding it.
        m_form.state().HoldEditor = true;
        c.txtEntry->setFocus();
    } else {
        // On the last line, or outside column 3, the editor closes after writing.
        c.txtEntry->hide();
    }
}

// The changed line passes the checks of OK, as a change of its own line; whether it was written.
bool DetailLines::writeQuantity(int row, const QString& quantity)
{
    ui::FlexGrid& grid = *m_form.controls().grdDetails;
    document::RequestLine line;
    line.itemId = grid.TextMatrix(row, 0).toStdString();
    line.description = grid.TextMatrix(row, 1).toStdString();
    line.quantity = quantity.toStdString();
    line.unitCost = grid.TextMatrix(row, 4).toStdString();
    // A refused line leaves the grid unchanged; otherwise the quantity of the checked line, not
    // the typed text, goes to column 3.
    const auto checked = m_form.itemEntry().checkedLine(line, false);
    if (!checked)
        return false;
    grid.setTextMatrix(row, 3, QString::fromStdString(checked->quantity));
    // The total is the unit cost times the new quantity, so 2.5 and 4 write 10.
    grid.setTextMatrix(row, 5,
        QString::fromStdString(
            core::numberText(cellNumber(grid.TextMatrix(row, 4)) * cellNumber(grid.TextMatrix(row, 3)))));
    DisplayTotal();
    // Once a quantity is written, nothing is left to offer before a save.
    m_unwritten.reset();
    // The entry fields showing this line show it as it now is, so that no older figure of theirs is offered back.
    const Ui::frmMain& c = m_form.controls();
    if (row == grid.Row() && c.txtProdCode->text().trimmed() == grid.TextMatrix(row, 0))
        m_form.itemEntry().loadToText(false);
    return true;
}

bool DetailLines::offerUnwrittenQuantity()
{
    if (!m_unwritten)
        return true;
    const UnwrittenQuantity typed = *m_unwritten;
    const ui::FlexGrid& grid = *m_form.controls().grdDetails;
    // The line may have been removed, or written since.
    if (typed.row >= grid.Rows() || grid.TextMatrix(typed.row, 0) != typed.itemId
        || cellNumber(grid.TextMatrix(typed.row, 3)) == cellNumber(typed.quantity)) {
        m_unwritten.reset();
        return true;
    }
    const ui::Answer answer
        = ui::Prompter::instance().message(unwrittenChangeQuestion(grid.TextMatrix(typed.row, 1).trimmed()),
            ui::Icon::Question, ui::Buttons::YesNoCancel, ui::kApplicationTitle);
    // Cancel keeps the unwritten quantity, so it is asked about again on the next save.
    if (answer == ui::Answer::Cancel)
        return false;
    if (answer == ui::Answer::No) {
        m_unwritten.reset();
        return true;
    }
    // A refused quantity returns False, which stops the save as Cancel does.
    return writeQuantity(typed.row, typed.quantity);
}

void DetailLines::txtEntry_KeyDown(int KeyCode)
{
    guarded("txtEntry_KeyDown", [&] {
        const ui::FlexGrid& grid = *m_form.controls().grdDetails;
        // Up and Down move the editor to the neighbouring line, never onto the header row or past
        // the last row.
        if (KeyCode == Qt::Key_Up && grid.Row() != 1)
            moveEditor(grid.Row() - 1);
        else if (KeyCode == Qt::Key_Down && grid.Row() < grid.Rows() - 1)
            moveEditor(grid.Row() + 1);
    });
}

void DetailLines::moveEditor(int row)
{
    // Moving the grid row first makes grdDetails_Click lay the editor over the new row's quantity
    // cell.
    m_form.controls().grdDetails->setRow(row);
    grdDetails_Click();
}

bool DetailLines::txtEntry_LostFocus()
{
    bool held = false;
    guarded("txtEntry_LostFocus", [&] {
        Ui::frmMain& c = m_form.controls();
        MainState& state = m_form.state();
        if (!state.HoldEditor) {
            const ui::FlexGrid& grid = *c.grdDetails;
            // A quantity counts as typed only when the editor is shown over a line still in the
            // grid with a code, and its number differs from that line's quantity.
            const bool typed = c.txtEntry->isVisible() && m_editorRow < grid.Rows()
                && !grid.TextMatrix(m_editorRow, 0).isEmpty()
                && cellNumber(c.txtEntry->text()) != cellNumber(grid.TextMatrix(m_editorRow, 3));
            if (typed)
                m_unwritten = UnwrittenQuantity{m_editorRow, grid.TextMatrix(m_editorRow, 0), c.txtEntry->text()};
            c.txtEntry->hide();
            return;
        }
        held = c.txtEntry->isVisible();
        if (held)
            c.txtEntry->setFocus();
        // The hold lasts for one loss of focus only.
        state.HoldEditor = false;
    });
    return held;
}

int DetailLines::emptyLineRow()
{
    ui::FlexGrid& grid = *m_form.controls().grdDetails;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 0).isEmpty())
            return row;
    }
    // When every row holds a line, the grid grows by one row and the new last row is returned.
    grid.setRows(grid.Rows() + 1);
    return grid.Rows() - 1;
}

int DetailLines::lastEmptyLineRow() const
{
    const ui::FlexGrid& grid = *m_form.controls().grdDetails;
    for (int row = grid.Rows() - 1; row >= 1; --row) {
        if (grid.TextMatrix(row, 0).isEmpty())
            return row;
    }
    // Without an empty row, the current row is returned.
    return grid.Row();
}

int DetailLines::appendLine(const document::RequestLine& line)
{
    constexpr int kVisibleLines = 7;
    ui::FlexGrid& grid = *m_form.controls().grdDetails;
    const int row = emptyLineRow();
    const std::string cells[] = {line.itemId, line.description, line.unitOfMeasure, line.quantity, line.unitCost,
        line.totalCost, line.forRetail, line.isADS, line.onHand};
    for (int col = 0; col < 9; ++col)
        grid.setTextMatrix(row, col, QString::fromStdString(cells[col]));
    // Filling the last row adds a new empty one; from 8 rows on, the top row is set so the last 7
    // show, so 9 rows scroll to top row 2.
    if (row == grid.Rows() - 1) {
        grid.setRows(grid.Rows() + 1);
        if (grid.Rows() >= 8)
            grid.setTopRow(grid.Rows() - kVisibleLines);
    }
    return row;
}

std::vector<std::string> DetailLines::enteredCodes() const
{
    const ui::FlexGrid& grid = *m_form.controls().grdDetails;
    std::vector<std::string> codes;
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString code = grid.TextMatrix(row, 0);
        // A code of only spaces counts as no line, but a kept code is returned untrimmed.
        if (!code.trimmed().isEmpty())
            codes.push_back(code.toStdString());
    }
    return codes;
}

} // namespace request
