/*
 * Turns T-SQL text into tokens one at a time: next skips blanks and comments, then picks a lexing
 * routine by the first character. Each routine moves m_offset past its token before make cuts the
 * text and stamps the start position. Line and column are kept by advance, which every step that
 * may cross a newline must use. String and number tokens get consecutive slot numbers as they are
 * made, and the free functions at the end turn String and QuotedName text back into values.
 */
#include "db/embedded/tsql/Lexer.h"

#include "db/embedded/tsql/CharClasses.h"

namespace db::embedded::tsql {

Lexer::Lexer(std::string_view text)
    : m_text(text)
{
}

std::vector<Token> Lexer::tokenize(std::string_view text)
{
    Lexer lexer(text);
    std::vector<Token> tokens;
    // Roughly one token per four characters; the +1 leaves room for End when the text is empty.
    tokens.reserve(text.size() / 4 + 1);
    // End is pushed too, so the list is never empty and always ends with End.
    do {
        tokens.push_back(lexer.next());
    } while (tokens.back().kind != TokenKind::End);
    return tokens;
}

// Columns count from 1: for text ab, newline, cd, at d the offset is 4 and the line starts at 3,
// giving column 2.
SourcePos Lexer::here() const { return {m_line, static_cast<int>(m_offset - m_lineStart) + 1}; }

void Lexer::advance(size_t count)
{
    // Steps one character at a time so each newline crossed bumps the line and resets the column
    // base; plain ++m_offset is used only where no newline can be skipped.
    for (size_t end = m_offset + count; m_offset < end; ++m_offset) {
        if (m_text[m_offset] == '\n') {
            ++m_line;
            m_lineStart = m_offset + 1;
        }
    }
}

void Lexer::skipBlanksAndComments()
{
    while (m_offset < m_text.size()) {
        char c = m_text[m_offset];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            advance(1);
        } else if (c == '-' && m_text.substr(m_offset, 2) == "--") {
            // Stops before the newline, which the blank branch then passes with advance so the
            // line count stays right.
            while (m_offset < m_text.size() && m_text[m_offset] != '\n') {
                ++m_offset;
            }
        } else if (c == '/' && m_text.substr(m_offset, 2) == "/*") {
            // T-SQL block comments nest.
            SourcePos start = here();
            int depth = 0;
            do {
                if (m_offset + 1 >= m_text.size()) {
                    throw TranslateError("Missing end comment mark '*/'.", start);
                }
                std::string_view pair = m_text.substr(m_offset, 2);
                if (pair == "/*") {
                    ++depth;
                    advance(2);
                } else if (pair == "*/") {
                    --depth;
                    advance(2);
                } else {
                    advance(1);
                }
            } while (depth > 0);
        } else {
            // Any other character starts a token.
            return;
        }
    }
}

Token Lexer::make(TokenKind kind, size_t start, SourcePos pos)
{
    Token token;
    token.kind = kind;
    token.text = m_text.substr(start, m_offset - start);
    token.pos = pos;
    // Only literals get a slot, numbered in the order they are lexed.
    if (kind == TokenKind::String || kind == TokenKind::Number) {
        token.slot = m_nextSlot++;
    }
    return token;
}

Token Lexer::next()
{
    skipBlanksAndComments();
    size_t start = m_offset;
    SourcePos pos = here();
    // End has empty text and the position just past the last blank or comment.
    if (m_offset >= m_text.size()) {
        return make(TokenKind::End, start, pos);
    }
    char c = m_text[m_offset];
    char following = m_offset + 1 < m_text.size() ? m_text[m_offset + 1] : '\0';
    // Checked before names because N starts a name: N'abc' becomes one String token whose text
    // keeps the N, which stringValue drops.
    if ((c == 'N' || c == 'n') && following == '\'') {
        ++m_offset;
        return lexString(start, pos);
    }
    if (isNameStart(c)) {
        while (m_offset < m_text.size() && isNamePart(m_text[m_offset])) {
            ++m_offset;
        }
        return make(TokenKind::Word, start, pos);
    }
    // .5 starts a number; a dot followed by anything else goes to lexSymbol.
    if (isDigit(c) || (c == '.' && isDigit(following))) {
        return lexNumber(start, pos);
    }
    switch (c) {
    case '\'':
        return lexString(start, pos);
    case '[':
        return lexQuotedName(start, pos, ']');
    case '"':
        return lexQuotedName(start, pos, '"');
    case '@': {
        // @@ marks a system variable and @ a local one; the token text keeps the signs, and a sign
        // with no name after it is an error.
        bool system = following == '@';
        m_offset += system ? 2 : 1;
        size_t nameStart = m_offset;
        while (m_offset < m_text.size() && isNamePart(m_text[m_offset])) {
            ++m_offset;
        }
        if (m_offset == nameStart) {
            throw TranslateError("Incorrect syntax near '@'.", pos);
        }
        return make(system ? TokenKind::SystemVariable : TokenKind::Variable, start, pos);
    }
    case '?':
        ++m_offset;
        return make(TokenKind::Parameter, start, pos);
    default:
        return lexSymbol(start, pos);
    }
}

