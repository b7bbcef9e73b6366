/*
 * Lets the user choose a default location from the locations they may use, and checks each choice
 * before it is kept. Form_Load fills the combo and takes the selected location's bound ID. The
 * check runs when the combo loses focus and again on OK. OK saves the ID to the settings store and
 * then to the application state, in that order.
 */
#include "dialogs/frmDefaultLocation.h"

#include "app/AppState.h"
#include "app/SettingsStore.h"
#include "startup/LocationLists.h"
#include "ui/Prompter.h"
#include "ui_frmDefaultLocation.h"

#include <QFocusEvent>
#include <QTimer>

frmDefaultLocation::frmDefaultLocation(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmDefaultLocation>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmDefaultLocation::cmdOK_Click);
    m_ui->cboDefaultLocation->installEventFilter(this);
}

frmDefaultLocation::~frmDefaultLocation() = default;

void frmDefaultLocation::Form_Load()
{
    modInventory::LoadLocation(*m_ui->cboDefaultLocation, false, true, false, false, true);
    // The bound ID is what the location lists compare their own IDs against, so the ID is kept,
    // not the shown text.
    m_locationId = m_ui->cboDefaultLocation->BoundText().toStdString();
}

bool frmDefaultLocation::cboDefaultLocation_Validate()
{
    ui::DataCombo& combo = *m_ui->cboDefaultLocation;
    bool requestable = false;
    // requestable is filled by the check but not used here.
    const bool usable = modInventory::CheckLocationAccess(combo.Text().toStdString(), m_locationId, requestable, true);
    if (!usable)
        combo.setText({});
    return usable;
}

// The location lists compare the default with their bound LocationID, so the ID is what is kept.
void frmDefaultLocation::cmdOK_Click()
{
    if (!cboDefaultLocation_Validate()) {
        m_ui->cboDefaultLocation->setFocus();
        return;
    }
    try {
        app::SaveSetting(QStringLiteral("Inventory Request"), QStringLiteral("Settings"),
            QStringLiteral("DefaultLocation"), QString::fromStdString(m_locationId));
    } catch (const std::exception& error) {
        // A failed save leaves the dialog open and DefaultLocation unchanged, because the state is
        // only set after the save succeeds.
        ui::Prompter::instance().message(QString::fromUtf8(error.what()), ui::Icon::Exclamation);
        return;
    }
    app::state().DefaultLocation = m_locationId;
    accept();
}

bool frmDefaultLocation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->cboDefaultLocation && event->type() == QEvent::FocusOut && !m_refocusing) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A box or the combo's own list taking the focus is no leaving; OK checks the choice itself.
        const bool toOK = focusWidget() == m_ui->cmdOK;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !toOK
            && !cboDefaultLocation_Validate()) {
            // The focus is put back on a zero timer, after the focus change in progress has
            // finished. m_refocusing keeps a focus-out raised while putting it back from being
            // checked again.
            QTimer::singleShot(0, this, [this] {
                m_refocusing = true;
                m_ui->cboDefaultLocation->setFocus(Qt::OtherFocusReason);
                m_refocusing = false;
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}
