#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class frmPreviousTransactions;
}

/** One ticked line of a previous request, as the picker hands it back. */
struct PickedLine {
    std::string itemCode;
    std::string productName;
    std::string supplier;
    std::string classification;
    std::string listCost;
    std::string onHand;
    std::string forRetail; ///< "Y" or "N"
    std::string unitOfMeasure;
    std::string quantity; ///< requested on the previous document
};

/** Lists the earlier requests (and consolidations) between the same source and target locations, newest first, and
 *  lets the user tick lines of one of them. Set the two locations, then show it; cmdOK leaves the ticked lines in
 *  Lines(), Cancel none. Active items only, fixed assets left out. */
class frmPreviousTransactions : public QDialog {
    Q_OBJECT

public:
    explicit frmPreviousTransactions(QWidget* parent = nullptr);
    ~frmPreviousTransactions() override;

    void setSourceLocation(const std::string& locationId) { m_source = locationId; }
    void setTargetLocation(const std::string& locationId) { m_target = locationId; }

    /** Clears the picked lines and lists the documents. */
    void Form_Load();
    const std::vector<PickedLine>& Lines() const { return m_lines; }

private:
    void loadDocuments();
    void loadLines();
    void tick(int row, bool ticked);
    void grdDetails_DblClick();
    void chkAll_Click();
    void cmdOK_Click();

    std::unique_ptr<Ui::frmPreviousTransactions> m_ui;
    std::string m_source;
    std::string m_target;
    std::vector<PickedLine> m_lines;
};
