#pragma once

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/QueryNode.h"
#include "db/embedded/tsql/SqlType.h"
#include "db/embedded/tsql/Statement.h"
#include "db/embedded/tsql/Token.h"

#include <string>
#include <string_view>
#include <vector>

namespace db::embedded::tsql {

class SelectNode;

/** What parsing a batch yields: its statements, the number of `?` parameters, and the literal slots whose values
 *  the translation depends on (ORDER BY positions, type lengths), which a cached translation must match. */
struct ParsedBatch {
    StatementList statements;
    int parameterCount = 0;
    int literalCount = 0;
    std::vector<int> pinnedSlots;
};

/** Recursive-descent parser of the supported T-SQL subset into a syntax tree. */
class Parser {
public:
    explicit Parser(std::string_view text);

    /** Parses the whole batch. Throws TranslateError on bad syntax or an unsupported construct. */
    ParsedBatch parseBatch();

    // Token access, shared by the parse_*.cpp files.
    const Token& peek(size_t ahead = 0) const;
    Token take();
    bool isWord(std::string_view word, size_t ahead = 0) const;
    bool isSymbol(std::string_view symbol, size_t ahead = 0) const;
    bool acceptWord(std::string_view word);
    bool acceptSymbol(std::string_view symbol);
    void expectWord(std::string_view word);
    void expectSymbol(std::string_view symbol);
    [[noreturn]] void syntaxError(const Token& token) const;
    /** True when the token is a reserved word, which cannot be a name without brackets. */
    bool isReserved(const Token& token) const;

    // Names.
    bool atName(size_t ahead = 0) const;
    std::string parseName();
    /** `a`, `a.b`, `a..c`, `a.b.c`: the parts, an omitted part empty. */
    std::vector<std::string> parseMultipartName();
    std::unique_ptr<BaseTableRef> parseTableName();
    /** An optional alias: [AS] name. */
    std::string parseAlias();
    /** The name a string token gives as an alias ('alias'); pinned, as the name is part of the translation. */
    std::string aliasText(const Token& token);
    /** A type name with its length or precision; a text type without a length has unsizedLength (30 in CAST and
     *  CONVERT, 1 in DECLARE). */
    SqlType parseType(int unsizedLength = -1);
    int pinnedInteger(const Token& token);

    // Statements (parse_*.cpp).
    StatementPtr parseStatement(bool first);
    StatementPtr parseSelectStatement();
    StatementPtr parseInsert();
    StatementPtr parseUpdate();
    StatementPtr parseDelete();
    StatementPtr parseDeclare();
    StatementPtr parseSet();
    StatementPtr parseExec(bool keyword);
    StatementPtr parseCreate();
    StatementPtr parseDrop();
    StatementPtr parseTransaction();

    // Queries (parse_select.cpp).
    QueryNodePtr parseQuery();
    QueryNodePtr parseQueryBody();
    std::unique_ptr<SelectNode> parseSelectCore();
    void parseSelectItems(SelectNode& select);
    TableRefPtr parseFrom();
    TableRefPtr parseTableSource();
    /** ( hint, ... ) after WITH: locking hints, accepted and ignored. */
    void parseTableHints();
    void parseOrderBy(QueryNode& query);

    // Expressions (parse_expression.cpp, parse_function.cpp).
    ExprPtr parseExpr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parsePredicate();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parseParenthesized();
    ExprPtr parseCase();
    ExprPtr parseNameOrFunction();
    ExprPtr parseFunction(const std::vector<std::string>& parts, SourcePos pos);
    ExprPtr parseCastOrConvert(bool isCast, SourcePos pos);
    /** IIF(condition, then, else), parsed as the CASE it stands for. */
    ExprPtr parseIif(SourcePos pos);
    ExprList parseArguments();
    bool atQueryStart(size_t ahead = 0) const;

    /** One level of nesting (an expression, a query, NOT or a sign) for its scope: a statement nested deeper than
     *  the parser's stack allows is refused with SQL Server's message instead. */
    class Nesting {
    public:
        explicit Nesting(Parser& parser);
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

private:
    std::vector<Token> m_tokens;
    size_t m_index = 0;
    ParsedBatch m_batch;
    int m_depth = 0;
};

} // namespace db::embedded::tsql
