#include "request/TabOrder.h"

#include "request/Controls.h"
#include "request/frmMain.h"

#include <QWidget>

namespace request {

namespace {

// As a person reads the screen and enters a request: the two locations, an item (code, quantity, cost, type, lot,
// ADD TO LIST), then the purpose, the header fields of the sites that have them, and SAVE. The lines and their
// buttons, the request order, the list's filters and the command bar come after.
const char* const kTabChain[] = {"cboTargetLocation", "cboLocation", "txtProdCode", "txtWithdraw", "txtUnitCost",
    "optConsumed(0)", "optConsumed(1)", "chkAdS", "txtLotNumber", "cmdOK", "txtRemarks", "cboDepartment", "cboSection",
    "txtOfficer", "txtReqID", "cmdSave", "cmdVerified", "cmdVerify", "cmdCancel", "grdDetails", "cmdAdd", "cmdDelete",
    "cmdAddFromPrevious", "txtDocNum", "optReqType(0)", "optReqType(1)", "optReqType(2)", "optReqType(3)", "fgRO",
    "cmdRemoveRO", "optOptions(0)", "optOptions(1)", "optOptions(2)", "optOptions(3)", "optOptions(4)", "optOptions(7)",
    "optOptions(6)", "chkVerified", "txtSearch", "optRequestOrder(0)", "optRequestOrder(1)", "grdRequestList", "cmdNew",
    "cmdEdit", "cmdDeleteReq", "cmdView", "chkPrint", "cmdList", "cmdDetails", "cmdAcknowledge", "cmdExit", "SSTab"};

// Filled by the look-up or computed: a click still reaches them, to select and copy. The look-up buttons have Enter
// in their boxes.
const char* const kShownOnly[] = {"txtProdName", "txtTotalCost", "txtBlockedQty", "txtPPMP", "Text2", "txtListCost",
    "txtAverageCost", "txtPacking", "txtOnhand", "txtUOM", "txtRODocNum", "txtTotalRO", "txtLineCounter",
    "txtTotalCounter", "txtTransDate", "cmdCode", "cmdOfficer", "cmdReq"};

} // namespace

void orderTabStops(frmMain& form)
{
    QWidget* previous = nullptr;
    for (const char* name : kTabChain) {
        QWidget* next = &control<QWidget>(form, QLatin1String(name));
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
    for (const char* name : kShownOnly)
        control<QWidget>(form, QLatin1String(name)).setFocusPolicy(Qt::ClickFocus);
}

} // namespace request
