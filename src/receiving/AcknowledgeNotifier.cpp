/*
 * Shows a button while the current user has withdrawals in status 'F' aimed at any of their
 * locations, and makes it blink between light green and white. tmrAcknowledge_Timer polls the
 * database and starts or stops the blink timer. On each tick, tmrBlinkAcknowledge_Timer swaps the
 * colour it reads back from the button's style sheet, and the button starts hidden.
 */
#include "receiving/AcknowledgeNotifier.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "ui/ErrorBox.h"

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <source_location>

namespace receiving {

namespace {

const QColor kLightGreen(0x80, 0xFF, 0x80);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QString kBackColor = QStringLiteral("background-color: ");

// The button's back colour is its style sheet's background colour.
QColor backColor(const QWidget& button)
{
    const QString sheet = button.styleSheet();
    // A sheet without the prefix yields an invalid colour, which matches neither blink colour.
    return sheet.startsWith(kBackColor) ? QColor(sheet.mid(kBackColor.size()).trimmed()) : QColor();
}

void setBackColor(QWidget& button, const QColor& color)
{
    // This writes the form "background-color: #80FF80", the same form backColor parses back.
    button.setStyleSheet(kBackColor + color.name(QColor::HexRgb).toUpper());
}

} // namespace

AcknowledgeNotifier::AcknowledgeNotifier(QWidget& button, QTimer& blink)
    : m_button(button)
    , m_blink(blink)
{
    m_button.setVisible(false);
}

bool AcknowledgeNotifier::checkAcknowledge()
{
    const auto where = std::source_location::current();
    try {
        return app::InvConnection()
                   .open(" select top 1 * from inventory..tbinvwithdrawheader a  where a.status = 'F' and  "
                         "a.targetlocationid in (select Locationid from inventory..tbinvuserlocation  where userid = '"
                       + app::sqlText(app::state().CurrentUser->Employeecode()) + "')")
                   .recordCount()
            > 0;
    } catch (const std::exception& error) {
        ui::ShowErrorAndEnd(
            error, QStringLiteral("frmMain"), QStringLiteral("checkAcknowledge"), static_cast<int>(where.line()));
        return false;
    }
}

void AcknowledgeNotifier::tmrAcknowledge_Timer()
{
    const bool waiting = checkAcknowledge();
    m_button.setVisible(waiting);
    if (waiting)
        m_blink.start();
    else
        m_blink.stop();
}

void AcknowledgeNotifier::tmrBlinkAcknowledge_Timer()
{
    const QColor color = backColor(m_button);
    // Only these two colours are swapped, so a button showing any other colour stays unchanged
    // while the timer runs.
    if (color == kLightGreen)
        setBackColor(m_button, kWhite);
    else if (color == kWhite)
        setBackColor(m_button, kLightGreen);
}

} // namespace receiving
