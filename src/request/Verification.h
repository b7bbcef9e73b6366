#pragma once

#include "ui/Prompter.h"

#include <QString>
#include <optional>
#include <string>

class frmMain;

namespace request {

/** Verification, deletion and authority over listed requests: who may act on a document, the "Verified" filter,
 *  and deleting a request by marking it. */
class Verification {
public:
    explicit Verification(frmMain& form);

    /** Whether the user may act on a document of this requesting unit, saved by documentUserId. At HUW only the
     *  user who saved it may; elsewhere any user assigned to the location. Says why when not. */
    bool CheckAuthority(const std::string& userId, const std::string& locationId, const std::string& documentUserId);
    /** Whether a posted line of this request order exists. */
    bool isPostedRO(const std::string& documentNumber);
    /** Verified requests cannot be edited, deleted or opened from the list; reloads the list for the filter. */
    void chkVerified_Click();
    /** Verifies and saves the request on the details tab: at TZRA the user verifies, elsewhere a supervisor
     *  confirms first (without one the request is saved unverified); then it prints and the list returns. */
    void cmdVerify_Click();
    /** Saves the request once a supervisor has confirmed. */
    void cmdVerified_Click();
    /** Deletes the listed document by marking it 'D', after the user confirms; refused when it is posted,
     *  processed or verified, or not the user's to act on. At Q7XB the request order is marked too, with a
     *  justification the user must give; cancelling it abandons the deletion. Afterwards the list selects the
     *  document, or, once it is gone, the row that took its place. */
    void cmdDeleteReq_Click();

private:
    /** A box that says why nothing was done. */
    struct Refusal {
        QString text;
        ui::Icon icon;
    };

    std::optional<std::string> askJustification();
    std::optional<Refusal> markDeleted(const std::string& documentNumber, const std::string& reason);

    frmMain& m_form;
};

} // namespace request
