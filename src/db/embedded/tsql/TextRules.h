#pragma once

#include <string>
#include <string_view>

namespace db::embedded::tsql {

/** SQL Server's default text comparison: letters without case (every letter of Windows-1252), accents kept,
 *  trailing blanks ignored. <0, 0, >0. */
int compareText(std::string_view a, std::string_view b);

/** Whether text matches a LIKE pattern: % any run, _ one character, [abc], [a-f], [^abc]; without case. */
bool likeMatch(std::string_view text, std::string_view pattern);

/** The lower-case and upper-case forms of a letter of Windows-1252; other characters are returned unchanged. */
char32_t lowerLetter(char32_t c);
char32_t upperLetter(char32_t c);
/** UTF-8 text with every character mapped through lowerLetter or upperLetter. */
std::string mapLetters(std::string_view text, char32_t (*map)(char32_t));

/** The byte length of the UTF-8 character starting at text[at] (1 for a stray byte). */
size_t characterLength(std::string_view text, size_t at);

} // namespace db::embedded::tsql
