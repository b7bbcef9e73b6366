#pragma once

#include <string_view>

namespace core::detail {

/** Blanks are spaces and tabs, the separators a user may type around a value. */
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

/** The text without its leading and trailing blanks. */
inline std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace core::detail
