/*
 * Sets the application wait cursor when built and restores it when destroyed.
 */
#include "ui/BusyPointer.h"

#include <QApplication>
#include <QCursor>

namespace ui {

BusyPointer::BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyPointer::~BusyPointer() { QApplication::restoreOverrideCursor(); }

} // namespace ui
