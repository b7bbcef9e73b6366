#pragma once

#include <string>

class frmMain;

namespace request {

/** The frame of the main screen: loading it for the site, the switches and the user, the user's rights, clearing
 *  the entry fields, tab switching and leaving. */
class MainScreen {
public:
    explicit MainScreen(frmMain& form);

    /** Builds the screen: caption, status bar, the site's and switches' adjustments, the location lists, the
     *  transaction date, the request list and the user's rights. */
    void Form_Load();
    /** Reads the user's rights from tbInvUserSettings; with no row the rights stay False. */
    void loadUserRights();
    /** Empties the request header and the item entry, enables the location choices and resets the detail grid. */
    void ClearAll();
    /** Empties the entry fields of item entry; the header (purpose, officer, requester) and the lines stay. */
    void clearEntry();
    /** The tab control changed from PreviousTab to the other tab: sets the command buttons for the new tab. */
    void SSTab_Click(int PreviousTab);
    /** Asks whether to leave without saving; Yes closes the screen, which ends the program. */
    void cmdExit_Click();
    /** Shows a date-time text ("MM/dd/yyyy HH:mm:ss AMPM" or the regional form) in txtTransDate; throws when it
     *  reads as no date. */
    void showTransactionDate(const std::string& dateText);
    /** The way to the default location: asks for the outpatient-department password and, when it is given,
     *  opens the default-location dialog. A wrong password does nothing. */
    void Picture2_DblClick();

private:
    void adjustHeaderBySite();
    void adjustForSwitches();
    void adjustCaptionsBySite();

    frmMain& m_form;
};

} // namespace request
