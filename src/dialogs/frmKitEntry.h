#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace db {
class Recordset; // declared, not included: moc cannot read the access layer's headers
}

namespace Ui {
class frmKitEntry;
}

/** The components of a kit, for the item entry to choose from: the whole kit ("Add All Items") or one component.
 *  The caller sets ItemID to the kit's code, calls Form_Load and shows it modally; then AllItems tells whether the
 *  whole kit is wanted, and ItemID holds the selected component (the kit's own code when none was selected). */
class frmKitEntry : public QDialog {
    Q_OBJECT

public:
    explicit frmKitEntry(QWidget* parent = nullptr);
    ~frmKitEntry() override;

    bool AllItems() const { return m_allItems; }
    void AllItems(bool all) { m_allItems = all; }
    const std::string& ItemID() const { return m_itemID; }
    void ItemID(const std::string& code) { m_itemID = code; }

    /** Lists the components of the kit ItemID; an empty kit leaves the list and cmdSelect disabled. Errors of the
     *  statement pass to the caller. */
    void Form_Load();

    void chkAddAllItems_Click();
    /** The current component becomes ItemID, and the dialog closes. */
    void cmdSelect_Click();
    void cmdClose_Click();

private:
    void layOutGrid();

    std::unique_ptr<Ui::frmKitEntry> m_ui;
    std::unique_ptr<db::Recordset> m_components;
    bool m_allItems = false;
    std::string m_itemID;
};
