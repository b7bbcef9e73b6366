#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace records {

/** What the code lookup lists. */
enum class LookupType { Supplier = 1, Terms = 2, UnitOfMeasure = 3 };

/** The code lookup screen as the master-data records use it. The caller sets the lookup type and the search text
 *  and calls Load, which runs the first search; a search with exactly one row sets DirectHit and puts that row's
 *  code in SearchString. Otherwise the caller calls Show and the screen leaves the
 *  picked code in LookupResult, or leaves it empty when the user closed it. */
class CodeLookup {
public:
    virtual ~CodeLookup() = default;

    virtual void Type(LookupType type) = 0;
    virtual std::string SearchString() const = 0;
    virtual void SearchString(const std::string& text) = 0;
    /** True when the last search found exactly one row. */
    virtual bool DirectHit() const = 0;

    /** Loads the screen: clears DirectHit and LookupResult and searches for SearchString. */
    virtual void Load() = 0;
    /** Shows the screen modally, when there was no direct hit, until the user picks or closes it; the screen leaves
     *  the pick in LookupResult. */
    virtual void Show() = 0;
};

/** Makes the code lookup screen. The screens install theirs at start-up; tests install a scripted one. */
using CodeLookupFactory = std::function<std::unique_ptr<CodeLookup>()>;

/** Puts a factory in place and returns the one it replaces (empty when none was installed). */
CodeLookupFactory setCodeLookupFactory(CodeLookupFactory factory);

/** A new code lookup from the installed factory; throws std::logic_error when none is installed. */
std::unique_ptr<CodeLookup> newCodeLookup();

/** Runs the code lookup for the search text: a direct hit goes into LookupResult without showing the screen,
 *  otherwise the screen is shown modally and leaves the user's pick there. Returns LookupResult as text, or
 *  nothing when it is empty. Errors of the screen pass to the caller. */
std::optional<std::string> pickCode(LookupType type, const std::string& searchText);

} // namespace records
