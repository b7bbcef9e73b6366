/*
 * Shows the components of a kit, listed by the stored procedure sp_Inv_KitofItems for the code in
 * ItemID. ItemID must be set before Form_Load. The Select button and a double-click both copy the
 * current row's code into ItemID and accept, the check box keeps AllItems in step, and Close
 * rejects.
 */
#include "dialogs/frmKitEntry.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "db/Recordset.h"
#include "ui_frmKitEntry.h"

frmKitEntry::frmKitEntry(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmKitEntry>())
{
    m_ui->setupUi(this);
    connect(m_ui->chkAddAllItems, &QCheckBox::toggled, this, &frmKitEntry::chkAddAllItems_Click);
    connect(m_ui->cmdSelect, &QPushButton::clicked, this, &frmKitEntry::cmdSelect_Click);
    // A double-click selects through the same handler as the button.
    connect(m_ui->flexMSHDetails, &ui::FlexGrid::DblClick, this, &frmKitEntry::cmdSelect_Click);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &frmKitEntry::cmdClose_Click);
}

frmKitEntry::~frmKitEntry() = default;

void frmKitEntry::Form_Load()
{
    ui::FlexGrid& grid = *m_ui->flexMSHDetails;
    // Drawing stays off while the grid is cleared, laid out and filled.
    grid.setRedraw(false);
    m_components = std::make_unique<db::Recordset>(
        app::InvConnection().open("Inventory..sp_Inv_KitofItems '" + app::sqlText(m_itemID) + "'"));
    // The layout runs for an empty kit too, so its headers still show over the disabled grid.
    layOutGrid();
    const bool empty = m_components->recordCount() == 0;
    grid.setEnabled(!empty);
    m_ui->cmdSelect->setEnabled(!empty);
    if (!empty)
        grid.setDataSource(*m_components);
    grid.setRedraw(true);
}

void frmKitEntry::layOutGrid()
{
    ui::FlexGrid& grid = *m_ui->flexMSHDetails;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(7);
    grid.setFixedCols(0);
    grid.setFormatString(QStringLiteral("<Code |>Product Name |>Qty. |<UnitCost |<Packing |For Retail "));
    // One seventh of the grid's width, converted from pixels to twips.
    const int seventh = grid.width() * ui::FlexGrid::kTwipsPerPixel / 7;
    // The name column is made four times the width it had after the format string.
    grid.setColWidth(1, grid.ColWidth(1) * 4);
    for (int col : {0, 2, 3, 4})
        grid.setColWidth(col, seventh);
    grid.setColWidth(5, 1000);
    grid.setColWidth(6, 1000);
}

void frmKitEntry::chkAddAllItems_Click() { m_allItems = m_ui->chkAddAllItems->isChecked(); }

void frmKitEntry::cmdSelect_Click()
{
    const ui::FlexGrid& grid = *m_ui->flexMSHDetails;
    // Only a data row below the row count is taken; otherwise ItemID keeps the kit's code, and the
    // dialog is still accepted.
    if (grid.Row() >= 1 && grid.Row() < grid.Rows())
        m_itemID = grid.TextMatrix(grid.Row(), 0).toStdString();
    accept();
}

void frmKitEntry::cmdClose_Click() { reject(); }
