#pragma once

#include <QMainWindow>
#include <array>
#include <map>
#include <memory>
#include <string>

class QTimer;

namespace Ui {
class frmMain;
}

namespace ui {
class FormKeyFilter;
}

namespace receiving {
class AcknowledgeNotifier;
}

namespace request {

class DetailLines;
class ItemEntry;
class LocationHandlers;
class MainScreen;
class Opening;
class Officers;
class PreviousLines;
class RequestList;
class RequestOrders;
class Saving;
class RequestPrinting;
class Verification;

/** What the main screen remembers between events; all False when it loads. */
struct MainState {
    bool CanVerify = false; ///< the user may verify requests
    bool CanViewCompanyPrice = false; ///< the user may see company prices
    bool IsNewRequest = false; ///< a new request is being entered
    bool IsConsolidatedView = false; ///< the open request comes from the consolidation list
    bool ReadOnly = false; ///< the document on screen is only shown: looked at, or no longer pending and unverified
    std::string OpenedRows; ///< the stored rows of the document on screen as opened (empty for a new one)
    std::string OpenedRequestOrderRows; ///< the same of its request order (Q7XB)
    bool TargetRequestable = false; ///< the typed requesting unit can request (site PIX)
    bool IsItemLoaded = false; ///< item entry has loaded an item into the entry fields
    bool RequestMode = true; ///< a request (the unit asks the source); False for a return
    bool Consolidation = false; ///< the document is entered or stored as a consolidation (TZRA)
    std::array<std::string, 3> RJEPRemarks; ///< the open request order's stored justification (RJEP, Q7XB)
    std::string SupplierID; ///< the open request order's stored supplier (order form, Q7XB)
    /// The open document's lines stored with remarks of their own (an imported line's), by item code: a save keeps
    /// them; the other lines take the purpose.
    std::map<std::string, std::string> LineRemarks;
    bool HoldEditor = false; ///< the in-cell quantity editor stays open once after Enter moved it on
};

} // namespace request

/** The program's main window: the request list and the request being entered. Its behaviour lives in one class per
 *  subject (the frame, the location choices, the list, ...), which share the form's controls and state; the form
 *  connects the controls' signals to them. Controls are named as the screen's design names them, control arrays as
 *  "name(index)". */
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    /** Builds the screen for the site, the switches and the user; lists the user's requests. */
    void Form_Load();

    /** The controls of the form, shared by the classes that give them behaviour. */
    Ui::frmMain& controls() { return *m_ui; }
    request::MainState& state() { return m_state; }

    request::MainScreen& mainScreen() { return *m_mainScreen; }
    request::LocationHandlers& locations() { return *m_locations; }
    request::RequestList& requestList() { return *m_requestList; }
    request::Officers& officers() { return *m_officers; }
    request::Verification& verification() { return *m_verification; }
    request::DetailLines& detailLines() { return *m_detailLines; }
    request::RequestOrders& requestOrders() { return *m_requestOrders; }
    request::Saving& saving() { return *m_saving; }
    request::Opening& opening() { return *m_opening; }
    request::RequestPrinting& printing() { return *m_printing; }
    request::PreviousLines& previousLines() { return *m_previousLines; }
    receiving::AcknowledgeNotifier& acknowledgeNotifier() { return *m_acknowledgeNotifier; }
    request::ItemEntry& itemEntry() { return *m_itemEntry; }

    QTimer& tmrRefresh() { return *m_tmrRefresh; }
    QTimer& tmrAcknowledge() { return *m_tmrAcknowledge; }
    QTimer& tmrBlinkAcknowledge() { return *m_tmrBlinkAcknowledge; }

protected:
    /** Runs the Validate handlers of the watched combos when the focus leaves them, and keeps it there when one
     *  refuses; passes Enter on the type options to their key handler; a double-click on the logo opens the way to
     *  the default location. */
    /** Runs the Validate handlers of the watched combos and entry fields when the focus leaves them, and keeps it
     *  there when one refuses; passes Enter on the type options to their key handler; gives the in-cell editor its
     *  keys and focus handlers. */
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /** The edit command: open the current row of the list for editing. */
    void editCommand();
    /** The cancel command: drop the request being entered and go back to the list. */
    void cancelCommand();
    /** One check for issued transfers waiting for the user's locations (every minute while tmrAcknowledge runs,
     *  and once when the screen has loaded). */
    void acknowledgeTick();

private:
    void createTimers();
    void createStatusPanels();
    void connectFrame();
    void connectLocations();
    void connectList();
    void connectDocument();
    void connectEntry();
    void connectDetailLines();
    bool filterEntryEvent(QWidget& control, QEvent& event);
    void watchValidation();
    bool validateOnLeaving(QWidget& control);

    int m_currentTab = 0;
    bool m_refocusing = false;

    std::unique_ptr<Ui::frmMain> m_ui;
    request::MainState m_state;
    std::unique_ptr<request::MainScreen> m_mainScreen;
    std::unique_ptr<request::LocationHandlers> m_locations;
    std::unique_ptr<request::RequestList> m_requestList;
    std::unique_ptr<request::Officers> m_officers;
    std::unique_ptr<request::Verification> m_verification;
    std::unique_ptr<request::DetailLines> m_detailLines;
    std::unique_ptr<request::RequestOrders> m_requestOrders;
    std::unique_ptr<request::Saving> m_saving;
    std::unique_ptr<request::Opening> m_opening;
    std::unique_ptr<request::RequestPrinting> m_printing;
    std::unique_ptr<request::PreviousLines> m_previousLines;
    std::unique_ptr<receiving::AcknowledgeNotifier> m_acknowledgeNotifier;
    std::unique_ptr<request::ItemEntry> m_itemEntry;
    ui::FormKeyFilter* m_formKeyPress = nullptr; // Form_KeyPress: Enter moves on, capitals, no apostrophes
    QTimer* m_tmrRefresh = nullptr;
    QTimer* m_tmrAcknowledge = nullptr;
    QTimer* m_tmrBlinkAcknowledge = nullptr;
};

namespace request {

/** Start-up's last step: creates the main screen and loads it (Form_Load); the caller shows it. */
std::unique_ptr<QMainWindow> LoadMainScreen();

} // namespace request
