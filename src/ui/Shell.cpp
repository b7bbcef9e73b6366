#include "ui/Shell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <stdexcept>

namespace ui {

void Shell::SendKeys(const QString& keys)
{
    if (keys != QLatin1String("{Tab}"))
        throw std::invalid_argument("Shell::SendKeys supports only {Tab}, not " + keys.toStdString() + ".");
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // Posted, as a typed key would be: the handler that sends it finishes before the focus moves.
    QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
}

} // namespace ui
