#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class frmDefaultLocation;
}

/** Chooses the user's default location among the user's locations. OK makes it DefaultLocation and saves it in
 *  the settings store, so later location lists select it; closing without OK keeps the previous one. */
class frmDefaultLocation : public QDialog {
    Q_OBJECT

public:
    explicit frmDefaultLocation(QWidget* parent = nullptr);
    ~frmDefaultLocation() override;

    /** Fills the list with the user's locations and selects the current default. */
    void Form_Load();
    /** Checks the typed location; False, with the text emptied, when it is not one the user may use. */
    bool cboDefaultLocation_Validate();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::frmDefaultLocation> m_ui;
    std::string m_locationId; // of the location last checked
    bool m_refocusing = false;
};
