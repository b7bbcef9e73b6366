#pragma once

class frmMain;

namespace request {

/** Copying lines of an earlier request between the same locations into the request being entered. */
class PreviousLines {
public:
    explicit PreviousLines(frmMain& form);

    /** Opens the previous transactions picker for the two locations and appends its lines to the detail grid,
     *  skipping items already on the request. */
    void cmdAddFromPrevious_Click();

private:
    frmMain& m_form;
};

} // namespace request
