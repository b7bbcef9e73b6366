/*
 * Two helpers for lookup controls: one names a widget as a control-array element, the other
 * retypes a key press into a text box in capitals.
 */
#include "dialogs/LookupControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace dialogs {

void nameArrayElement(QWidget& control, const QString& name, int index)
{
    control.setObjectName(name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')'));
}

bool typeInUpperCase(QLineEdit& box, const QKeyEvent& key)
{
    const QString upper = key.text().toUpper();
    if (upper == key.text())
        return false;
    // The copy keeps the original key's type, code, modifiers, repeat and count, so only its text
    // changes.
    QKeyEvent upperKey(key.type(), key.key(), key.modifiers(), upper, key.isAutoRepeat(), key.count());
    QApplication::sendEvent(&box, &upperKey);
    return true;
}

} // namespace dialogs
