#include "ui/ScreenPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

// What a window manager adds around a window: the title bar above, a border on each side.
constexpr int kTitleBarAllowance = 32;
constexpr int kBorderAllowance = 4;

} // namespace

void placeInsideScreen(QWidget& window)
{
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = parent ? parent->screen() : window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry().adjusted(
        kBorderAllowance, kTitleBarAllowance, -kBorderAllowance, -kBorderAllowance);
    const QSize size = (window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint())
                           .expandedTo(window.minimumSize())
                           .boundedTo(area.size());
    window.resize(size);
    const QPoint centre = parent ? parent->geometry().center() : area.center();
    const QPoint wanted
        = window.testAttribute(Qt::WA_Moved) ? window.pos() : centre - QPoint(size.width() / 2, size.height() / 2);
    // A window that cannot shrink enough keeps its top left corner in the area.
    const int right = std::max(area.left(), area.right() + 1 - size.width());
    const int bottom = std::max(area.top(), area.bottom() + 1 - size.height());
    window.move(std::clamp(wanted.x(), area.left(), right), std::clamp(wanted.y(), area.top(), bottom));
}

} // namespace ui
