#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string>

namespace Ui {
class frmRemarks;
}

namespace dialogs {

/** The three answers of an RJEP request order's justification. */
using Justification = std::array<std::string, 3>;

/** Shows frmRemarks for the request order with the answers stored before, and when it closes, however it is
 *  closed, writes what its boxes hold and gives it back. Errors of the write pass to the caller. */
Justification EditRJEPRemarks(const std::string& requestOrderNumber, const Justification& stored = {});

} // namespace dialogs

/** The justification of an emergency purchase (an RJEP request order): three answers, stored with the request
 *  order when the dialog closes. An apostrophe typed in an answer is stored as a backtick. */
class frmRemarks : public QDialog {
    Q_OBJECT

public:
    explicit frmRemarks(QWidget* parent = nullptr);
    ~frmRemarks() override;

    /** The request order the answers belong to. */
    void RequestOrderNumber(const std::string& number) { m_requestOrderNumber = number; }
    /** Shows answers stored before. */
    void setRemarks(const dialogs::Justification& stored);

    /** Writes the three answers to the request order, forgets its number and gives the answers as stored. Errors
     *  pass to the caller. */
    dialogs::Justification Form_Unload();

private:
    std::unique_ptr<Ui::frmRemarks> m_ui;
    std::string m_requestOrderNumber;
};
