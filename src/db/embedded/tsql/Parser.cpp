/*
 * Parses a T-SQL batch into statement nodes by recursive descent over the full token list built in
 * the constructor. peek, take and the accept and expect helpers form the cursor, with peek clamped
 * to the final End token so lookahead never runs off the list. parseBatch loops over statements,
 * letting only the first be a bare procedure call, then counts the literal slots. aliasText and
 * pinnedInteger record in m_batch.pinnedSlots the literals whose values they use directly, and
 * Nesting bounds recursion through the shared m_depth counter.
 */
#include "db/embedded/tsql/Parser.h"
#include "db/embedded/tsql/TransactionStatement.h"
#include "db/embedded/tsql/UseStatement.h"

#include "db/embedded/tsql/Lexer.h"

#include <array>
#include <charconv>
#include <strings.h>

namespace db::embedded::tsql {

namespace {

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Lengths are compared first and strncasecmp is bounded by the length, since string views need
    // not end in a NUL.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// clang-format off
constexpr std::array<std::string_view, 52> reservedWords = {
    "SELECT", "FROM",    "WHERE",   "GROUP",   "ORDER",  "HAVING",   "UNION",  "JOIN",     "INNER",
    "LEFT",   "RIGHT",   "OUTER",   "CROSS",   "FULL",   "ON",       "AND",    "OR",       "NOT",
    "AS",     "INTO",    "VALUES",  "SET",     "INSERT", "UPDATE",   "DELETE", "DECLARE",  "EXEC",
    "EXECUTE", "WITH",   "CASE",    "WHEN",    "THEN",   "ELSE",     "END",    "IS",       "NULL",
    "IN",     "LIKE",    "BETWEEN", "EXISTS",  "DISTINCT", "TOP",    "BY",     "ASC",      "DESC",
    "ALL",    "ESCAPE",  "CREATE",  "DROP",    "ALTER",  "BEGIN",    "IF",
};
// clang-format on

// Statements outside the subset, refused by name rather than as bad syntax.
// clang-format off
constexpr std::array<std::string_view, 24> unsupportedStatements = {
    "ALTER",  "BEGIN",  "IF",    "WHILE",    "RETURN", "PRINT",
    "TRUNCATE", "MERGE", "GO",     "RAISERROR",  "OPEN",     "FETCH", "CLOSE",    "DEALLOCATE", "GRANT",
    "REVOKE", "BULK",  "SAVE",   "THROW",  "WAITFOR",    "GOTO",     "BREAK", "CONTINUE", "MERGE",
};
// clang-format on

} // namespace

Parser::Parser(std::string_view text)
    : m_tokens(Lexer::tokenize(text))
{
}

const Token& Parser::peek(size_t ahead) const
{
    // Clamps to the last token, which tokenize makes End, so looking past the end yields End.
    size_t index = std::min(m_index + ahead, m_tokens.size() - 1);
    return m_tokens[index];
}

Token Parser::take()
{
    Token token = peek();
    // The cursor never moves past End, so repeated takes at the end keep returning it.
    if (token.kind != TokenKind::End) {
        ++m_index;
    }
    return token;
}

bool Parser::isWord(std::string_view word, size_t ahead) const
{
    const Token& token = peek(ahead);
    // Words match without regard to case; a quoted name never matches a keyword.
    return token.kind == TokenKind::Word && equalsNoCase(token.text, word);
}

bool Parser::isSymbol(std::string_view symbol, size_t ahead) const
{
    const Token& token = peek(ahead);
    return token.kind == TokenKind::Symbol && token.text == symbol;
}

bool Parser::acceptWord(std::string_view word)
{
    if (!isWord(word)) {
        return false;
    }
    take();
    return true;
}

bool Parser::acceptSymbol(std::string_view symbol)
{
    if (!isSymbol(symbol)) {
        return false;
    }
    take();
    return true;
}

void Parser::expectWord(std::string_view word)
{
    if (!acceptWord(word)) {
        syntaxError(peek());
    }
}

void Parser::expectSymbol(std::string_view symbol)
{
    if (!acceptSymbol(symbol)) {
        syntaxError(peek());
    }
}

void Parser::syntaxError(const Token& token) const
{
    // At End the message names the end of the statement instead of quoting empty text.
    if (token.kind == TokenKind::End) {
        throw TranslateError("Incorrect syntax near the end of the statement.", token.pos);
    }
    throw TranslateError("Incorrect syntax near '" + std::string(token.text) + "'.", token.pos);
}

bool Parser::isReserved(const Token& token) const
{
    if (token.kind != TokenKind::Word) {
        return false;
    }
    // Reserved words cannot be bare names, so in SELECT a FROM t the FROM is not read as an alias
    // of a.
    for (std::string_view word : reservedWords) {
        if (equalsNoCase(token.text, word)) {
            return true;
        }
    }
    return false;
}

bool Parser::atName(size_t ahead) const
{
    const Token& token = peek(ahead);
    // Bracketed or double-quoted names are never reserved, so [FROM] is a valid name.
    return token.kind == TokenKind::QuotedName || (token.kind == TokenKind::Word && !isReserved(token));
}

std::string Parser::parseName()
{
    if (!atName()) {
        syntaxError(peek());
    }
    return nameValue(take());
}

std::vector<std::string> Parser::parseMultipartName()
{
    std::vector<std::string> parts{parseName()};
    while (isSymbol(".")) {
        take();
        if (isSymbol(".")) {
            // Produces DB, an empty schema and table for DB..table.
            parts.emplace_back(); // DB..table: the schema is omitted
            continue;
        }
        parts.push_back(parseName());
    }
    return parts;
}

std::unique_ptr<BaseTableRef> Parser::parseTableName()
{
    SourcePos pos = peek().pos;
    std::vector<std::string> parts = parseMultipartName();
    // Parts are read from the right as table, schema, database: a.b gives schema a and table b.
    if (parts.size() > 3) {
        unsupported("a four-part (linked server) name", pos);
    }
    auto table = std::make_unique<BaseTableRef>(pos);
    table->name = parts.back();
    if (parts.size() >= 2) {
        table->schema = parts[parts.size() - 2];
    }
    if (parts.size() == 3) {
        table->database = parts[0];
    }
    // An empty quoted name such as [] is refused as the table name.
    if (table->name.empty()) {
        syntaxError(peek());
    }
    return table;
}

std::string Parser::aliasText(const Token& token)
{
    std::string alias = stringValue(token);
    if (alias.find('\0') != std::string::npos) {
        // Written into SQLite's text as a name, the NUL would end the statement there.
        throw TranslateError("A name may not hold the character NUL.", token.pos);
    }
    // The literal's value is used here as a name, so its slot is recorded as pinned.
    m_batch.pinnedSlots.push_back(token.slot);
    return alias;
}

std::string Parser::parseAlias()
{
    // After AS a string literal or a name may follow; without AS only an unreserved name counts,
    // and none gives an empty alias.
    if (acceptWord("AS")) {
        if (peek().kind == TokenKind::String) {
            return aliasText(take());
        }
        return parseName();
    }
    if (atName()) {
        return parseName();
    }
    return {};
}

int Parser::pinnedInteger(const Token& token)
{
    int value = 0;
    // The whole token must be a Number that fits an int with nothing left over, so 10.5, 1e3 and
    // too-large values are syntax errors.
    auto [end, error] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    if (token.kind != TokenKind::Number || error != std::errc() || end != token.text.data() + token.text.size()) {
        syntaxError(token);
    }
    m_batch.pinnedSlots.push_back(token.slot);
    return value;
}

SqlType Parser::parseType(int unsizedLength)
{
    Token nameToken = peek();
    std::string name = parseName();
    std::string declaration = name;
    // Rebuilds the declaration as text, such as varchar(50), nvarchar(max) or decimal(10,2), for
    // typeFromDeclaration.
    if (acceptSymbol("(")) {
        declaration += '(';
        if (acceptWord("MAX")) {
            declaration += "max";
        } else {
            declaration += std::to_string(pinnedInteger(take()));
            if (acceptSymbol(",")) {
                declaration += ',' + std::to_string(pinnedInteger(take()));
            }
        }
        expectSymbol(")");
        declaration += ')';
    }
    SqlType type = typeFromDeclaration(declaration);
    if (type.kind == TypeKind::Unknown) {
        throw TranslateError("Cannot find data type " + name + ".", nameToken.pos);
    }
    bool sized
        = declaration.back() == ')' || strcasecmp(name.c_str(), "text") == 0 || strcasecmp(name.c_str(), "ntext") == 0;
    // A text type written without a length takes a positive unsizedLength: varchar with
    // unsizedLength 30 gets length 30; text and ntext count as sized.
    if (type.isText() && !sized && unsizedLength > 0) {
        type.length = unsizedLength;
    }
    return type;
}

ParsedBatch Parser::parseBatch()
{
    bool first = true;
    for (;;) {
        // Stray semicolons before or between statements are skipped.
        while (acceptSymbol(";")) { }
        if (peek().kind == TokenKind::End) {
            break;
        }
        StatementPtr statement = parseStatement(first);
        // A statement may parse to nothing, and is then left out of the batch.
        if (statement) {
            m_batch.statements.push_back(std::move(statement));
        }
        first = false;
    }
    // Counts every lexed literal of the whole text, since slot numbers run over all of it.
    for (const Token& token : m_tokens) {
        m_batch.literalCount += token.slot >= 0 ? 1 : 0;
    }
    return std::move(m_batch);
}

StatementPtr Parser::parseTransaction()
{
    SourcePos pos = peek().pos;
    // The caller routes only BEGIN, COMMIT, SAVE and ROLLBACK here, so the last case consumes
    // ROLLBACK.
    TransactionAction action = acceptWord("BEGIN") ? TransactionAction::Begin
        : acceptWord("COMMIT")                     ? TransactionAction::Commit
        : acceptWord("SAVE")                       ? TransactionAction::Save
                                                   : (take(), TransactionAction::Rollback);
    bool named = acceptWord("TRAN") || acceptWord("TRANSACTION");
    // WORK is accepted only after COMMIT or ROLLBACK written without TRAN, as in COMMIT WORK.
    if (!named && action != TransactionAction::Begin) {
        acceptWord("WORK");
    }
    auto statement = std::make_unique<TransactionStatement>(pos, action);
    // A name may follow only TRAN or TRANSACTION, and SAVE must have one.
    if (named && atName() && !isReserved(peek())) {
        statement->name = parseName();
    } else if (action == TransactionAction::Save) {
        syntaxError(peek());
    }
    return statement;
}

StatementPtr Parser::parseStatement(bool first)
{
    const Token& token = peek();
    if (token.kind == TokenKind::Word) {
        if (isWord("SELECT") || isWord("WITH")) {
            return parseSelectStatement();
        }
        if (isWord("INSERT")) {
            return parseInsert();
        }
        if (isWord("UPDATE")) {
            return parseUpdate();
        }
        if (isWord("DELETE")) {
            return parseDelete();
        }
        if (isWord("DECLARE")) {
            return parseDeclare();
        }
        if (isWord("SET")) {
            return parseSet();
        }
        if (isWord("EXEC") || isWord("EXECUTE")) {
            return parseExec(true);
        }
        if (isWord("CREATE")) {
            return parseCreate();
        }
        if (isWord("DROP")) {
            return parseDrop();
        }
        if (isWord("USE")) {
            // take consumes USE and hands its position to the statement.
            SourcePos pos = take().pos;
            return std::make_unique<UseStatement>(pos, parseName());
        }
        // BEGIN and SAVE start a transaction only when TRAN or TRANSACTION follows; a bare BEGIN
        // reaches the unsupported list below.
        bool tran = isWord("TRAN", 1) || isWord("TRANSACTION", 1);
        if (((isWord("BEGIN") || isWord("SAVE")) && tran) || isWord("COMMIT") || isWord("ROLLBACK")) {
            return parseTransaction();
        }
        // Known statements outside the subset get a message naming them instead of a syntax error.
        for (std::string_view word : unsupportedStatements) {
            if (equalsNoCase(token.text, word)) {
                unsupported("the statement " + std::string(token.text), token.pos);
            }
        }
    }
    if (first && atName()) {
        // Only the first statement of a batch may be a bare procedure call such as proc 1, 2.
        return parseExec(false); // a batch may start with a procedure name and its arguments
    }
    // Anything else is a syntax error at the token that began the statement.
    syntaxError(token);
}

Parser::Nesting::Nesting(Parser& parser)
    : m_parser(parser)
{
    // 128 levels is far beyond any statement of the program and well within the stack.
    constexpr int maxDepth = 128;
    // The increment is undone before throwing because a constructor that throws leaves no object
    // whose cleanup could restore m_depth.
    if (++m_parser.m_depth > maxDepth) {
        --m_parser.m_depth;
        throw TranslateError("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up "
                             "into smaller queries.",
            m_parser.peek().pos);
    }
}

} // namespace db::embedded::tsql
