#pragma once

#include <string>
#include <vector>

namespace request::document {

/** One line of an import file: "item code,quantity[,remarks]". */
struct FileLine {
    int number = 0; ///< the line of the file where it starts
    std::string code;
    std::string quantity;
    std::string remarks;
    std::string refusal; ///< why the screen would refuse one of its texts; empty when it would not
};

/** Reads an import file as CSV (RFC 4180: a field in double quotes may hold commas, line breaks and doubled quotes;
 *  LF or CRLF ends a line; blank lines are skipped). The code and quantity lose their blanks around them, as does
 *  remarks text not in quotes. Each line's texts get the checks typed text gets: no control character, only
 *  letters of the suite's code page, the remarks within their column; a failure is the line's refusal. Nothing,
 *  and a message naming the first bad line, for a file that cannot be read, is not UTF-8 (a leading byte-order mark
 *  is allowed), holds a NUL byte, leaves a quote open, has a line with fewer than 2 or more than 3 fields or a
 *  quantity that is no number, or holds no line. */
std::vector<FileLine> readImportFile(const std::string& path, std::string& malformed);

} // namespace request::document
