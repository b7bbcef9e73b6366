/*
 * Renders a widget with grab() and writes it as a PNG, throwing when saving fails.
 */
#include "ui/Screenshot.h"

#include <QPixmap>
#include <QWidget>

#include <stdexcept>

namespace ui {

void saveScreenshot(QWidget& window, const QString& path)
{
    if (!window.grab().save(path, "PNG"))
        throw std::runtime_error("Cannot write the screenshot " + path.toStdString());
}

} // namespace ui
