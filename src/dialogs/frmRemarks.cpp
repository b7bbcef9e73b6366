/*
 * Edits the three justification answers of an RJEP request order and writes them to that order.
 * EditRJEPRemarks fills the boxes with the stored answers and runs the dialog modally. It then
 * calls Form_Unload, which reads the boxes however the dialog closed, so closing the window
 * without OK still writes them.
 */
#include "dialogs/frmRemarks.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "ui/ModalRunner.h"
#include "ui_frmRemarks.h"

#include <utility>

namespace {

// Stored answers have always held backticks in place of apostrophes; the reports print them so.
std::string answer(const QLineEdit& box) { return box.text().replace(u'\'', u'`').toStdString(); }

} // namespace

namespace dialogs {

Justification EditRJEPRemarks(const std::string& requestOrderNumber, const Justification& stored)
{
    frmRemarks remarks;
    remarks.RequestOrderNumber(requestOrderNumber);
    remarks.setRemarks(stored);
    ui::ModalRunner::instance().run(remarks);
    return remarks.Form_Unload();
}

} // namespace dialogs

frmRemarks::frmRemarks(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmRemarks>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

frmRemarks::~frmRemarks() = default;

void frmRemarks::setRemarks(const dialogs::Justification& stored)
{
    m_ui->txtRemarks1->setText(QString::fromStdString(stored[0]));
    m_ui->txtRemarks2->setText(QString::fromStdString(stored[1]));
    m_ui->txtRemarks3->setText(QString::fromStdString(stored[2]));
}

dialogs::Justification frmRemarks::Form_Unload()
{
    const dialogs::Justification answers{
        answer(*m_ui->txtRemarks1), answer(*m_ui->txtRemarks2), answer(*m_ui->txtRemarks3)};
    // exchange clears the number, so a second Form_Unload writes nothing but still returns the
    // answers.
    const std::string number = std::exchange(m_requestOrderNumber, {});
    if (number.empty())
        return answers;
    // The number goes through sqlText. The answers go in as answer returns them, so "can't" is
    // written as "can`t".
    app::InvConnection().execute(" update inventory..tbinvRequestOrder  "
                                 " set RJEPRemarks1 = '"
        + answers[0] + "',               " + "     RJEPRemarks2 = '" + answers[1] + "',               "
        + "     RJEPRemarks3 = '" + answers[2] + "'                " + " where DocumentNumber = '"
        + app::sqlText(number) + "'            ");
    return answers;
}
