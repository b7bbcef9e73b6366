#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace records {

/** The item lookup screen as the item records use it. The caller sets the properties and calls Load, which runs
 *  the first search; a search that found exactly one item sets DirectHit and puts that item's code in
 *  SearchString. Otherwise the caller calls Show and the screen leaves the user's
 *  choice in LookupResult: the picked code as text, or the number 0 when the user closed it. */
class ItemLookup {
public:
    virtual ~ItemLookup() = default;

    virtual std::string SearchString() const = 0;
    virtual void SearchString(const std::string& text) = 0;
    /** The requesting location's name, shown on the screen. */
    virtual void LocationName(const std::string& name) = 0;
    /** The requesting location; when empty the lookup searches the item master only. */
    virtual void LocationID(const std::string& id) = 0;
    /** The source location whose stock is shown and required. */
    virtual void SourceLocationID(const std::string& id) = 0;
    /** True when the last search found exactly one item. */
    virtual bool DirectHit() const = 0;
    /** True when the last search found at least one item. */
    virtual bool Found() const = 0;

    /** Loads the screen: clears DirectHit and LookupResult and searches for SearchString. */
    virtual void Load() = 0;
    /** Shows the screen modally, when there was no direct hit, until the user picks or closes it; the screen leaves
     *  the pick in LookupResult. */
    virtual void Show() = 0;
};

/** Makes the item lookup screen. The screens install theirs at start-up; tests install a scripted one. */
using ItemLookupFactory = std::function<std::unique_ptr<ItemLookup>()>;

/** Puts a factory in place and returns the one it replaces (empty when none was installed). */
ItemLookupFactory setItemLookupFactory(ItemLookupFactory factory);

/** A new item lookup from the installed factory; throws std::logic_error when none is installed. */
std::unique_ptr<ItemLookup> newItemLookup();

/** Loads the lookup, which runs its first search. A direct hit that the caller accepts goes into LookupResult
 *  without showing the screen; a search text that found nothing shows no screen (an empty list offers nothing to
 *  pick; the caller tells the user); otherwise the screen is shown modally. Returns the picked
 *  code, or nothing when the user picked none (LookupResult empty, or the number 0 of the Close button). Errors of
 *  the screen pass to the caller. */
std::optional<std::string> pickItem(ItemLookup& lookup, bool acceptDirectHit);

} // namespace records
