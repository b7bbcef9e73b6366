#pragma once

#include "request/document/EnteredItem.h"
#include "request/document/RequestDocument.h"

#include <QString>
#include <optional>
#include <string>

class clsItem;
class frmMain;

namespace ui {
class FlexGrid;
}

namespace request {

/** Item entry on the main screen: the look-up of an entered code, the checks and writing of a line, the entry
 *  fields' figures and their validations, and the add command. */
class ItemEntry {
public:
    explicit ItemEntry(frmMain& form);

    /** Finds the code (or bar code) of txtProdCode through the item lookup and loads it into the entry fields; a kit
     *  may be expanded into its components instead. */
    void cmdCode_Click();
    /** Checks the entry fields and writes the line into grdDetails (or hands it to the request-order list). */
    void cmdOK_Click();
    /** A new line: the empty last line of the grid, or (Switch92) the items picked from the procurement plan. */
    void cmdAdd_Click();

    /** Whether a line of the grid carries the code in column col (codes compared as the request's rules compare
     *  them); foundRow receives the first such row. */
    bool CheckItemInGrid(const ui::FlexGrid& grid, const QString& code, int col, int& foundRow) const;
    /** Whether another request of the unit waits for the entered item. */
    bool checkCurrentRequest();
    /** Shows the unit's remaining plan allocation for the item in txtPPMP. */
    void getPPMP(const QString& itemCode);
    /** Shows the entered item's blocked stock at the source in txtBlockedQty (site VOQ). */
    void getBlockedQty();
    /** The item's planned unit cost. */
    double getPPMPCost(const QString& itemCode);

    /** Copies the current line of grdDetails (or of fgRO) into the entry fields, then reloads the item's figures. */
    void loadToText(bool fromRequestOrders);
    /** Loads the item of txtProdCode at the issuing location and shows its figures. */
    void loadProductInfo();

    /** A line that enters the grid other than by typing it (a kit's component, a plan item, a previous request's line,
     *  a quantity typed in the grid) goes through the checks of OK with their boxes: its item as the code button
     *  accepts it, then the line's checks (as a new line, or as the change of its own line). Gives the line to write,
     *  its quantity whole and its total and on-hand as read, or nothing once the boxes said why not (or the item went
     *  to the request-order list). */
    std::optional<document::RequestLine> checkedLine(document::RequestLine line, bool newLine);

    /** Before a save: a quantity left in the grid's editor, an item loaded into the entry fields but not added, or a
     *  change of the selected line not yet written, is offered (Yes writes it through the checks of OK, No leaves it
     *  out, Cancel stops). Whether the save goes on. */
    bool offerPendingLine();

    /** The entry fields' validations when the focus leaves them; Cancel keeps the focus there. */
    void txtWithdraw_Validate(bool& Cancel);
    void txtUnitCost_Validate(bool& Cancel);
    /** Enter in the unit cost moves on to cmdOK when it is enabled. */
    void txtUnitCost_KeyPress(int KeyAscii);
    /** A changed quantity or unit cost may be written. */
    void txtWithdraw_Change();
    void txtUnitCost_Change();

private:
    bool changesSelectedLine() const;
    bool selectedLineChanged() const;
    document::LineOutcome showVerdict(const document::LineVerdict& verdict, bool typed);
    document::EntryPlace entryPlace() const;
    void writeLine(bool changeSelected);
    void closeEntry();
    void clearItem();
    void toRequestOrder();
    void showFigures(clsItem& item);
    void offerItem(clsItem& item);
    bool expandKit(const std::string& kitCode);
    void scrollToRow(int row);
    std::string issuingLocation() const;

    frmMain& m_form;
};

/** What a save asks when a change of the line of this item is not on the list yet. */
QString unwrittenChangeQuestion(const QString& itemName);

} // namespace request
