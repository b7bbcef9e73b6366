#pragma once

#include <QDialog>
#include <exception>
#include <memory>
#include <string>

namespace db {
class Recordset; // declared, not included: moc cannot read the access layer's headers
}

namespace Ui {
class frmAcknowledgement;
}

namespace receiving {
struct PieceLine;
enum class HeaderPosting;
enum class TagKind;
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
    /** Asks for the tagged lines and posts them into pieces, then posts the header; transferNumber receives the
     *  transfer's number after numbering. */
    receiving::HeaderPosting PostWithdrawal(const std::string& record, std::string& transferNumber);
    void TransferItemsIntoPieces(const std::string& record);
    void TransferKitsIntoPieces(const std::string& record);
    bool SaveStock(const receiving::PieceLine& line);
    bool SaveStockKit(const receiving::PieceLine& line);
    /** Shows the MRIS report of one transfer in the viewer. */
    void PrintMRISReport(
        const std::string& targetLocation, const std::string& transferNumber, const std::string& record);

    void cmdAcknowledge_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();

private:
    void transferIntoPieces(receiving::TagKind kind, const std::string& record);
    std::string currentCell(int col) const;
    std::string currentRecord() const;
    void reportError(const char* procedure, const std::exception& error);

    std::unique_ptr<Ui::frmAcknowledgement> m_ui;
    std::unique_ptr<db::Recordset> m_list;
    std::unique_ptr<db::Recordset> m_details;
};
