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

/** A text to be matched as it stands inside a LIKE pattern between single quotes: apostrophes doubled, and the
 *  pattern characters %, _ and [ each enclosed in brackets, so a typed "50%" finds "50%" and not "500". */
inline std::string likeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '%' || c == '_' || c == '[')
            out += std::string{'[', c, ']'};
        else
            out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

} // namespace app
