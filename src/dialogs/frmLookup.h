#pragma once

#include "records/CodeLookup.h"

#include <QDialog>
#include <functional>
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
class frmLookup;
}

class QKeyEvent;

/** The code lookup: finds a supplier (type 1), a payment term (2) or a unit of measure (3) by code or by the
 *  beginning of its name. The caller sets the type and the search text and calls Load, which runs the first search;
 *  the picked code is left in LookupResult, which stays empty when the user closes the screen. Load passes errors
 *  to its caller; a search the user starts on the screen runs off the typing thread (a newer one stops it) and
 *  shows its error in a message box, and the screen stays. */
class frmLookup : public QDialog, public records::CodeLookup {
    Q_OBJECT

public:
    explicit frmLookup(QWidget* parent = nullptr);
    ~frmLookup() override;

    /** 1 supplier, 2 terms of payment, 3 unit of measure. */
    void LookupType(int type);
    /** The same, as the record classes name the kinds. */
    void Type(records::LookupType type) override { LookupType(static_cast<int>(type)); }
    /** The search text; after a search with exactly one row, that row's code. */
    std::string SearchString() const override;
    void SearchString(const std::string& text) override;
    /** True when a search since Load found exactly one row. */
    bool DirectHit() const override;

    /** Loads the screen: clears DirectHit and LookupResult, sets the caption, shows the search text and searches. */
    void Load() override;
    /** Shows this screen through the modal runner. */
    void Show() override;

    /** Runs the search for the current type, waits for its first rows and binds the grid; true when rows were
     *  found. Throws the search's error. */
    bool SearchData(const QString& s);
    /** The statement that searches for s. */
    std::string Search_Query(const std::string& s) const;

    void cmdOptions_Click(int Index);
    void cmdSearch_Click();
    void grdLookup_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    bool grdLookup_KeyPress(const QKeyEvent& key);
    void startSearch(const QString& s, std::function<void(std::future<db::Recordset>&)> show);
    bool showResult(const db::Recordset& records);
    void reportError(const std::exception& error);

    std::unique_ptr<Ui::frmLookup> m_ui;
    std::unique_ptr<db::Recordset> m_records;
    std::unique_ptr<ui::SearchRunner> m_search;
    int m_lookupType = 1;
    std::string m_searchString;
    bool m_directHit = false;
};
