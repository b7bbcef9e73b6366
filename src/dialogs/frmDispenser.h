#pragma once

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
class frmDispenser;
}

/** The employee picker: lists the active employees whose code begins with, or whose name contains, the search
 *  text, narrowing the list as the user types (off the typing thread: a newer keystroke stops the search still
 *  running). The caller sets SearchString, shows it modally and reads Code, which is "" when the user cancelled. A
 *  failed search says why and the picker stays open. */
class frmDispenser : public QDialog {
    Q_OBJECT

public:
    explicit frmDispenser(QWidget* parent = nullptr);
    ~frmDispenser() override;

    const std::string& SearchString() const { return m_searchString; }
    void SearchString(const std::string& text) { m_searchString = text; }
    /** The picked employee's code; "" when nothing was picked. */
    const std::string& Code() const { return m_code; }
    /** Kept for the caller; the list does not depend on it. */
    bool DrugsOrCsr() const { return m_drugsOrCsr; }
    void DrugsOrCsr(bool value) { m_drugsOrCsr = value; }

    /** Shows the starting search text in capitals and lists its employees. */
    void Form_Load();
    /** Lists the employees for the text of txtSearch, waiting for the first rows; cmdOK is enabled when there are
     *  some. */
    void LoadEmployeeList();

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void resetGrid();
    void layoutGrid();
    void runTypedSearch();
    void showEmployees(std::future<db::Recordset>& result);
    void chooseIfListed();
    bool txtSearch_KeyDown(const QKeyEvent& key);
    bool flexMSHList_KeyDown(const QKeyEvent& key);

    std::unique_ptr<Ui::frmDispenser> m_ui;
    std::unique_ptr<db::Recordset> m_employees;
    std::unique_ptr<ui::SearchRunner> m_search;
    QTimer m_typing;
    std::string m_searchString;
    std::string m_code;
    bool m_drugsOrCsr = false;
    bool m_loaded = false;
    bool m_upArmed = false; // the next Up on the first row stays in the list
};
