#include "request/RequestOrders.h"

#include "app/AppValues.h"
#include "app/SqlText.h"
#include "request/Controls.h"
#include "request/frmMain.h"
#include "ui_frmMain.h"

#include <QRadioButton>

namespace request {

RequestOrders::RequestOrders(::frmMain& form)
    : m_form(form)
{
}

void RequestOrders::setfgRO(bool clearFirst)
{
    ui::FlexGrid& grid = *m_form.controls().fgRO;
    if (clearFirst)
        grid.Clear();
    grid.setFormatString(
        QStringLiteral("<Code |< Item Description                   |<UOM   |<Qty  |<Unit Cost |<Total Cost "));
    grid.setRows(100);
}

int16_t RequestOrders::getReqType(bool fromDatabase, const std::string& documentNumber)
{
    if (fromDatabase) {
        db::Recordset stored = modInventory::CurrentConnection().open(
            "SELECT ISNULL(ReqType, 0) AS ReqType FROM INVENTORY..tbInvRequestOrder WHERE DocumentNumber = '"
            + app::sqlText(documentNumber) + "'");
        if (stored.recordCount() == 0)
            return 0;
        stored.moveFirst();
        return static_cast<int16_t>(stored.field("ReqType").toInt());
    }
    for (int16_t kind = 0; kind < 4; ++kind) {
        if (element<QRadioButton>(m_form, "optReqType", kind).isChecked())
            return kind;
    }
    return 0;
}

} // namespace request
