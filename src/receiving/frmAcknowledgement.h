#pragma once

#include <QDialog>
#include <exception>
#include <memory>
#include <source_location>
#include <string>

namespace db {
class Recordset; // declared, not included: moc cannot read the access layer's headers
}

namespace Ui {
class frmAcknowledgement;
}

namespace receiving {
enum class HeaderPosting;
} // namespace receiving

/** The acknowledgement of issued transfers: lists the transfers waiting for the user's locations ("MRIS"), shows
 *  the lines of the selected one, acknowledges it (posting it into stock) and prints its MRIS report. Database
 *  errors are shown in the screen's error box and the screen stays open; nothing is posted by a failed
 *  acknowledgement. */
class frmAcknowledgement : public QDialog {
    Q_OBJECT

public:
    explicit frmAcknowledgement(QWidget* parent = nullptr);
    ~frmAcknowledgement() override;

    /** Lists the waiting transfers whose number contains the search text (apostrophes dropped), and shows the
     *  lines of the first. */
    void LoadMRISList();
    /** Shows the lines of the current transfer of the list. */
    void LoadMRISDetails();

    /** True when the transfer's header is posted ('P'). */
    bool IsAcknowledged(const std::string& record);
    /** Asks whether the tagged lines are received as pieces, then posts the whole transfer at once; transferNumber
     *  receives the transfer's number after numbering. A failure throws and posts nothing. */
    receiving::HeaderPosting PostWithdrawal(const std::string& record, std::string& transferNumber);
    /** Shows the MRIS report of one transfer in the viewer. */
    void PrintMRISReport(
        const std::string& targetLocation, const std::string& transferNumber, const std::string& record);

    void cmdAcknowledge_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();

private:
    std::string currentCell(int col) const;
    std::string currentRecord() const;
    void reportError(const char* procedure, const std::exception& error,
        std::source_location where = std::source_location::current());

    std::unique_ptr<Ui::frmAcknowledgement> m_ui;
    std::unique_ptr<db::Recordset> m_list;
    std::unique_ptr<db::Recordset> m_details;
};
