#pragma once

#include "db/embedded/tsql/Translation.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db::embedded::tsql {

/** A statement with its literals lifted out: the key is the text with each literal replaced by a marker, so that
 *  statements differing only in literals share a key; literals are in order of appearance, numbered as the Lexer
 *  numbers them. */
struct Shape {
    std::string key;
    std::vector<Literal> literals;
};

/** The precision and scale of a number literal's digits ("0.20": 2 and 2, "12345678901": 11 and -1, no point). */
std::pair<int, int> literalDigits(std::string_view text);

/** The shape of a statement, found with one pass over its characters (the fast path of a cached translation).
 *  Text the Lexer would refuse (an unclosed quote) is left to the Lexer to report. */
Shape shapeOf(std::string_view text);

} // namespace db::embedded::tsql
