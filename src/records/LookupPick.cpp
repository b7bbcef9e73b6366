#include "records/LookupPick.h"

#include "app/AppState.h"

namespace records {

std::optional<std::string> pickedCode()
{
    const db::Value& result = app::state().LookupResult;
    if (result.isNull())
        return std::nullopt;
    if (const std::string* text = result.textIf())
        return text->empty() ? std::nullopt : std::optional<std::string>(*text);
    // A number here is the Close button's 0: the user picked nothing.
    if (result.isNumber() && result.toDouble() == 0)
        return std::nullopt;
    return result.toText();
}

} // namespace records
