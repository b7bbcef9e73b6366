#pragma once

#include <string>

namespace request::document {

/** The icon of a box that a rule shows. */
enum class Icon { None, Information, Exclamation, Critical, Question };

/** The entry field that gets the focus after a refusal. */
enum class EntryField { None, ProdCode, Withdraw, UnitCost };

/** The application title, the title of every box that names none of its own. */
inline const std::string kApplicationTitle = "Inventory Request";

/** One box as a rule shows it: the screen passes it to its prompter, the import command reports it. */
struct Notice {
    std::string text;
    Icon icon = Icon::Information;
    std::string title = kApplicationTitle;

    bool operator==(const Notice&) const = default;
};

} // namespace request::document
