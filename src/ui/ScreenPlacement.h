#pragma once

class QWidget;

namespace ui {

/** Puts a window about to be shown inside the usable area of its screen, room for the window manager's frame
 *  included: no larger than the area, where the program placed it or else centred on its parent window, and moved
 *  in where it would run off an edge. */
void placeInsideScreen(QWidget& window);

} // namespace ui
