#pragma once

#include "db/embedded/tsql/Error.h"

#include <string_view>

namespace db::embedded::tsql {

enum class TokenKind {
    End,
    Word, // plain identifier or keyword
    QuotedName, // [name] or "name"
    Variable, // @name
    SystemVariable, // @@name
    String, // 'text' or N'text'
    Number, // 12, 1.5, .5, 1e-05
    Parameter, // ?
    Symbol, // ( ) , . ; and operators
};

/** One token; text views the statement (for String the raw text between and including the quotes). */
struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    SourcePos pos;
    int slot = -1; // String and Number: index among the statement's literals
};

} // namespace db::embedded::tsql
