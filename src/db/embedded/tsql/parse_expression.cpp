// Expressions: precedence from OR (lowest) down to primaries.
#include "db/embedded/tsql/BetweenExpr.h"
#include "db/embedded/tsql/CaseExpr.h"
#include "db/embedded/tsql/ColumnRefExpr.h"
#include "db/embedded/tsql/ComparisonExpr.h"
#include "db/embedded/tsql/ConjunctionExpr.h"
#include "db/embedded/tsql/FunctionExpr.h"
#include "db/embedded/tsql/InListExpr.h"
#include "db/embedded/tsql/IsNullExpr.h"
#include "db/embedded/tsql/Lexer.h"
#include "db/embedded/tsql/LikeExpr.h"
#include "db/embedded/tsql/LiteralExpr.h"
#include "db/embedded/tsql/NotExpr.h"
#include "db/embedded/tsql/OperatorExpr.h"
#include "db/embedded/tsql/ParameterExpr.h"
#include "db/embedded/tsql/Parser.h"
#include "db/embedded/tsql/SubqueryExpr.h"
#include "db/embedded/tsql/VariableExpr.h"

#include <strings.h>

namespace db::embedded::tsql {

namespace {

// The operator comes back through op, and the result is true only for a symbol token; a word or
// any other symbol returns false and leaves op untouched. !> means "not greater", so it maps to
// LessOrEqual, and !< likewise maps to GreaterOrEqual.
bool comparisonOperator(const Token& token, CompareType& op)
{
    if (token.kind != TokenKind::Symbol) {
        return false;
    }
    std::string_view text = token.text;
    if (text == "=") {
        op = CompareType::Equal;
    } else if (text == "<>" || text == "!=") {
        op = CompareType::NotEqual;
    } else if (text == "<") {
        op = CompareType::Less;
    } else if (text == "<=" || text == "!>") {
        op = CompareType::LessOrEqual;
    } else if (text == ">") {
        op = CompareType::Greater;
    } else if (text == ">=" || text == "!<") {
        op = CompareType::GreaterOrEqual;
    } else {
        return false;
    }
    return true;
}

// A dot or exponent marks a Decimal, and so does length: 18 digits always fit in a signed 64-bit
// integer, but 19 may not. For example, "123" is Integer, while "1.5" and "1234567890123456789"
// (19 characters) are Decimal.
LiteralType numberType(std::string_view text)
{
    if (text.find_first_of(".eE") != std::string_view::npos || text.size() > 18) {
        return LiteralType::Decimal;
    }
    return LiteralType::Integer;
}

} // namespace

ExprPtr Parser::parseExpr()
{
    // The Nesting object lives for the whole call, so it spans every recursive descent that starts
    // here.
    Nesting nesting(*this);
    ExprPtr left = parseAnd();
    // The OR chain is built left-associative: a OR b OR c becomes (a OR b) OR c. The flag false
    // marks OR, and true marks AND.
    while (isWord("OR")) {
        SourcePos pos = take().pos;
        left = std::make_unique<ConjunctionExpr>(pos, false, std::move(left), parseAnd());
    }
    return left;
}

ExprPtr Parser::parseAnd()
{
    ExprPtr left = parseNot();
    // AND binds tighter than OR because each OR operand is a whole parseAnd chain: a OR b AND c
    // becomes a OR (b AND c).
    while (isWord("AND")) {
        SourcePos pos = take().pos;
        left = std::make_unique<ConjunctionExpr>(pos, true, std::move(left), parseNot());
    }
    return left;
}

ExprPtr Parser::parseNot()
{
    // NOT recurses into parseNot, so NOT NOT x nests. It applies to a whole predicate: NOT a = b
    // means NOT (a = b).
    if (isWord("NOT")) {
        Nesting nesting(*this);
        SourcePos pos = take().pos;
        return std::make_unique<NotExpr>(pos, parseNot());
    }
    return parsePredicate();
}

ExprPtr Parser::parsePredicate()
{
    // An EXISTS subquery has no left operand, so it passes nullptr and is never negated here; NOT
    // EXISTS goes through parseNot.
    if (isWord("EXISTS")) {
        SourcePos pos = take().pos;
        expectSymbol("(");
        QueryNodePtr query = parseQuery();
        expectSymbol(")");
        return std::make_unique<SubqueryExpr>(pos, SubqueryType::Exists, std::move(query), nullptr, false);
    }
    ExprPtr left = parseAdditive();
    CompareType op;
    // Both comparison operands are additive expressions, and only one comparison is read, so a = b
    // AND c parses as (a = b) AND c.
    if (comparisonOperator(peek(), op)) {
        SourcePos pos = take().pos;
        // Quantified comparisons such as x > ALL (SELECT ...) are refused.
        if (isWord("ALL") || isWord("ANY") || isWord("SOME")) {
            unsupported(std::string(peek().text) + " comparison", peek().pos);
        }
        return std::make_unique<ComparisonExpr>(pos, op, std::move(left), parseAdditive());
    }
    if (isWord("IS")) {
        SourcePos pos = take().pos;
        bool negated = acceptWord("NOT");
        expectWord("NULL");
        return std::make_unique<IsNullExpr>(pos, std::move(left), negated);
    }
    bool negated = false;
    // The two-token lookahead leaves NOT in front of any other word untouched. pos is read after
    // NOT is taken, so the predicate's position is its IN, LIKE or BETWEEN word.
    if (isWord("NOT") && (isWord("IN", 1) || isWord("LIKE", 1) || isWord("BETWEEN", 1))) {
        take();
        negated = true;
    }
    SourcePos pos = peek().pos;
    if (acceptWord("IN")) {
        expectSymbol("(");
        // A SELECT or WITH after the parenthesis makes an IN subquery; otherwise parseArguments
        // reads the value list through the closing parenthesis, and "x IN ()" gives an empty list.
        if (atQueryStart()) {
            QueryNodePtr query = parseQuery();
            expectSymbol(")");
            return std::make_unique<SubqueryExpr>(pos, SubqueryType::In, std::move(query), std::move(left), negated);
        }
        ExprList values = parseArguments();
        return std::make_unique<InListExpr>(pos, std::move(left), std::move(values), negated);
    }
    if (acceptWord("LIKE")) {
        ExprPtr pattern = parseAdditive();
        auto like = std::make_unique<LikeExpr>(pos, std::move(left), std::move(pattern), negated);
        if (acceptWord("ESCAPE")) {
            like->escape = parseAdditive();
        }
        return like;
    }
    if (acceptWord("BETWEEN")) {
        // The bounds are additive expressions, so the AND between them is taken here rather than
        // as a logical AND: a BETWEEN 1 AND 2 AND b becomes (a BETWEEN 1 AND 2) AND b.
        ExprPtr low = parseAdditive();
        expectWord("AND");
        ExprPtr high = parseAdditive();
        return std::make_unique<BetweenExpr>(pos, std::move(left), std::move(low), std::move(high), negated);
    }
    if (negated) {
        syntaxError(peek());
    }
    return left;
}

ExprPtr Parser::parseAdditive()
{
    ExprPtr left = parseMultiplicative();
    // Operators associate to the left: 10 - 3 - 2 becomes (10 - 3) - 2 = 5.
    while (isSymbol("+") || isSymbol("-")) {
        Token op = take();
        OperatorType type = op.text == "+" ? OperatorType::Add : OperatorType::Subtract;
        left = std::make_unique<OperatorExpr>(op.pos, type, std::move(left), parseMultiplicative());
    }
    return left;
}

ExprPtr Parser::parseMultiplicative()
{
    ExprPtr left = parseUnary();
    // Each operand comes from parseUnary, so these bind tighter than + and -: 1 + 2 * 3 becomes 1
    // + (2 * 3).
    while (isSymbol("*") || isSymbol("/") || isSymbol("%")) {
        Token op = take();
        OperatorType type = op.text == "*" ? OperatorType::Multiply
            : op.text == "/"               ? OperatorType::Divide
                                           : OperatorType::Modulo;
        left = std::make_unique<OperatorExpr>(op.pos, type, std::move(left), parseUnary());
    }
    return left;
}

ExprPtr Parser::parseUnary()
{
    // Negate carries its operand on the left and nullptr on the right; - - 5 nests two Negate
    // nodes.
    if (isSymbol("-")) {
        Nesting nesting(*this);
        SourcePos pos = take().pos;
        return std::make_unique<OperatorExpr>(pos, OperatorType::Negate, parseUnary(), nullptr);
    }
    // A unary plus builds no node and simply yields its operand.
    if (acceptSymbol("+")) {
        Nesting nesting(*this);
        return parseUnary();
    }
    return parsePrimary();
}

ExprPtr Parser::parsePrimary()
{
    const Token& token = peek();
    switch (token.kind) {
    case TokenKind::String: {
        Token literal = take();
        return std::make_unique<LiteralExpr>(literal.pos, LiteralType::Text, literal.slot, stringValue(literal));
    }
    case TokenKind::Number: {
        Token literal = take();
        return std::make_unique<LiteralExpr>(
            literal.pos, numberType(literal.text), literal.slot, std::string(literal.text));
    }
    case TokenKind::Parameter: {
        SourcePos pos = take().pos;
        // Each parameter token takes the next ordinal from a counter shared across the whole
        // batch, so the first is 0 and the second is 1, even when they sit in different
        // statements.
        return std::make_unique<ParameterExpr>(pos, m_batch.parameterCount++);
    }
    case TokenKind::Variable: {
        Token variable = take();
        return std::make_unique<VariableExpr>(variable.pos, std::string(variable.text));
    }
    case TokenKind::SystemVariable: {
        Token variable = take();
        // Only @@IDENTITY and @@ROWCOUNT, matched in any letter case, become zero-argument
        // functions; every other system variable is refused.
        if (strcasecmp(std::string(variable.text).c_str(), "@@IDENTITY") == 0) {
            return std::make_unique<FunctionExpr>(variable.pos, FunctionId::LastIdentity, ExprList{});
        }
        if (strcasecmp(std::string(variable.text).c_str(), "@@ROWCOUNT") == 0) {
            return std::make_unique<FunctionExpr>(variable.pos, FunctionId::RowCount, ExprList{});
        }
        unsupported("the system variable " + std::string(variable.text), variable.pos);
    }
    case TokenKind::Symbol:
        if (token.text == "(") {
            return parseParenthesized();
        }
        syntaxError(token);
    case TokenKind::Word:
        if (isWord("NULL")) {
            SourcePos pos = take().pos;
            // NULL becomes a Null literal with slot -1 and text "NULL".
            return std::make_unique<LiteralExpr>(pos, LiteralType::Null, -1, "NULL");
        }
        if (isWord("CASE")) {
            return parseCase();
        }
        // CAST and CONVERT count as keywords only when ( follows, so a column with either name
        // still parses as a name.
        if ((isWord("CAST") || isWord("CONVERT")) && isSymbol("(", 1)) {
            bool isCast = isWord("CAST");
            SourcePos pos = take().pos;
            return parseCastOrConvert(isCast, pos);
        }
        // LEFT and RIGHT followed by ( go straight to parseFunction as a one-part name.
        if ((isWord("LEFT") || isWord("RIGHT")) && isSymbol("(", 1)) {
            Token name = take();
            return parseFunction({std::string(name.text)}, name.pos);
        }
        return parseNameOrFunction();
    case TokenKind::QuotedName:
        return parseNameOrFunction();
    default:
        syntaxError(token);
    }
}

ExprPtr Parser::parseParenthesized()
{
    SourcePos pos = peek().pos;
    expectSymbol("(");
    // A SELECT or WITH right after the parenthesis makes a scalar subquery; anything else is an
    // ordinary grouped expression with no node of its own.
    if (atQueryStart()) {
        QueryNodePtr query = parseQuery();
        expectSymbol(")");
        return std::make_unique<SubqueryExpr>(pos, SubqueryType::Scalar, std::move(query), nullptr, false);
    }
    ExprPtr inner = parseExpr();
    expectSymbol(")");
    return inner;
}

ExprPtr Parser::parseCase()
{
    SourcePos pos = take().pos;
    ExprPtr operand;
    // Without WHEN right after CASE the simple form is being read and its operand comes first; in
    // the searched form operand stays null.
    if (!isWord("WHEN")) {
        operand = parseExpr();
    }
    std::vector<CaseExpr::When> whens;
    while (acceptWord("WHEN")) {
        CaseExpr::When when;
        when.condition = parseExpr();
        expectWord("THEN");
        when.result = parseExpr();
        whens.push_back(std::move(when));
    }
    // A CASE needs at least one WHEN.
    if (whens.empty()) {
        syntaxError(peek());
    }
    ExprPtr otherwise;
    if (acceptWord("ELSE")) {
        otherwise = parseExpr();
    }
    expectWord("END");
    return std::make_unique<CaseExpr>(pos, std::move(operand), std::move(whens), std::move(otherwise));
}

ExprPtr Parser::parseNameOrFunction()
{
    SourcePos pos = peek().pos;
    std::vector<std::string> parts = parseMultipartName();
    // A ( after the name turns it into a call, and every part is passed to parseFunction
    // unchanged.
    if (isSymbol("(")) {
        return parseFunction(parts, pos);
    }
    // A column is qualifier.column at most; a one-part name gets an empty qualifier.
    if (parts.size() > 2) {
        unsupported("a column name with more than two parts", pos);
    }
    for (const std::string& part : parts) {
        if (part.empty()) {
            syntaxError(peek());
        }
    }
    std::string qualifier = parts.size() == 2 ? parts[0] : std::string();
    return std::make_unique<ColumnRefExpr>(pos, std::move(qualifier), parts.back());
}

// Called after the opening parenthesis has been read; it consumes everything through the closing
// one, and "()" returns an empty list.
ExprList Parser::parseArguments()
{
    ExprList args;
    if (acceptSymbol(")")) {
        return args;
    }
    do {
        args.push_back(parseExpr());
    } while (acceptSymbol(","));
    expectSymbol(")");
    return args;
}

// ahead lets a caller test a later token without consuming anything, and both SELECT and WITH
// count as the start of a query.
bool Parser::atQueryStart(size_t ahead) const { return isWord("SELECT", ahead) || isWord("WITH", ahead); }

} // namespace db::embedded::tsql
