#pragma once

#include "request/ScreenError.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <source_location>

namespace request {

/** The control of the form with this object name ("name(index)" for an element of a control array). Throws a
 *  ScreenError at the caller's line when the form has none, which the caller's error box then reports. */
template <typename Control>
Control& control(const QObject& form, const QString& name, std::source_location where = std::source_location::current())
{
    auto* found = form.findChild<Control*>(name);
    if (!found)
        throw ScreenError("The screen has no control " + name.toStdString() + ".", where);
    return *found;
}

/** An element of a control array: control<Control>(form, "name(index)"). */
template <typename Control>
Control& element(
    const QObject& form, const char* name, int index, std::source_location where = std::source_location::current())
{
    return control<Control>(form, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index), where);
}

/** Puts the focus in a box whose text the user is to type anew (a quantity, a cost, a code): its whole text is
 *  selected, so that the typing replaces it, also before the window is active again after a dialog. Setting the text
 *  afterwards drops the selection, so the caller sets it first. A hidden or disabled box is left alone. */
inline void focusToReplace(QLineEdit& box)
{
    if (!box.isVisible() || !box.isEnabled())
        return;
    box.setFocus();
    box.selectAll();
}

} // namespace request
