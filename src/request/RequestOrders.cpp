#include "request/RequestOrders.h"

#include "request/frmMain.h"
#include "ui_frmMain.h"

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

} // namespace request
