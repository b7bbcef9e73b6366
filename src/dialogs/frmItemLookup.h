#pragma once

#include "records/ItemLookup.h"

#include <QDialog>
#include <QTimer>
#include <future>
#include <memory>
#include <string>

namespace db {
class Recordset; // declared, not included: moc cannot read the access layer's headers
}
namespace ui {
class SearchRunner;
}

namespace Ui {
class frmItemLookup;
}

class QKeyEvent;

/** The item lookup ("Product Search"): finds items by code or by part of the name, with their stock at the
 *  requesting and the source location. The caller sets the properties and calls Load, which runs the first search;
 *  the chosen code is left in LookupResult (the number 0 when the user closes the screen). Typing searches as the
 *  user types, off the typing thread: a newer keystroke stops the search still running and only the latest text's
 *  rows are shown. Every handler reports its errors with the standard error box, after which the program ends. */
class frmItemLookup : public QDialog, public records::ItemLookup {
    Q_OBJECT

public:
    explicit frmItemLookup(QWidget* parent = nullptr);
    ~frmItemLookup() override;

    /** The search text; after a search that found exactly one item, that item's code. */
    std::string SearchString() const override;
    void SearchString(const std::string& text) override;
    /** The requesting location's name, shown in txtLocation. */
    void LocationName(const std::string& name) override;
    /** The requesting location; empty searches the item master only, without stock columns. */
    void LocationID(const std::string& id) override;
    /** The source location whose stock is shown and required. */
    void SourceLocationID(const std::string& id) override;
    /** True when a search since Load found exactly one item. */
    bool DirectHit() const override;
    /** True when the last search found at least one item. */
    bool Found() const override;

    /** Loads the screen: clears DirectHit and LookupResult, shows the location and the search text, and searches. */
    void Load() override;
    /** Shows this screen through the modal runner. */
    void Show() override;

    /** Runs the search, waits for its first rows and fills the grid; true when at least one item was found. */
    bool SearchData(const QString& s);
    /** The statement that searches for s. */
    std::string Search_Query(const std::string& s) const;

    void cmdOptions_Click(int Index);
    void cmdSearch_Click();
    void txtSearch_Change();
    void grdLookup_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void txtSearch_GotFocus();
    bool txtSearch_KeyDown(const QKeyEvent& key);
    bool txtSearch_KeyPress(const QKeyEvent& key);
    void grdLookup_GotFocus();

    void runTypedSearch();
    void startSearch(const QString& s);
    void showSearch(std::future<db::Recordset>& result);
    void showResult(const db::Recordset& records);
    void showNoResult();
    void applyColumnLayout();
    void fitFigures();
    void formatListCost();

    std::unique_ptr<Ui::frmItemLookup> m_ui;
    std::unique_ptr<db::Recordset> m_records;
    std::unique_ptr<ui::SearchRunner> m_search;
    QTimer m_typing;
    std::string m_searchString;
    QString m_searched; ///< the text of the running search, trimmed
    std::string m_locationName;
    std::string m_locationID;
    std::string m_sourceLocationID;
    bool m_directHit = false;
    bool m_found = false; ///< kept when the screen closes and lets its rows go
};
