#pragma once

#include <string>

class frmMain;

namespace request {

/** Verification and authority over listed requests: who may act on a document, and the "Verified" filter. */
class Verification {
public:
    explicit Verification(frmMain& form);

    /** Whether the user may act on a document of this requesting unit, saved by documentUserId. At HUW only the
     *  user who saved it may; elsewhere any user assigned to the location. Says why when not. */
    bool CheckAuthority(const std::string& userId, const std::string& locationId, const std::string& documentUserId);
    /** Verified requests cannot be edited, deleted or opened from the list; reloads the list for the filter. */
    void chkVerified_Click();

private:
    frmMain& m_form;
};

} // namespace request
