#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class frmOFSupplier;
}

namespace dialogs {

/** Shows frmOFSupplier for the order-form request order with the supplier stored before, and when it closes,
 *  however it is closed, stores the supplier it settled on and gives its ID. Errors of the write pass to the
 *  caller. */
std::string EditOrderFormSupplier(const std::string& requestOrderNumber, const std::string& storedSupplierID = {});

} // namespace dialogs

/** The supplier of an order form. A typed code is checked against the suppliers (Search or Enter; a code or name
 *  that is not one opens the supplier lookup); OK refuses a code that names no supplier. */
class frmOFSupplier : public QDialog {
    Q_OBJECT

public:
    explicit frmOFSupplier(QWidget* parent = nullptr);
    ~frmOFSupplier() override;

    /** The request order the supplier belongs to. */
    void RequestOrderNumber(const std::string& number) { m_requestOrderNumber = number; }
    /** Shows the stored supplier and checks it. */
    void setSupplierID(const std::string& supplierID);

    /** Checks the typed code; a known supplier shows its name. False when the text names none. */
    bool cmdSearch_Click();
    void cmdOK_Click();
    /** Stores the supplier settled on ("" when none) with the request order, forgets its number and gives the
     *  supplier's ID. Errors pass to the caller. */
    std::string Form_Unload();

private:
    bool validateSupplier();
    void showSupplier(const std::string& id, const std::string& name);

    std::unique_ptr<Ui::frmOFSupplier> m_ui;
    std::string m_requestOrderNumber;
    std::string m_supplierID; // the stored supplier, or the last one found; an unknown code leaves it
};
