/*
 * Copies lines picked from earlier transactions into the request being entered. The picker is
 * given the source and target locations and run modally. Each picked line not already entered is
 * checked by item entry and appended to the detail lines. The grid's selection and total are then
 * refreshed.
 */
#include "request/PreviousLines.h"

#include "dialogs/frmPreviousTransactions.h"
#include "request/DetailLines.h"
#include "request/Handler.h"
#include "request/ItemEntry.h"
#include "request/document/LineChecks.h"
#include "request/frmMain.h"
#include "ui/ModalRunner.h"
#include "ui_frmMain.h"

namespace request {

PreviousLines::PreviousLines(::frmMain& form)
    : m_form(form)
{
}

void PreviousLines::cmdAddFromPrevious_Click()
{
    guarded("cmdAddFromPrevious_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        frmPreviousTransactions picker(&m_form);
        picker.setSourceLocation(c.cboLocation->BoundText().toStdString());
        picker.setTargetLocation(c.cboTargetLocation->BoundText().toStdString());
        picker.Form_Load();
        ui::ModalRunner::instance().run(picker);
        ui::FlexGrid& grid = *c.grdDetails;
        for (const PickedLine& picked : picker.Lines()) {
            // An item already among the entered codes is skipped, so picking it again adds no
            // duplicate line.
            if (document::findItemCode(m_form.detailLines().enteredCodes(), picked.itemCode))
                continue;
            document::RequestLine line;
            line.itemId = picked.itemCode;
            line.description = picked.productName;
            line.unitOfMeasure = picked.unitOfMeasure;
            line.quantity = picked.quantity;
            line.unitCost = picked.listCost;
            line.forRetail = picked.forRetail;
            // A line that fails the check yields no value and is dropped without a message.
            if (const auto checked = m_form.itemEntry().checkedLine(line, true))
                m_form.detailLines().appendLine(*checked);
        }
        grid.setCol(2);
        m_form.detailLines().grdDetails_Click();
        m_form.detailLines().DisplayTotal();
    });
}

} // namespace request
