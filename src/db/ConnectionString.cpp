/*
 * Finds where one key=value part of an ODBC connection string ends, stretching a braced value to
 * the later of the ODBC and FreeTDS closing braces.
 */
#include "db/ConnectionString.h"

#include <algorithm>

namespace db {

std::size_t connectionPartEnd(std::string_view text, std::size_t start)
{
    const std::size_t semicolon = std::min(text.find(';', start), text.size());
    const std::size_t equals = text.find('=', start);
    if (equals == std::string_view::npos || equals > semicolon)
        return semicolon;
    const std::size_t open = text.find_first_not_of(' ', equals + 1);
    if (open == std::string_view::npos || text[open] != '{')
        return semicolon;
    std::size_t odbcClose = open + 1;
    while (odbcClose < text.size()
        && !(text[odbcClose] == '}' && (odbcClose + 1 == text.size() || text[odbcClose + 1] != '}')))
        odbcClose += text[odbcClose] == '}' ? 2 : 1;
    const std::size_t freeTdsClose = std::min(text.find("};", open + 1), text.size());
    // For example, in "PWD={a}};b};X" the FreeTDS close is at index 7 and the ODBC close is at 10,
    // so the part ends at the ';' at 11.
    const std::size_t close = std::min(std::max(odbcClose, freeTdsClose), text.size());
    return std::min(text.find(';', close), text.size());
}

} // namespace db
