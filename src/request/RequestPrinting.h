#pragma once

#include <QString>

class frmMain;

namespace request {

/** Printing from the main screen: the request document and its request order (cmdView), and the issued-request
 *  reports of the menu. */
class RequestPrinting {
public:
    explicit RequestPrinting(frmMain& form);

    /** Prints the request shown (from the list, or open on the entry tab) and then its request order. */
    void cmdView_Click();
    void mnuIssuedReports_Click();
    void mnuDetailedIssuedReport_Click();

private:
    void printRequest(const QString& document);
    void printRequestOrder(const QString& order);

    frmMain& m_form;
};

} // namespace request
