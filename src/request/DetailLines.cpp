#include "request/DetailLines.h"

#include "app/AppValues.h"
#include "request/frmMain.h"
#include "ui_frmMain.h"

using namespace modInventory;

namespace request {

DetailLines::DetailLines(::frmMain& form)
    : m_form(form)
{
}

void DetailLines::initGrid(bool keepRows)
{
    ui::FlexGrid& grid = *m_form.controls().grdDetails;
    if (!keepRows) {
        grid.Clear();
        grid.setRows(2);
    }
    grid.setCols(10);
    grid.setFormatString(
        QStringLiteral("Code |< Product Name & Description |<UOM|Quantity | Unit Cost| Total Cost| Retail|<isADS    "));
    const int costWidth = !InvSwitches.Switch118() && ClientName != "BOSQ" ? 1000 : 0;
    const int widths[] = {800, 4500, 800, 1000, costWidth, costWidth, 700, 0, 0, 0};
    for (int col = 0; col < 10; ++col)
        grid.setColWidth(col, widths[col]);
    if (InvSwitches.Switch92()) {
        grid.setColWidth(8, 800);
        grid.setTextMatrix(0, 8, QStringLiteral("On Hand"));
    }
    if (InvSwitches.Switch91()) {
        grid.setColWidth(9, 1000);
        grid.setTextMatrix(0, 9, QStringLiteral("Lot Number"));
    }
    if (ClientName != "TZRA")
        grid.setColWidth(2, 0);
}

} // namespace request
