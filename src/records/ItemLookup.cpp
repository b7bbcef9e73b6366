/*
 * Holds the single installed factory that makes item lookup screens, and drives a lookup from its
 * first search to the user's pick, which pickedCode then reads back from LookupResult.
 */
#include "records/ItemLookup.h"

#include "app/AppState.h"
#include "records/LookupPick.h"

#include <stdexcept>

namespace records {

namespace {

ItemLookupFactory& installed()
{
    // A function-local static is built on first call, so a factory set during start-up never meets
    // an unbuilt one.
    static ItemLookupFactory factory;
    return factory;
}

} // namespace

ItemLookupFactory setItemLookupFactory(ItemLookupFactory factory)
{
    std::swap(installed(), factory);
    return factory;
}

std::unique_ptr<ItemLookup> newItemLookup()
{
    if (!installed())
        throw std::logic_error("No item lookup screen is installed");
    return installed()();
}

std::optional<std::string> pickItem(ItemLookup& lookup, bool acceptDirectHit)
{
    lookup.Load();
    if (acceptDirectHit && lookup.DirectHit())
        app::state().LookupResult = db::Value(lookup.SearchString());
    else if (!lookup.Found() && !lookup.SearchString().empty())
        return std::nullopt;
    else
        lookup.Show();
    return pickedCode();
}

} // namespace records
