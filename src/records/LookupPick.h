#pragma once

#include <optional>
#include <string>

namespace records {

/** The code the last lookup left in LookupResult, as text; nothing when it is empty (Null or "") or holds the
 *  number 0 that the item lookup's Close button leaves. A picked code is always text, so an item whose code is
 *  "0" can still be picked. */
std::optional<std::string> pickedCode();

} // namespace records
