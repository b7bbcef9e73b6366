#pragma once

#include "db/Recordset.h"

#include <string>

class QRadioButton;
class frmMain;

namespace request {

/** What the list shows of one document: its number and the two columns the authority check reads. */
struct ListedDocument {
    std::string documentNumber; ///< the plain number, also at TZRA, whose list shows it with a prefix
    std::string targetLocationId;
    std::string userId;
};

/** The request list of the main screen: the user's requests (request orders at Q7XB) narrowed by status,
 *  verification, a document-number pattern and the consolidation window; refreshed every minute. It shows its first
 *  rows at once and reads the rest as the grid scrolls. */
class RequestList {
public:
    explicit RequestList(frmMain& form);

    /** Composes the list's statement from the filters, runs it and shows the result in grdRequestList; an empty
     *  result leaves one empty line under the headings. */
    void loadList();
    /** Headings and widths of grdRequestList; with Switch91 the first cell of a return is pink. */
    void loadGrid();

    /** A status option was chosen: sets what the "Verified" box allows, then reloads. */
    void optOptions_Click(int Index);
    /** Site Q7XB: the status options of stock transfers (0 to 3) or of request orders (7 and 6). */
    void optRequestOrder_Click(int Index);
    /** RETAIL (0) refreshes the list. */
    void optConsumed_Click(int Index);
    /** Enter on a type option moves on to cmdOK when it is enabled. */
    void optConsumed_KeyPress(int Index, int KeyAscii);
    /** Enter in the search box reloads the list. */
    void txtSearch_KeyPress(int KeyAscii);
    /** Every minute: reloads the list, keeping the chosen document, the rows in view and the column widths. */
    void tmrRefresh_Timer();
    /** From the details tab: cancels the request being entered and offers the list's commands again. */
    void cmdList_Click();
    /** Opens the chosen unverified request for editing when the user is authorised for its requesting unit. */
    void grdRequestList_DblClick();

    /** Selects the document's row, reading the list on until it comes; when the list does not hold it, the row
     *  at orElseRow (or the last). */
    void selectDocument(const std::string& document, int orElseRow = 1);

    /** The document of the list's current row. */
    ListedDocument selectedDocument() const;

    /** The statement the list runs for the current filters. */
    std::string listStatement() const;

private:
    std::string withdrawalStatement() const;
    std::string requestOrderStatement() const;
    std::string statusFilter() const;
    std::string verificationFilter() const;
    std::string searchPattern() const;
    QRadioButton& optOptions(int index) const;
    void colourReturns();
    void colourRows(int first, int last);
    int readOnTo(const std::string& document);

    frmMain& m_form;
    db::Recordset m_list;
};

} // namespace request
