#include "request/PreviousLines.h"

#include "core/Convert.h"
#include "dialogs/frmPreviousTransactions.h"
#include "request/DetailLines.h"
#include "request/Handler.h"
#include "request/document/LineChecks.h"
#include "request/frmMain.h"
#include "ui/ModalRunner.h"
#include "ui_frmMain.h"

namespace request {

namespace {

constexpr int kVisibleLines = 7;

std::vector<std::string> enteredCodes(const ui::FlexGrid& grid)
{
    std::vector<std::string> codes;
    for (int row = 1; row < grid.Rows(); ++row)
        if (!grid.TextMatrix(row, 0).trimmed().isEmpty())
            codes.push_back(grid.TextMatrix(row, 0).toStdString());
    return codes;
}

int firstEmptyRow(const ui::FlexGrid& grid)
{
    for (int row = 1; row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, 0).isEmpty())
            return row;
    return grid.Rows();
}

} // namespace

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
        for (const PickedLine& line : picker.Lines()) {
            if (document::findItemCode(enteredCodes(grid), line.itemCode))
                continue;
            const int row = firstEmptyRow(grid);
            if (row >= grid.Rows())
                grid.setRows(row + 1);
            const double total = document::fieldNumber(line.listCost) * document::fieldNumber(line.quantity);
            const std::string cells[] = {line.itemCode, line.productName, line.unitOfMeasure, line.quantity,
                line.listCost, core::numberText(total), line.forRetail, "N", line.onHand};
            for (int col = 0; col < 9; ++col)
                grid.setTextMatrix(row, col, QString::fromStdString(cells[col]));
            if (row == grid.Rows() - 1) {
                grid.setRows(grid.Rows() + 1);
                if (grid.Rows() >= 8)
                    grid.setTopRow(grid.Rows() - kVisibleLines);
            }
        }
        grid.setCol(2);
        m_form.detailLines().grdDetails_Click();
        m_form.detailLines().DisplayTotal();
    });
}

} // namespace request
