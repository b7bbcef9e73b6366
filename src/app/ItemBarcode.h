#pragma once

#include <string>

namespace modInventory {

/** The ItemID of the item with this barcode; the code itself when none has it or it is empty. */
std::string GetItemIDByBarcode(const std::string& code);

} // namespace modInventory
