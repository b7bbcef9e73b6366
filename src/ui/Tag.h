#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

namespace ui {

/** The free text a screen keeps with a control (its "Tag"), held as the control's property "Tag". */
inline QString Tag(const QWidget& control) { return control.property("Tag").toString(); }

inline void setTag(QWidget& control, const QString& tag) { control.setProperty("Tag", tag); }

} // namespace ui
