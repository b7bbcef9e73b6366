#include "ui/Shell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

namespace ui {

void Shell::SendKeys(const QString& keys)
{
    if (keys != QLatin1String("{Tab}"))
        throw std::invalid_argument("Shell::SendKeys supports only {Tab}, not " + keys.toStdString() + ".");
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!focus)
        return;
    // Queued, as a typed key would be: the handler that sends it finishes before the focus moves. A handler that
    // moved the focus itself (the code box's look-up puts it in the quantity) keeps it there.
    QMetaObject::invokeMethod(
        qApp,
        [focus] {
            if (!focus || QApplication::focusWidget() != focus)
                return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(focus, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(focus, &release);
        },
        Qt::QueuedConnection);
}

} // namespace ui
