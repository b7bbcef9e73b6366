#pragma once

class frmMain;

namespace request {

/** The detail grid of the request being entered: its layout. */
class DetailLines {
public:
    explicit DetailLines(frmMain& form);

    /** Lays out grdDetails: ten columns, their headers and widths for the site and switches (costs hidden with
     *  Switch118 or at BOSQ, on-hand with Switch92, lot number with Switch91, unit only at TZRA). Unless keepRows,
     *  the grid is emptied first down to its header and one empty line. */
    void initGrid(bool keepRows);

private:
    frmMain& m_form;
};

} // namespace request
