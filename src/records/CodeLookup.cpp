/*
 * Keeps one process-wide code lookup factory that setCodeLookupFactory swaps in. pickCode runs a
 * lookup through it: it loads a search, stores a direct hit without showing the screen, otherwise
 * shows it, and then reads the pick back.
 */
#include "records/CodeLookup.h"

#include "app/AppState.h"
#include "records/LookupPick.h"

#include <stdexcept>

namespace records {

namespace {

CodeLookupFactory& installed()
{
    // A function-local static, so it is built empty on first use.
    static CodeLookupFactory factory;
    return factory;
}

} // namespace

CodeLookupFactory setCodeLookupFactory(CodeLookupFactory factory)
{
    // Swapping hands the old factory back through the parameter.
    std::swap(installed(), factory);
    return factory;
}

std::unique_ptr<CodeLookup> newCodeLookup()
{
    if (!installed())
        throw std::logic_error("No code lookup screen is installed");
    return installed()();
}

std::optional<std::string> pickCode(LookupType type, const std::string& searchText)
{
    const std::unique_ptr<CodeLookup> lookup = newCodeLookup();
    lookup->Type(type);
    lookup->SearchString(searchText);
    lookup->Load();
    if (lookup->DirectHit())
        app::state().LookupResult = db::Value(lookup->SearchString());
    else
        lookup->Show();
    return pickedCode();
}

} // namespace records
