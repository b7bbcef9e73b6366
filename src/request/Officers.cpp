/*
 * Looks up two header employees, each a code box paired with a name label. Both click handlers
 * pass their pair to findEmployee. It searches the trimmed text directly; on a miss it opens the
 * dispenser picker with that text, clears both fields when nothing is picked, and re-searches the
 * picked code. showStoredNames only resolves names and never opens the picker.
 */
#include "request/Officers.h"

#include "dialogs/frmDispenser.h"
#include "records/clsEmployee.h"
#include "request/Handler.h"
#include "request/frmMain.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"
#include "ui_frmMain.h"

namespace request {

Officers::Officers(::frmMain& form)
    : m_form(form)
{
}

void Officers::cmdOfficer_Click()
{
    guarded("cmdOfficer_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        findEmployee(*c.txtOfficer, *c.lblOfficer);
    });
}

void Officers::cmdReq_Click()
{
    guarded("cmdReq_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        findEmployee(*c.txtReqID, *c.lblReqName);
    });
}

void Officers::showStoredNames()
{
    guarded("showStoredNames", [&] {
        Ui::frmMain& c = m_form.controls();
        for (const auto& [code, name] : {std::pair{c.txtOfficer, c.lblOfficer}, std::pair{c.txtReqID, c.lblReqName}}) {
            clsEmployee employee;
            const std::string stored = code->text().trimmed().toStdString();
            // An empty or unknown code leaves the name label blank.
            name->setText(
                !stored.empty() && employee.Search(stored) ? QString::fromStdString(employee.CompleteName) : QString());
        }
    });
}

void Officers::findEmployee(QLineEdit& code, QLabel& name)
{
    clsEmployee employee;
    auto showEmployee = [&] {
        code.setText(QString::fromStdString(employee.EmployeeID));
        name.setText(QString::fromStdString(employee.CompleteName));
    };
    const std::string typed = code.text().trimmed().toStdString();
    if (employee.Search(typed)) {
        // A direct hit fills both fields but, unlike the picker path, leaves the focus where it
        // is.
        showEmployee();
        return;
    }
    frmDispenser picker(&m_form);
    picker.SearchString(typed);
    ui::ModalRunner::instance().run(picker);
    // Closing the picker without a code empties both the code and the name.
    if (picker.Code().empty()) {
        code.clear();
        name.clear();
        return;
    }
    if (!employee.Search(picker.Code())) {
        // When the picked code cannot be found, the fields keep their earlier text.
        ui::Prompter::instance().message(QStringLiteral("Employee not found!"));
        return;
    }
    showEmployee();
    m_form.controls().txtRemarks->setFocus();
}

} // namespace request
