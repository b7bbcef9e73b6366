#pragma once

class frmMain;

namespace request {

/** The request-order area of the main screen (site Q7XB): the grid fgRO. */
class RequestOrders {
public:
    explicit RequestOrders(frmMain& form);

    /** Lays out fgRO: code, description, unit, quantity, unit cost and total cost, 99 line rows under the header;
     *  clearFirst empties it before. */
    void setfgRO(bool clearFirst);

private:
    frmMain& m_form;
};

} // namespace request
