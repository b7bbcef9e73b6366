#pragma once

#include <QDialog>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class frmAPPItems;
}

/** One item picked from the procurement plan. */
struct PlanItem {
    std::string itemID;
    std::string itemName;
    std::string unitOfMeasure;
    double quantity = 0;
    double unitCost = 0;
    std::string retail; ///< "Y" or "N"
    double onHand = 0; ///< at the source
};

/** The procurement-plan item picker: the requesting unit's plan items of this year, by category, with the stock at
 *  the source. The user ticks items ("." in column 0) and types their quantities; picked() hands back the ticked
 *  lines in grid order once the user pressed "Add Ticked Items". Errors of a statement are shown and leave the list
 *  as it was. */
class frmAPPItems : public QDialog {
    Q_OBJECT

public:
    explicit frmAPPItems(QWidget* parent = nullptr);
    ~frmAPPItems() override;

    /** Fills the categories ("None" first, meaning all) and lists the unit's plan items at the source. */
    void Load(const std::string& sourceID, const std::string& unitID);
    /** The ticked lines, in grid order; empty unless the user added them. */
    const std::vector<PlanItem>& picked() const { return m_picked; }

    void cboCategory_Click();
    void txtSearch_Change();
    void chkTickAll_Click();
    /** Ticks or clears the current line. */
    void toggleTick();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadCategories();
    void loadItems();
    void setTick(int row, bool ticked);
    void typeQuantity(const QString& key);
    void showError(const std::exception& error);

    std::unique_ptr<Ui::frmAPPItems> m_ui;
    std::string m_sourceID;
    std::string m_unitID;
    std::vector<PlanItem> m_picked;
};
