#pragma once

class QLabel;
class QLineEdit;
class frmMain;

namespace request {

/** The approving officer and the requesting person of the request header (site TZRA): a typed code or name is
 *  looked up, and when it does not name one employee the employee picker opens with it. */
class Officers {
public:
    explicit Officers(frmMain& form);

    /** Finds the approving officer typed in txtOfficer and shows the code and name. */
    void cmdOfficer_Click();
    /** Finds the requesting person typed in txtReqID and shows the code and name. */
    void cmdReq_Click();

    /** The names of the stored approving officer and requester beside their codes, which stay as stored; asks
     *  nothing. */
    void showStoredNames();

private:
    void findEmployee(QLineEdit& code, QLabel& name);

    frmMain& m_form;
};

} // namespace request
