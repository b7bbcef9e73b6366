/*
 * Lets the user settle the supplier of an order-form request order, and stores that supplier with
 * the order when the dialog closes. EditOrderFormSupplier builds the dialog and gives it the order
 * number and the stored supplier ID; setting the ID fills the code box and runs a first check. It
 * then runs the dialog modally and calls Form_Unload, which writes the supplier however the dialog
 * ended. Search, Enter in the code box and OK all check through cmdSearch_Click, which shows
 * lookup errors in an exclamation box and reports them as not found.
 */
#include "dialogs/frmOFSupplier.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "records/clsSupplier.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"
#include "ui_frmOFSupplier.h"

#include <utility>

namespace dialogs {

std::string EditOrderFormSupplier(const std::string& requestOrderNumber, const std::string& storedSupplierID)
{
    frmOFSupplier supplier;
    supplier.RequestOrderNumber(requestOrderNumber);
    supplier.setSupplierID(storedSupplierID);
    ui::ModalRunner::instance().run(supplier);
    return supplier.Form_Unload();
}

} // namespace dialogs

frmOFSupplier::frmOFSupplier(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmOFSupplier>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdSearch, &QPushButton::clicked, this, &frmOFSupplier::cmdSearch_Click);
    connect(m_ui->txtSupplierID, &QLineEdit::returnPressed, this, &frmOFSupplier::cmdSearch_Click);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmOFSupplier::cmdOK_Click);
}

frmOFSupplier::~frmOFSupplier() = default;

void frmOFSupplier::setSupplierID(const std::string& supplierID)
{
    // Kept when it is no longer listed among the suppliers: closing the dialog stores it again, unchanged.
    m_supplierID = supplierID;
    m_ui->txtSupplierID->setText(QString::fromStdString(supplierID));
    cmdSearch_Click();
}

bool frmOFSupplier::cmdSearch_Click()
{
    try {
        return validateSupplier();
    } catch (const std::exception& error) {
        ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Exclamation);
        return false;
    }
}

// A blank code is no supplier yet; a code or name that is not one goes to the supplier lookup.
bool frmOFSupplier::validateSupplier()
{
    const std::string typed = m_ui->txtSupplierID->text().trimmed().toStdString();
    clsSupplier supplier;
    supplier.ActiveConnection(&app::InvConnection());
    // An empty box counts as found without trying either lookup, and showSupplier gets the ID and
    // name of the untouched clsSupplier. Other text is tried first as an exact code, and
    // SearchSupplier runs only when that fails.
    if (typed.empty() || supplier.LoadSupplier(typed) || supplier.SearchSupplier(typed)) {
        showSupplier(supplier.SupplierID, supplier.SupplierName);
        return true;
    }
    m_ui->txtSupplierName->clear(); // the supplier settled on before stays
    return false;
}

void frmOFSupplier::showSupplier(const std::string& id, const std::string& name)
{
    m_supplierID = id;
    m_ui->txtSupplierID->setText(QString::fromStdString(id));
    m_ui->txtSupplierName->setText(QString::fromStdString(name));
}

void frmOFSupplier::cmdOK_Click()
{
    // OK checks whatever the box holds now, so a code edited after the last search is still
    // checked before the dialog accepts.
    if (cmdSearch_Click()) {
        accept();
        return;
    }
    ui::Prompter::instance().message(QStringLiteral("Supplier not found!"), ui::Icon::Information);
    m_ui->txtSupplierID->setFocus();
}

std::string frmOFSupplier::Form_Unload()
{
    // std::exchange empties the stored number, so a second call writes nothing and only returns
    // the ID.
    const std::string number = std::exchange(m_requestOrderNumber, {});
    // With no request order number there is no row to update, but the supplier ID is still
    // returned.
    if (!number.empty())
        app::InvConnection().execute(" Update inventory..tbinvrequestorder  set SupplierID = '"
            + app::sqlText(m_supplierID) + "' where documentnumber = '" + app::sqlText(number) + "'");
    return m_supplierID;
}
