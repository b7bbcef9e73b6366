/*
 * Resolves a scanned barcode to the item's ItemID, falling back to the code as typed when it is
 * empty or matches no item.
 */
#include "app/ItemBarcode.h"

#include "app/AppState.h"
#include "app/SqlText.h"

namespace modInventory {

std::string GetItemIDByBarcode(const std::string& code)
{
    if (code.empty())
        return code;
    db::Recordset item = app::InvConnection().open(
        "Select ItemID from INVENTORY..tbInvMaster Where Barcode = '" + app::sqlText(code) + "'");
    if (item.recordCount() == 0)
        return code;
    item.moveFirst();
    return item.field("ItemID").toText();
}

} // namespace modInventory
