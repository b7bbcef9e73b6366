#pragma once

#include <QString>
#include <cstdint>
#include <string>

class frmMain;

namespace request {

/** The request-order area of the main screen (site Q7XB): the grid fgRO. */
class RequestOrders {
public:
    explicit RequestOrders(frmMain& form);

    /** Lays out fgRO: code, description, unit, quantity, unit cost and total cost, 99 line rows under the header;
     *  clearFirst empties it before. */
    void setfgRO(bool clearFirst);
    /** After a save: the request order leaves the screen, its lines and its number, so that the request saved again
     *  from its tab leaves the stored request order as it is. */
    void putAway();
    /** The kind of a request order (0 RO, 1 consignment order, 2 RJEP, 3 order form): stored with the document
     *  when fromDatabase, else the one chosen on the screen; 0 when there is none. */
    int16_t getReqType(bool fromDatabase, const std::string& documentNumber);
    /** Removes the current line of fgRO (an only line is emptied), totals again and empties the entry fields; the
     *  request's own lines stay. */
    void cmdRemoveRO_Click();
    /** Loads the entry fields from the current line of fgRO. */
    void fgRO_Click();
    void fgRO_EnterCell();

    /** Whether the item code is already a line of fgRO. */
    bool CheckRO(const QString& code) const;
    /** Puts the entered item into the first empty line of fgRO at its planned unit cost, unless it is there. */
    void putToRequestOrder();
    /** The same for an item that did not come through the entry fields. */
    void putToRequestOrder(const QString& code, const QString& name, const QString& quantity);
    /** The sum of the request-order lines' total costs into txtTotalRO. */
    void ROComputeTotal();

private:
    frmMain& m_form;
};

} // namespace request
