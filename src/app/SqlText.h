#pragma once

#include <string>
#include <string_view>

namespace app {

/** A text to be placed between single quotes in a statement: each apostrophe doubled, so a quote in a name or a
 *  code can neither break nor alter the statement. */
inline std::string sqlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

} // namespace app
