#pragma once

namespace db::embedded::tsql {

// The character classes of T-SQL text, shared by the lexer and the shape scanner so that both cut a statement
// into the same pieces.

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#'
        || static_cast<unsigned char>(c) >= 0x80;
}

inline bool isNamePart(char c) { return isNameStart(c) || isDigit(c) || c == '$' || c == '@'; }

} // namespace db::embedded::tsql
