// Queries: WITH, SELECT, FROM with joins and derived tables, UNION, ORDER BY.
#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/JoinRef.h"
#include "db/embedded/tsql/Lexer.h"
#include "db/embedded/tsql/LiteralExpr.h"
#include "db/embedded/tsql/Parser.h"
#include "db/embedded/tsql/SelectNode.h"
#include "db/embedded/tsql/SelectStatement.h"
#include "db/embedded/tsql/StarExpr.h"
#include "db/embedded/tsql/SubqueryRef.h"
#include "db/embedded/tsql/UnionNode.h"

#include <strings.h>

namespace db::embedded::tsql {

StatementPtr Parser::parseSelectStatement()
{
    SourcePos pos = peek().pos;
    return std::make_unique<SelectStatement>(pos, parseQuery());
}

QueryNodePtr Parser::parseQuery()
{
    // Each common table's body goes through parseQuery again, so it may have its own WITH and
    // UNION.
    Nesting nesting(*this);
    std::vector<CommonTable> with;
    if (acceptWord("WITH")) {
        do {
            CommonTable table;
            table.pos = peek().pos;
            table.name = parseName();
            if (acceptSymbol("(")) {
                do {
                    table.columns.push_back(parseName());
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
            expectWord("AS");
            expectSymbol("(");
            table.query = parseQuery();
            expectSymbol(")");
            with.push_back(std::move(table));
        } while (acceptSymbol(","));
    }
    QueryNodePtr query = parseQueryBody();
    // The WITH list is attached to whatever node the body produced; with a UNION, that is the top
    // UnionNode.
    query->with = std::move(with);
    return query;
}

QueryNodePtr Parser::parseQueryBody()
{
    QueryNodePtr query = parseSelectCore();
    // UNION chains associate to the left: a UNION b UNION ALL c becomes (a UNION b) UNION ALL c.
    // Each branch is a bare select core, so a single ORDER BY after the last branch applies to the
    // whole result.
    while (isWord("UNION")) {
        SourcePos pos = take().pos;
        bool all = acceptWord("ALL");
        query = std::make_unique<UnionNode>(pos, std::move(query), parseSelectCore(), all);
    }
    if (isWord("EXCEPT") || isWord("INTERSECT")) {
        unsupported(std::string(peek().text), peek().pos);
    }
    if (isWord("ORDER")) {
        parseOrderBy(*query);
    }
    return query;
}

std::unique_ptr<SelectNode> Parser::parseSelectCore()
{
    SourcePos pos = peek().pos;
    expectWord("SELECT");
    auto select = std::make_unique<SelectNode>(pos);
    select->distinct = acceptWord("DISTINCT");
    // DISTINCT and ALL exclude each other; ALL is accepted only when DISTINCT is absent.
    if (!select->distinct) {
        acceptWord("ALL");
    }
    if (acceptWord("TOP")) {
        // Without parentheses only a primary is read, so in SELECT TOP 5 * FROM t the * stays for
        // the select list instead of being taken as multiplication.
        select->top = isSymbol("(") ? parseParenthesized() : parsePrimary();
        if (isWord("PERCENT")) {
            unsupported("TOP ... PERCENT", peek().pos);
        }
        if (acceptWord("WITH")) {
            expectWord("TIES");
            select->withTies = true;
        }
    }
    parseSelectItems(*select);
    if (isWord("INTO")) {
        unsupported("SELECT ... INTO", peek().pos);
    }
    // The clauses are accepted only in this order: FROM, WHERE, GROUP BY, HAVING.
    if (acceptWord("FROM")) {
        select->from = parseFrom();
    }
    if (acceptWord("WHERE")) {
        select->where = parseExpr();
    }
    if (acceptWord("GROUP")) {
        expectWord("BY");
        do {
            select->groupBy.push_back(parseExpr());
        } while (acceptSymbol(","));
    }
    if (acceptWord("HAVING")) {
        select->having = parseExpr();
    }
    return select;
}

void Parser::parseSelectItems(SelectNode& select)
{
    do {
        SelectItem item;
        SourcePos pos = peek().pos;
        // The item forms are tried in this order: *, qualifier.*, a refused @v = assignment, alias
        // = expression, and finally an expression with an optional alias.
        if (acceptSymbol("*")) {
            item.expr = std::make_unique<StarExpr>(pos, std::string());
        } else if (atName() && isSymbol(".", 1) && isSymbol("*", 2)) {
            std::string qualifier = parseName();
            // parseName read the qualifier; these two takes consume the . and the *.
            take();
            take();
            item.expr = std::make_unique<StarExpr>(pos, std::move(qualifier));
        } else if (peek().kind == TokenKind::Variable && isSymbol("=", 1)) {
            unsupported("assigning a variable in a select list", pos);
        } else if ((atName() || peek().kind == TokenKind::String) && isSymbol("=", 1)) {
            // alias = expression, the alias a name or a text ('Unit' = Location)
            item.alias = atName() ? parseName() : aliasText(take());
            item.hasAlias = true;
            // This take consumes the = between the alias and the expression.
            take();
            item.expr = parseExpr();
        } else {
            item.expr = parseExpr();
            // A text literal right after the expression is its alias, as in Qty 'Amount'.
            if (peek().kind == TokenKind::String && !isWord("AS")) {
                item.alias = aliasText(take()); // expression 'alias'
                item.hasAlias = true;
            } else {
                item.alias = parseAlias();
                // parseAlias returns an empty name when no alias follows, and that empty name is
                // what decides hasAlias.
                item.hasAlias = !item.alias.empty();
            }
        }
        select.items.push_back(std::move(item));
    } while (acceptSymbol(","));
}

TableRefPtr Parser::parseFrom()
{
    // Joins are built left-deep: a JOIN b JOIN c becomes ((a JOIN b) JOIN c). A comma adds a cross
    // join with no condition.
    TableRefPtr left = parseTableSource();
    for (;;) {
        SourcePos pos = peek().pos;
        JoinType type;
        if (acceptSymbol(",")) {
            left = std::make_unique<JoinRef>(pos, JoinType::Cross, std::move(left), parseTableSource(), nullptr);
            continue;
        }
        if (acceptWord("JOIN")) {
            type = JoinType::Inner;
        } else if (acceptWord("INNER")) {
            expectWord("JOIN");
            type = JoinType::Inner;
        } else if (isWord("LEFT") || isWord("RIGHT")) {
            // LEFT or RIGHT may be followed by an optional OUTER, but JOIN must come after.
            type = isWord("LEFT") ? JoinType::Left : JoinType::Right;
            take();
            acceptWord("OUTER");
            expectWord("JOIN");
        } else if (acceptWord("CROSS")) {
            if (isWord("APPLY")) {
                unsupported("CROSS APPLY", peek().pos);
            }
            expectWord("JOIN");
            left = std::make_unique<JoinRef>(pos, JoinType::Cross, std::move(left), parseTableSource(), nullptr);
            continue;
        } else if (isWord("FULL") || isWord("OUTER")) {
            unsupported(std::string(peek().text) + " JOIN", pos);
        } else {
            // Any other token ends the FROM clause and is left for the caller, such as WHERE or
            // the next statement.
            return left;
        }
        // Every inner, left and right join needs an ON condition.
        TableRefPtr right = parseTableSource();
        expectWord("ON");
        ExprPtr condition = parseExpr();
        left = std::make_unique<JoinRef>(pos, type, std::move(left), std::move(right), std::move(condition));
    }
}

TableRefPtr Parser::parseTableSource()
{
    SourcePos pos = peek().pos;
    TableRefPtr source;
    // A parenthesis here may open only a derived table, and a derived table must have an alias.
    if (acceptSymbol("(")) {
        if (!atQueryStart()) {
            unsupported("a parenthesized join", pos);
        }
        source = std::make_unique<SubqueryRef>(pos, parseQuery());
        expectSymbol(")");
        source->alias = parseAlias();
        if (source->alias.empty()) {
            throw TranslateError("A derived table needs an alias.", peek().pos);
        }
        return source;
    }
    source = parseTableName();
    source->alias = parseAlias();
    // WITH is taken as table hints only when ( follows, so a WITH that opens the next statement's
    // common tables is left alone.
    if (isWord("WITH") && isSymbol("(", 1)) {
        take();
        parseTableHints();
    }
    return source;
}

void Parser::parseTableHints()
{
    // Locking hints: SQLite's transactions already give each reader a consistent snapshot, so they change nothing.
    static constexpr std::string_view hints[]
        = {"NOLOCK", "READUNCOMMITTED", "READCOMMITTED", "REPEATABLEREAD", "SERIALIZABLE", "HOLDLOCK", "ROWLOCK",
            "PAGLOCK", "TABLOCK", "TABLOCKX", "UPDLOCK", "XLOCK", "NOWAIT", "READPAST"};
    expectSymbol("(");
    do {
        Token hint = take();
        bool known = false;
        for (std::string_view name : hints) {
            // A hint must be a word that matches a known name in any letter case; unknown hints
            // are refused, and known ones are dropped.
            known = known
                || (hint.kind == TokenKind::Word && strcasecmp(std::string(hint.text).c_str(), name.data()) == 0);
        }
        if (!known) {
            unsupported("the table hint " + std::string(hint.text), hint.pos);
        }
    } while (acceptSymbol(","));
    expectSymbol(")");
}

void Parser::parseOrderBy(QueryNode& query)
{
    expectWord("ORDER");
    expectWord("BY");
    do {
        OrderItem item;
        const Token& start = peek();
        // Only a number token not followed by a dot is passed to pinnedInteger here; it is then
        // parsed as the item's expression like any other.
        if (start.kind == TokenKind::Number && !isSymbol(".", 1)) {
            // ORDER BY 2: a position in the select list, written into the SQL itself.
            pinnedInteger(start);
        }
        item.expr = parseExpr();
        // Ascending is the default, and ASC is optional.
        if (acceptWord("DESC")) {
            item.descending = true;
        } else {
            acceptWord("ASC");
        }
        query.orderBy.push_back(std::move(item));
    } while (acceptSymbol(","));
}

} // namespace db::embedded::tsql
