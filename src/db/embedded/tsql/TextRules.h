#pragma once

#include <string_view>

namespace db::embedded::tsql {

/** SQL Server's default text comparison: ASCII letters without case, trailing blanks ignored. <0, 0, >0. */
int compareText(std::string_view a, std::string_view b);

/** Whether text matches a LIKE pattern: % any run, _ one character, [abc], [a-f], [^abc]; without case. */
bool likeMatch(std::string_view text, std::string_view pattern);

/** The byte length of the UTF-8 character starting at text[at] (1 for a stray byte). */
size_t characterLength(std::string_view text, size_t at);

} // namespace db::embedded::tsql