Token Lexer::lexNumber(size_t start, SourcePos pos)
{
    while (m_offset < m_text.size() && isDigit(m_text[m_offset])) {
        ++m_offset;
    }
    if (m_offset < m_text.size() && m_text[m_offset] == '.') {
        ++m_offset;
        while (m_offset < m_text.size() && isDigit(m_text[m_offset])) {
            ++m_offset;
        }
    }
    // The exponent is taken only when digits follow e and its optional sign; otherwise e stays
    // unread and the check below refuses it, so 1e+ fails as 1e.
    if (m_offset < m_text.size() && (m_text[m_offset] == 'e' || m_text[m_offset] == 'E')) {
        size_t exponent = m_offset + 1;
        if (exponent < m_text.size() && (m_text[exponent] == '+' || m_text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < m_text.size() && isDigit(m_text[exponent])) {
            m_offset = exponent;
            while (m_offset < m_text.size() && isDigit(m_text[m_offset])) {
                ++m_offset;
            }
        }
    }
    // A number must not run into a name: for 12abc the message quotes 12a, the digits plus the
    // first offending character.
    if (m_offset < m_text.size() && isNameStart(m_text[m_offset])) {
        throw TranslateError(
            "Incorrect syntax near '" + std::string(m_text.substr(start, m_offset - start + 1)) + "'.", pos);
    }
    return make(TokenKind::Number, start, pos);
}

Token Lexer::lexString(size_t start, SourcePos pos)
{
    ++m_offset; // opening quote
    for (;;) {
        if (m_offset >= m_text.size()) {
            throw TranslateError("Unclosed quotation mark after the character string.", pos);
        }
        // Two quotes in a row stand for one quote inside the string, so 'it''s' is a single token.
        if (m_text[m_offset] == '\'') {
            if (m_offset + 1 < m_text.size() && m_text[m_offset + 1] == '\'') {
                m_offset += 2;
                continue;
            }
            ++m_offset;
            return make(TokenKind::String, start, pos);
        }
        advance(1);
    }
}

Token Lexer::lexQuotedName(size_t start, SourcePos pos, char close)
{
    ++m_offset;
    for (;;) {
        if (m_offset >= m_text.size()) {
            throw TranslateError("Unclosed quoted name.", pos);
        }
        // Doubled closing characters stay part of the name, so [a]]b] is one token.
        if (m_text[m_offset] == close) {
            if (m_offset + 1 < m_text.size() && m_text[m_offset + 1] == close) {
                m_offset += 2;
                continue;
            }
            ++m_offset;
            return make(TokenKind::QuotedName, start, pos);
        }
        if (m_text[m_offset] == '\0') {
            // SQLite would take it for the end of the statement written, cutting the statement short there.
            throw TranslateError("A name may not hold the character NUL.", here());
        }
        advance(1);
    }
}

Token Lexer::lexSymbol(size_t start, SourcePos pos)
{
    // Two-character operators are tried first so <= is not lexed as < then =; at the last
    // character the pair holds one character and matches none.
    static constexpr std::string_view twoCharacter[] = {"<>", "!=", "<=", ">=", "!<", "!>"};
    std::string_view pair = m_text.substr(m_offset, 2);
    for (std::string_view symbol : twoCharacter) {
        if (pair == symbol) {
            m_offset += 2;
            return make(TokenKind::Symbol, start, pos);
        }
    }
    static constexpr std::string_view single = "(),.;+-*/%=<>";
    if (single.find(m_text[m_offset]) == std::string_view::npos) {
        throw TranslateError("Incorrect syntax near '" + std::string(1, m_text[m_offset]) + "'.", pos);
    }
    ++m_offset;
    return make(TokenKind::Symbol, start, pos);
}

std::string stringValue(const Token& token)
{
    std::string_view raw = token.text;
    // A String token begins with a quote or with the N prefix, so any other first character is the
    // N.
    if (!raw.empty() && raw.front() != '\'') {
        raw.remove_prefix(1); // N prefix
    }
    raw = raw.substr(1, raw.size() - 2);
    std::string value;
    value.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        value += raw[i];
        // Inside a lexed string every quote is one of a doubled pair, so keeping the first and
        // skipping the second turns 'it''s' into it's.
        if (raw[i] == '\'') {
            ++i; // the second quote of a doubled pair
        }
    }
    return value;
}

std::string nameValue(const Token& token)
{
    if (token.kind != TokenKind::QuotedName) {
        return std::string(token.text);
    }
    // The opening character decides the closing one: [a]]b] gives a]b.
    char close = token.text.front() == '[' ? ']' : '"';
    std::string_view raw = token.text.substr(1, token.text.size() - 2);
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
        value += raw[i];
        if (raw[i] == close) {
            ++i;
        }
    }
    return value;
}

} // namespace db::embedded::tsql
