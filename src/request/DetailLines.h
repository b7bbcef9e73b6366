#pragma once

#include "request/document/RequestDocument.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

class frmMain;

namespace request {

/** The detail grid of the request being entered: its layout, totals and line counter, moving through the lines,
 *  removing one, the in-cell quantity editor (Switch92) and the two checks that saving runs. */
class DetailLines {
public:
    explicit DetailLines(frmMain& form);

    /** Lays out grdDetails: ten columns, their headers and widths for the site and switches (costs hidden with
     *  Switch118 or at BOSQ, on-hand with Switch92, lot number with Switch91, unit only at TZRA). Unless keepRows,
     *  the grid is emptied first down to its header and one empty line. */
    void initGrid(bool keepRows);

    /** The line total of the entry fields into txtTotalCost. */
    void ShowTotal();
    /** The sum of the lines' totals into txtTotalCounter. */
    void DisplayTotal();
    /** The current row and the number of lines into txtLineCounter (" 3/ 5"). */
    void DisplayLineNumber();
    /** False, after saying so and selecting the line, when a line has no positive quantity. */
    bool checkQty();
    /** True, after saying so, when the request has no line to save. */
    bool isGridEmpty();

    /** The current line into the entry fields, captioning cmdOK for adding or changing. */
    void grdDetailsToText();
    void grdDetails_Click();
    void grdDetails_DblClick();
    void grdDetails_EnterCell();
    void grdDetails_KeyDown(int KeyCode);
    void grdDetails_KeyPress(int KeyAscii);
    void grdDetails_RowColChange();
    /** Removes the current line; an empty line stays. */
    void cmdDelete_Click();

    void txtEntry_GotFocus();
    void txtEntry_KeyDown(int KeyCode);
    /** Whether the editor takes the typed key; Enter writes the quantity. */
    bool txtEntry_KeyPress(int KeyAscii);
    /** Whether the editor kept the focus (once, after Enter moved it to the next line). Left otherwise, it hides,
     *  and a quantity typed in it without Enter is kept for offerUnwrittenQuantity. */
    bool txtEntry_LostFocus();
    /** Before a save: a quantity typed in the in-cell editor and left without Enter is offered (Yes writes it through
     *  the checks of OK, No leaves the line as it was, Cancel stops). Whether the save goes on. */
    bool offerUnwrittenQuantity();

    /** The first row whose code is empty; a new last row when every row holds a line. */
    int emptyLineRow();
    /** The last row whose code is empty (the row that receives the next item). */
    int lastEmptyLineRow() const;
    /** Writes a new line into the first empty row and keeps an empty last row, scrolled into view; gives the row. */
    int appendLine(const document::RequestLine& line);
    /** The codes of the lines entered so far. */
    std::vector<std::string> enteredCodes() const;

private:
    /** A quantity typed in the editor over a line's quantity and not written. */
    struct UnwrittenQuantity {
        int row;
        QString itemId;
        QString quantity;
    };

    void moveEditor(int row);
    void writeEditedQuantity();
    bool writeQuantity(int row, const QString& quantity);

    frmMain& m_form;
    int m_editorRow = 0; // the line the editor was last laid over
    std::optional<UnwrittenQuantity> m_unwritten;
};

} // namespace request
