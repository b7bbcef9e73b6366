#pragma once

#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace dialogs {

/** Names a control as an element of a control array, "name(index)", the name the screens and tests look it up by
 *  (Designer files cannot hold such names). */
void nameArrayElement(QWidget& control, const QString& name, int index);

/** Types a key into a text box with its letters in upper case. Returns false, doing nothing, when the key has no
 *  lower-case letters and can be delivered as it is. */
bool typeInUpperCase(QLineEdit& box, const QKeyEvent& key);

} // namespace dialogs
