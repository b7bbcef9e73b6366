#pragma once

#include <QString>

class QWidget;

namespace ui {

/** Renders a window into a PNG file; throws std::runtime_error when the file cannot be written. */
void saveScreenshot(QWidget& window, const QString& path);

} // namespace ui
