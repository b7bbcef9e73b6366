#pragma once

#include "db/embedded/tsql/Token.h"

#include <string>
#include <string_view>
#include <vector>

namespace db::embedded::tsql {

/** Splits T-SQL text into tokens, skipping blanks and comments. Literals are numbered in order of appearance. */
class Lexer {
public:
    explicit Lexer(std::string_view text);

    /** The next token; End at the end of the text. Throws TranslateError on an unclosed quote or comment or a
     *  character that starts no token. */
    Token next();

    /** All tokens of a text, ending with End. */
    static std::vector<Token> tokenize(std::string_view text);

private:
    void skipBlanksAndComments();
    SourcePos here() const;
    void advance(size_t count);
    Token make(TokenKind kind, size_t start, SourcePos pos);
    Token lexNumber(size_t start, SourcePos pos);
    Token lexString(size_t start, SourcePos pos);
    Token lexQuotedName(size_t start, SourcePos pos, char close);
    Token lexSymbol(size_t start, SourcePos pos);

    std::string_view m_text;
    size_t m_offset = 0;
    int m_line = 1;
    size_t m_lineStart = 0;
    int m_nextSlot = 0;
};

/** The text of a String token without quotes, with doubled quotes made single. */
std::string stringValue(const Token& token);
/** The name of a Word or QuotedName token, brackets removed and doubled closing brackets made single. */
std::string nameValue(const Token& token);

} // namespace db::embedded::tsql
