#pragma once

#include "request/document/RequestDocument.h"
#include "request/document/RequestStore.h"

#include <functional>

class frmMain;

namespace request {

/** Saving the request on the main screen: the checks of cmdSave, and saveData, which builds the document from the
 *  screen and hands it to the store. */
class Saving {
public:
    explicit Saving(frmMain& form);

    /** Checks the requesting unit, the number, the lines, their quantities, the purpose and (for a typed number)
     *  that the number is free; then saves and goes back to the list. */
    void cmdSave_Click();
    /** Saves the document; False when it stopped at a check with its message. A database error reaches the
     *  caller as saveData's error, with nothing of the save stored. A verifying save gives verify, which is asked
     *  once the checks have passed and before anything is stored (the supervisor's confirmation). */
    bool saveData(const std::function<document::Verification()>& verify = {});
    /** The user ID the document keeps: that of its first save, else the current user. */
    std::string getOrigUserID();

    /** The request as the screen shows it: header, the detail grid's lines and the request order's. */
    document::RequestDocument documentOnScreen() const;

private:
    void requestOrderDialogs(const document::RequestDocument& document, const std::string& requestOrderNumber);

    frmMain& m_form;
};

} // namespace request
