/*
 * Keeps the request order grid fgRO. Rows come from the item entry fields or from given values,
 * and each is priced with the item's PPMP cost. txtTotalRO is recomputed from the Total Cost
 * column after every addition or removal, and clicking or entering a cell reloads the entry
 * fields. putAway resets the grid, hides its frame, marks the next order NEW and forgets rows
 * opened from a stored order.
 */
#include "request/RequestOrders.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "core/Convert.h"
#include "request/Controls.h"
#include "request/Handler.h"
#include "request/ItemEntry.h"
#include "request/LocationHandlers.h"
#include "request/MainScreen.h"
#include "request/document/LineChecks.h"
#include "request/frmMain.h"
#include "ui_frmMain.h"

#include <QRadioButton>
#include <algorithm>

namespace request {

namespace {

// Reads a cell's text as a number through the document field parser, for quantities and line
// totals.
double cellNumber(const QString& text) { return document::fieldNumber(text.toStdString()); }

} // namespace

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
    // Fixed at 100 rows, so new lines fill empty rows; putToRequestOrder adds a row only when
    // every row is filled.
    grid.setRows(100);
}

void RequestOrders::putAway()
{
    Ui::frmMain& c = m_form.controls();
    setfgRO(true);
    c.frmRO->setVisible(false);
    c.txtRODocNum->setText(QStringLiteral("NEW"));
    m_form.state().OpenedRequestOrderRows.clear();
}

int16_t RequestOrders::getReqType(bool fromDatabase, const std::string& documentNumber)
{
    if (fromDatabase) {
        db::Recordset stored = app::InvConnection().open(
            "SELECT ISNULL(ReqType, 0) AS ReqType FROM INVENTORY..tbInvRequestOrder WHERE DocumentNumber = '"
            + app::sqlText(documentNumber) + "'");
        // An unknown document number counts as kind 0, as does a NULL ReqType through the ISNULL
        // in the query.
        if (stored.recordCount() == 0)
            return 0;
        stored.moveFirst();
        return static_cast<int16_t>(stored.field("ReqType").toInt());
    }
    // Returns the index of the first checked of the four options, or 0 when none is checked.
    for (int16_t kind = 0; kind < 4; ++kind) {
        if (element<QRadioButton>(m_form, "optReqType", kind).isChecked())
            return kind;
    }
    return 0;
}

bool RequestOrders::CheckRO(const QString& code) const
{
    const ui::FlexGrid& grid = *m_form.controls().fgRO;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 0) == code)
            return true;
    }
    return false;
}

void RequestOrders::putToRequestOrder()
{
    const Ui::frmMain& c = m_form.controls();
    putToRequestOrder(c.txtProdCode->text(), c.txtProdName->text(), c.txtWithdraw->text());
}

void RequestOrders::putToRequestOrder(const QString& code, const QString& name, const QString& quantity)
{
    guarded("putToRequestOrder", [&] {
        // A code already on the order is not added again, so the item's first quantity stands.
        if (CheckRO(code))
            return;
        ui::FlexGrid& grid = *m_form.controls().fgRO;
        // The first row with an empty code is reused. For example, with rows 1 to 99 filled in a
        // 100-row grid, row reaches 100 and the grid grows to 101 rows.
        int row = 1;
        while (row < grid.Rows() && !grid.TextMatrix(row, 0).isEmpty())
            ++row;
        if (row == grid.Rows())
            grid.setRows(grid.Rows() + 1);
        const double cost = m_form.itemEntry().getPPMPCost(code);
        grid.setTextMatrix(row, 0, code);
        grid.setTextMatrix(row, 1, name);
        grid.setTextMatrix(row, 3, quantity);
        grid.setTextMatrix(row, 4, QString::fromStdString(core::numberText(cost)));
        // The line total is quantity times unit cost: a quantity of 3 at a cost of 12.5 gives
        // 37.5.
        grid.setTextMatrix(row, 5, QString::fromStdString(core::numberText(cellNumber(quantity) * cost)));
        grid.setRow(std::min(row + 1, grid.Rows() - 1));
        m_form.itemEntry().loadToText(true);
        ROComputeTotal();
    });
}

void RequestOrders::ROComputeTotal()
{
    guarded("ROComputeTotal", [&] {
        const ui::FlexGrid& grid = *m_form.controls().fgRO;
        double total = 0;
        for (int row = 1; row < grid.Rows(); ++row)
            total += cellNumber(grid.TextMatrix(row, 5));
        m_form.controls().txtTotalRO->setText(QString::fromStdString(core::numberText(total)));
    });
}

// Only the entry fields are emptied, as after item entry, and the locations stay locked while the request has
// lines: clearing the whole screen would also drop the request's own lines. The remaining lines stay in view.
void RequestOrders::cmdRemoveRO_Click()
{
    guarded("cmdRemoveRO_Click", [&] {
        ui::FlexGrid& grid = *m_form.controls().fgRO;
        const int row = grid.Row();
        // Only a row with a description is removed, so the heading and empty rows are ignored.
        if (row < 1 || grid.TextMatrix(row, 1).isEmpty())
            return;
        const int top = grid.TopRow();
        // With just the heading and one line left, the line is blanked instead of removed, which
        // keeps a data row under the headings.
        if (grid.Rows() > 2) {
            grid.RemoveItem(row);
        } else {
            for (int col = 0; col < grid.Cols(); ++col)
                grid.setTextMatrix(row, col, {});
        }
        grid.setRow(grid.Rows() - 1);
        // Keeps the same rows in view, clamped when the removal has shortened the grid.
        grid.setTopRow(std::min(top, grid.Rows() - 1));
        ROComputeTotal();
        m_form.mainScreen().clearEntry();
        m_form.locations().disableLocations();
    });
}

void RequestOrders::fgRO_Click() { fgRO_EnterCell(); }

void RequestOrders::fgRO_EnterCell()
{
    guarded("fgRO_EnterCell", [&] { m_form.itemEntry().loadToText(true); });
}

} // namespace request
