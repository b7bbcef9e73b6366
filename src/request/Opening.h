#pragma once

#include "request/document/RequestDocument.h"

#include <string>

class QWidget;
class frmMain;

namespace ui {
class DataCombo;
}

namespace request {

/** Starting, opening and leaving a request on the main screen: a new request or return, a stored one opened for
 *  editing, the details of a listed one, cancelling. */
class Opening {
public:
    explicit Opening(frmMain& form);

    /** Loads the document of the list's current row into the details tab, or the empty document while a new one
     *  is started; at Q7XB its request order too. */
    void LoadDetails();
    /** Starts a new request (or return, chosen with Switch91; at TZRA also its kind) on the details tab. */
    void cmdNew_Click();
    /** Opens the list's current row for editing when the user is authorised for it. */
    void cmdEdit_Click();
    /** Shows the list's current row on the details tab when the user is authorised for it. */
    void cmdDetails_Click();
    /** Leaves the document being edited for the list, when the user confirms. */
    void cmdCancel_Click();

    /** The captions of request mode ("Inventory Request", "Requesting Unit", "Source Location") or return mode. */
    void showRequestMode();

private:
    /** The document number of the list's current row (the plain number's column at TZRA). */
    std::string listedDocumentNumber() const;
    bool authorisedForListedRow() const;
    void showDocument(const document::RequestDocument& document);
    void loadLines(const document::RequestDocument& document);
    void loadRequestOrder(const std::string& documentNumber);
    void showLocation(ui::DataCombo& combo, const std::string& locationId);
    void showEditable();
    void forgetDocument();
    void openListed();
    QWidget& firstFieldToFill() const;

    frmMain& m_form;
};

} // namespace request
