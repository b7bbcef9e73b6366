#pragma once

class QAbstractItemView;

namespace modInventory {

/** The focus highlight of a list grid with rows: the tool-tip background when it has the focus, the window
 *  background when not, always with the window text colour. */
void SetGridFocusColours(QAbstractItemView& grid, bool hasFocus);

} // namespace modInventory
