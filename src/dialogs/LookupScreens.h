#pragma once

namespace dialogs {

/** Makes the record classes open these screens when they let the user pick an item or a code: the item lookup
 *  (frmItemLookup) and the code lookup (frmLookup). Called once at start-up, before the main screen opens. */
void installLookupScreens();

} // namespace dialogs
