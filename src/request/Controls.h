#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace request {

/** The control of the form with this object name ("name(index)" for an element of a control array). Throws
 *  std::logic_error when the form has none, which the caller's error box then reports. */
template <typename Control>
Control& control(const QObject& form, const QString& name)
{
    auto* found = form.findChild<Control*>(name);
    if (!found)
        throw std::logic_error("The screen has no control " + name.toStdString() + ".");
    return *found;
}

/** An element of a control array: control<Control>(form, "name(index)"). */
template <typename Control>
Control& element(const QObject& form, const char* name, int index)
{
    return control<Control>(form, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
}

} // namespace request
