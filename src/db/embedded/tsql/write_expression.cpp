// Expressions: operators, comparisons and predicates with SQL Server's typing, text collation and conversions.
#include "db/embedded/tsql/BetweenExpr.h"
#include "db/embedded/tsql/CaseExpr.h"
#include "db/embedded/tsql/CastExpr.h"
#include "db/embedded/tsql/ColumnRefExpr.h"
#include "db/embedded/tsql/ComparisonExpr.h"
#include "db/embedded/tsql/ConjunctionExpr.h"
#include "db/embedded/tsql/FunctionExpr.h"
#include "db/embedded/tsql/InListExpr.h"
#include "db/embedded/tsql/IsNullExpr.h"
#include "db/embedded/tsql/LikeExpr.h"
#include "db/embedded/tsql/LiteralExpr.h"
#include "db/embedded/tsql/NotExpr.h"
#include "db/embedded/tsql/OperatorExpr.h"
#include "db/embedded/tsql/ParameterExpr.h"
#include "db/embedded/tsql/SelectNode.h"
#include "db/embedded/tsql/Shape.h"
#include "db/embedded/tsql/SubqueryExpr.h"
#include "db/embedded/tsql/TypeRules.h"
#include "db/embedded/tsql/VariableExpr.h"
#include "db/embedded/tsql/Writer.h"

#include <algorithm>

namespace db::embedded::tsql {

namespace {

// This suffix is appended inside a comparison when both sides may be text, so case and trailing
// blanks are ignored.
constexpr std::string_view textCollation = " COLLATE TSQL_CI";

/** A text literal of only '%' (the statement's shape keeps it apart from other patterns). */
bool matchesEverything(const Expr& pattern)
{
    // Only a text literal can qualify; a parameter or column used as the pattern never counts as
    // matching everything.
    if (pattern.kind() != ExprKind::Literal || pattern.as<LiteralExpr>().type != LiteralType::Text) {
        return false;
    }
    const std::string& text = pattern.as<LiteralExpr>().text;
    // '%' and '%%' return true, while an empty text and 'a%' return false.
    return !text.empty() && text.find_first_not_of('%') == std::string::npos;
}

std::string_view comparisonText(CompareType op)
{
    switch (op) {
    case CompareType::Equal:
        return "=";
    case CompareType::NotEqual:
        return "<>";
    case CompareType::Less:
        return "<";
    case CompareType::LessOrEqual:
        return "<=";
    case CompareType::Greater:
        return ">";
    case CompareType::GreaterOrEqual:
        return ">=";
    }
    // This is reached only for a value outside the enumeration; it falls back to equality.
    return "=";
}

SqlType literalType(const LiteralExpr& literal)
{
    switch (literal.type) {
    case LiteralType::Null:
        return SqlType::of(TypeKind::Null);
    case LiteralType::Text:
        // Not the literal's length: one cached translation serves every text of the statement's shape.
        return SqlType::text();
    case LiteralType::Integer:
    case LiteralType::Decimal:
        break;
    }
    // An exponent makes the literal float, so 1e3 is a float and not an int.
    if (literal.text.find_first_of("eE") != std::string::npos) {
        return SqlType::of(TypeKind::Float);
    }
    auto [precision, scale] = literalDigits(literal.text);
    // A whole number is int only while its text is shorter than ten characters or is ten
    // characters that compare no higher than the int maximum: "2147483647" is int, while
    // "2147483648" and "12345678901" are decimal.
    if (scale < 0 && (literal.text.size() < 10 || (literal.text.size() == 10 && literal.text <= "2147483647"))) {
        return SqlType::of(TypeKind::Integer);
    }
    // The scale of a whole number is negative here and is clamped to 0.
    return SqlType::decimal(precision, std::max(scale, 0)); // beyond int, a whole number is a decimal
}

/** True when a query cannot return more than one row: TOP 1, no FROM, or aggregates without GROUP BY. */
bool singleRow(const QueryNode& query)
{
    // A union or any other kind of query that is not a plain select is never treated as
    // single-row.
    if (query.kind() != QueryKind::Select) {
        return false;
    }
    const auto& select = query.as<SelectNode>();
    if (!select.from) {
        return true;
    }
    // Only the literal text "1" counts, so TOP (@n), TOP 2 and TOP 01 all go through the
    // single-value check.
    if (select.top && select.top->kind() == ExprKind::Literal && select.top->as<LiteralExpr>().text == "1") {
        return true;
    }
    if (!select.groupBy.empty()) {
        return false;
    }
    // Every item must be a bare aggregate call; a column or an expression such as COUNT(*) + 1
    // makes the query possibly multi-row.
    for (const SelectItem& item : select.items) {
        if (item.expr->kind() != ExprKind::Function) {
            return false;
        }
        FunctionId id = item.expr->as<FunctionExpr>().id;
        if (id != FunctionId::Count && id != FunctionId::Sum && id != FunctionId::Max && id != FunctionId::Min
            && id != FunctionId::Avg) {
            return false;
        }
    }
    return true;
}

} // namespace

/** Money and decimal results are exact: each is rounded to its scale, so it stays the decimal it stands for, and a
 *  value beyond its precision or the exact range is an overflow error (see README: exact numbers). Whole numbers
 *  are checked against their type's range. */
std::string exactResult(std::string sql, const SqlType& type)
{
    switch (type.kind) {
    case TypeKind::Money:
        return "tsql_money(" + sql + ')';
    case TypeKind::Decimal:
        return "tsql_decimal(" + sql + ", " + std::to_string(scaleOf(type)) + ", " + std::to_string(precisionOf(type))
            + ')';
    case TypeKind::Integer:
        // An integer of length 8 passes 8 as the second argument; other integers use the check's
        // default range.
        return "tsql_intcheck(" + sql + (type.length == 8 ? ", 8)" : ")");
    default:
        return sql;
    }
}

SqlType Writer::writeExpr(const Expr& expr, const Scope& scope, std::string& out)
{
    switch (expr.kind()) {
    case ExprKind::Literal: {
        const auto& literal = expr.as<LiteralExpr>();
        if (literal.type == LiteralType::Null) {
            out += "NULL";
        } else if (literal.slot < 0) {
            out += quoteText(literal.text); // a bare word taken as text (a procedure argument), part of the shape
        } else {
            out += parameter({ParamSourceKind::Literal, literal.slot, {}});
        }
        return literalType(literal);
    }
    case ExprKind::Parameter:
        // A positional parameter's type is known only when the statement runs, so it is Unknown
        // and later steps decide per value.
        out += parameter({ParamSourceKind::Positional, expr.as<ParameterExpr>().index, {}});
        return SqlType::of(TypeKind::Unknown);
    case ExprKind::Variable: {
        std::string name = lowerName(expr.as<VariableExpr>().name);
        auto found = m_variables.find(name);
        if (found == m_variables.end()) {
            throw TranslateError(
                "Must declare the scalar variable \"" + expr.as<VariableExpr>().name + "\".", expr.pos());
        }
        // The variable's value is bound as a parameter under its lowercased name, and the
        // expression takes the variable's declared type.
        out += parameter({ParamSourceKind::Variable, -1, name});
        return found->second;
    }
    case ExprKind::ColumnRef:
        return writeColumnRef(expr.as<ColumnRefExpr>(), scope, out);
    case ExprKind::Star:
        // A star that reaches expression writing is refused with SQL Server's syntax message.
        throw TranslateError("Incorrect syntax near '*'.", expr.pos());
    case ExprKind::Function:
        return writeFunction(expr.as<FunctionExpr>(), scope, out);
    case ExprKind::Cast: {
        const auto& cast = expr.as<CastExpr>();
        std::string operand;
        SqlType from = writeExpr(*cast.operand, scope, operand);
        bool moneyStyle = cast.style >= 0 && cast.style <= 2;
        // With a style, a date converted to text is formatted by tsql_datetext; styles 1 and 2 are
        // refused, and the operand then counts as text, so convert only adjusts length and
        // padding.
        if (cast.style >= 0 && from.isDateTime() && cast.target.isText()) {
            if (cast.style == 1 || cast.style == 2) {
                unsupported("CONVERT style " + std::to_string(cast.style) + " of a date", cast.pos());
            }
            operand = "tsql_datetext(" + operand + ", " + std::to_string(cast.style) + ')';
            from = SqlType::text();
        } else if (from.kind == TypeKind::Money && cast.target.isText() && cast.style > 0) {
            if (!moneyStyle) {
                throw TranslateError(std::to_string(cast.style)
                        + " is not a valid style number when converting from money to a character string.",
                    cast.pos());
            }
            operand = "tsql_moneytext(" + operand + ", " + std::to_string(cast.style) + ')';
            from = SqlType::text();
        } else if (cast.style >= 0 && cast.target.isDateTime() && from.maybeText()) {
            operand = "tsql_datetime(" + operand + ", " + std::to_string(cast.style) + ')';
            from = SqlType::of(TypeKind::DateTime);
        }
        // Each branch ends here with the Cast purpose, so text that is too long for the target is
        // cut, not refused.
        out += convert(std::move(operand), from, cast.target, ConversionPurpose::Cast);
        return cast.target;
    }
    case ExprKind::Operator:
        return writeOperator(expr.as<OperatorExpr>(), scope, out);
    case ExprKind::Comparison: {
        const auto& comparison = expr.as<ComparisonExpr>();
        std::string left;
        std::string right;
        SqlType leftType = writeExpr(*comparison.left, scope, left);
        // Both sides are written into separate strings first, so that writeComparison can wrap
        // either side in a conversion.
        SqlType rightType = writeExpr(*comparison.right, scope, right);
        writeComparison(std::move(left), leftType, comparisonText(comparison.op), std::move(right), rightType, out);
        return SqlType::of(TypeKind::Bit);
    }
    case ExprKind::Conjunction: {
        const auto& conjunction = expr.as<ConjunctionExpr>();
        // The parentheses keep the tree's AND/OR grouping no matter how the parts nest.
        out += '(';
        writeExpr(*conjunction.left, scope, out);
        out += conjunction.isAnd ? " AND " : " OR ";
        writeExpr(*conjunction.right, scope, out);
        out += ')';
        return SqlType::of(TypeKind::Bit);
    }
    case ExprKind::Not:
        out += "(NOT ";
        writeExpr(*expr.as<NotExpr>().operand, scope, out);
        out += ')';
        return SqlType::of(TypeKind::Bit);
    case ExprKind::IsNull: {
        const auto& isNull = expr.as<IsNullExpr>();
        out += '(';
        writeExpr(*isNull.operand, scope, out);
        out += isNull.negated ? " IS NOT NULL)" : " IS NULL)";
        return SqlType::of(TypeKind::Bit);
    }
    case ExprKind::Between: {
        // x BETWEEN a AND b is x >= a AND x <= b, each side converted and collated as a comparison.
        const auto& between = expr.as<BetweenExpr>();
        std::string operand;
        std::string low;
        std::string high;
        SqlType operandType = writeExpr(*between.operand, scope, operand);
        SqlType lowType = writeExpr(*between.low, scope, low);
        SqlType highType = writeExpr(*between.high, scope, high);
        // The operand's SQL appears twice, once in each half, so x NOT BETWEEN a AND b becomes
        // (NOT ((x >= a) AND (x <= b))).
        out += between.negated ? "(NOT (" : "((";
        writeComparison(operand, operandType, ">=", std::move(low), lowType, out);
        out += " AND ";
        writeComparison(std::move(operand), operandType, "<=", std::move(high), highType, out);
        out += "))";
        return SqlType::of(TypeKind::Bit);
    }
    case ExprKind::Like: {
        // SQLite takes a function it knows nothing about to keep almost every row, so it would never start a join
        // from the table a LIKE filters (an item search walked a ward's whole stock). A LIKE in a statement is
        // there to narrow, and a name fragment keeps few rows: unlikely() tells the planner so. Same rows. A
        // pattern of only '%' narrows nothing: told otherwise, the planner scans that table to start from it.
        const auto& like = expr.as<LikeExpr>();
        // Three prefixes are possible: NOT for a negated LIKE, a plain parenthesis for an all-'%'
        // pattern, and unlikely() for any other pattern; each closes with the same "))".
        out += like.negated                    ? "(NOT tsql_like("
            : matchesEverything(*like.pattern) ? "(tsql_like("
                                               : "unlikely(tsql_like(";
        writeExpr(*like.operand, scope, out);
        out += ", ";
        writeExpr(*like.pattern, scope, out);
        if (like.escape) {
            out += ", ";
            writeExpr(*like.escape, scope, out);
        }
        out += "))";
        return SqlType::of(TypeKind::Bit);
    }
    case ExprKind::InList: {
        // x IN (a, b) is x = a OR x = b, so each value is converted and collated like a comparison.
        const auto& in = expr.as<InListExpr>();
        std::string operand;
        SqlType operandType = writeExpr(*in.operand, scope, operand);
        out += in.negated ? "(NOT (" : "((";
        // The operand's SQL is repeated in every alternative, so x IN (1, 2) becomes (((x = 1) OR
        // (x = 2))), with each comparison converted and collated separately.
        for (size_t i = 0; i < in.values.size(); ++i) {
            std::string value;
            SqlType valueType = writeExpr(*in.values[i], scope, value);
            out += i ? " OR " : "";
            writeComparison(operand, operandType, "=", std::move(value), valueType, out);
        }
        out += "))";
        return SqlType::of(TypeKind::Bit);
    }
    case ExprKind::Subquery:
        return writeSubquery(expr, scope, out);
    case ExprKind::Case:
        return writeCase(expr, scope, out);
    }
    throw TranslateError("Unsupported expression.", expr.pos());
}

SqlType Writer::writeColumnRef(const ColumnRefExpr& ref, const Scope& scope, std::string& out)
{
    // Levels are searched from the innermost scope outward, and the first level with a match wins,
    // so an inner column hides an outer one with the same name.
    for (const Scope* level = &scope; level; level = level->parent) {
        const SourceInfo* foundSource = nullptr;
        const ColumnInfo* foundColumn = nullptr;
        bool qualifierMatched = false;
        for (const SourceInfo& source : level->sources) {
            // An unqualified reference looks in every source of the level; a qualified one looks
            // only in sources whose name matches the qualifier.
            if (!ref.qualifier.empty() && !sameName(source.name, ref.qualifier)) {
                continue;
            }
            qualifierMatched = true;
            for (const ColumnInfo& column : source.columns) {
                if (!sameName(column.name, ref.column)) {
                    continue;
                }
                // A second match at the same level is ambiguous, even when it is in a different
                // source, so an unqualified id present in two joined tables fails.
                if (foundColumn) {
                    throw TranslateError("Ambiguous column name '" + ref.column + "'.", ref.pos());
                }
                foundSource = &source;
                foundColumn = &column;
            }
        }
        if (foundColumn && foundSource->group) {
            // A source with a group writes through correlatedColumn, using the column's index
            // taken from its position in the source's column vector.
            out += correlatedColumn(*foundSource->group, foundColumn - foundSource->columns.data());
            return foundColumn->type;
        }
        if (foundColumn) {
            out += quoteName(foundSource->name) + '.' + quoteName(foundColumn->name);
            return foundColumn->type;
        }
        // When the qualifier matched a source at this level but the column is missing, the search
        // stops here instead of trying outer levels.
        if (!ref.qualifier.empty() && qualifierMatched) {
            throw TranslateError("Invalid column name '" + ref.column + "'.", ref.pos());
        }
    }
    // Reached only when no level had a match; a qualified name gets the could-not-be-bound message
    // because its qualifier matched no source at any level.
    if (!ref.qualifier.empty()) {
        throw TranslateError(
            "The multi-part identifier \"" + ref.qualifier + "." + ref.column + "\" could not be bound.", ref.pos());
    }
    throw TranslateError("Invalid column name '" + ref.column + "'.", ref.pos());
}

SqlType Writer::writeOperator(const OperatorExpr& op, const Scope& scope, std::string& out)
{
    std::string left;
    SqlType leftType = writeExpr(*op.left, scope, left);
    if (op.op == OperatorType::Negate) {
        out += "(-" + numeric(std::move(left), leftType) + ')';
        // Negation passes text through tsql_num; a negated bit becomes an integer, and any other
        // type keeps its own.
        return leftType.kind == TypeKind::Bit ? SqlType::of(TypeKind::Integer) : leftType;
    }
    std::string right;
    SqlType rightType = writeExpr(*op.right, scope, right);
    // A date on either side is checked before text concatenation, so a date plus text never
    // concatenates.
    if (leftType.isDateTime() || rightType.isDateTime()) {
        return writeDateArithmetic(op, std::move(left), leftType, std::move(right), rightType, out);
    }
    if (op.op == OperatorType::Add && leftType.isText() && rightType.isText()) {
        out += '(' + left + " || " + right + ')';
        // The lengths add up, so varchar(3) + varchar(4) gives varchar(7); if either side is -1,
        // meaning max, the result is -1.
        int length = leftType.length < 0 || rightType.length < 0 ? -1 : leftType.length + rightType.length;
        return SqlType::text(length);
    }
    SqlType type = arithmeticType(op.op, leftType, rightType, op.pos());
    // NULL counts as a number here, so NULL + 1 is written as arithmetic and not through
    // tsql_plus.
    bool numbers = (leftType.isNumeric() || leftType.kind == TypeKind::Null)
        && (rightType.isNumeric() || rightType.kind == TypeKind::Null);
    if (op.op == OperatorType::Add && !numbers) {
        // Text with a number, or a type known only at run time: concatenated or added per value.
        out += "tsql_plus(" + left + ", " + right + ')';
        return type;
    }
    // Both operands are adjusted to the result type: text becomes an integer or money value
    // through convert, and other text passes through tsql_num.
    left = operand(std::move(left), leftType, type);
    right = operand(std::move(right), rightType, type);
    switch (op.op) {
    case OperatorType::Add:
        out += exactResult('(' + left + " + " + right + ')', type);
        break;
    case OperatorType::Subtract:
        out += exactResult('(' + left + " - " + right + ')', type);
        break;
    case OperatorType::Multiply:
        out += exactResult('(' + left + " * " + right + ')', type);
        break;
    case OperatorType::Divide:
        // Integers divide as integers; any other type's quotient is a fraction whatever its operands' values are
        // (45 as money / 4 is 11.25). Money's quotient is cut, not rounded, to its four places.
        if (type.kind == TypeKind::Integer || type.kind == TypeKind::Unknown) {
            out += "tsql_div(" + left + ", " + right + ')';
        } else {
            // Money's quotient is cut at 4 places, while -1 sets no place limit; exactResult then
            // rounds the quotient to the type's scale and checks it against the type's range.
            std::string places = type.kind == TypeKind::Money ? "4" : "-1";
            out += exactResult("tsql_div(" + left + ", " + right + ", " + places + ')', type);
        }
        break;
    case OperatorType::Modulo:
        out += exactResult("tsql_mod(" + left + ", " + right + ')', type);
        break;
    case OperatorType::Negate:
        break;
    }
    return type;
}

SqlType Writer::writeDateArithmetic(const OperatorExpr& op, std::string left, const SqlType& leftType,
    std::string right, const SqlType& rightType, std::string& out)
{
    // When both sides are dates, the left one is taken as the date and the right one as the other
    // operand.
    bool leftDate = leftType.isDateTime();
    const SqlType& otherType = leftDate ? rightType : leftType;
    std::string& date = leftDate ? left : right;
    std::string& other = leftDate ? right : left;
    // Only a date minus a number counts as subtraction here; a number minus a date falls through
    // to the error.
    bool subtract = op.op == OperatorType::Subtract && leftDate;
    if ((op.op == OperatorType::Add || subtract) && (otherType.isNumeric() || otherType.kind == TypeKind::Null)) {
        // datetime ± n moves by n days; a fraction of n is a part of a day.
        bool whole = otherType.kind == TypeKind::Integer || otherType.kind == TypeKind::Bit;
        // An integer or bit moves the date by whole days through tsql_dateadd; any other number is
        // added to the day count, so d + 1.5 becomes tsql_datetime(tsql_days(d) + 1.5).
        out += whole ? "tsql_dateadd('day', " + std::string(subtract ? "-(" + other + ')' : other) + ", " + date + ')'
                     : "tsql_datetime(tsql_days(" + date + (subtract ? ") - " : ") + ") + other + ')';
        return SqlType::of(TypeKind::DateTime);
    }
    if (subtract && rightType.isDateTime()) {
        // The difference is a datetime counted from 1900-01-01, as SQL Server gives it.
        out += "tsql_datetime(tsql_days(" + left + ") - tsql_days(" + right + "))";
        return SqlType::of(TypeKind::DateTime);
    }
    // Any other combination, such as a date multiplied by 2 or 2 minus a date, is refused, and the
    // message names the operator.
    std::string operatorName = op.op == OperatorType::Add ? "add"
        : op.op == OperatorType::Subtract                 ? "subtract"
        : op.op == OperatorType::Multiply                 ? "multiply"
        : op.op == OperatorType::Divide                   ? "divide"
                                                          : "modulo";
    // The date operand's type is the one named as invalid, and the left side is taken when both
    // are dates.
    const SqlType& invalid = leftDate ? leftType : rightType;
    throw TranslateError(
        "Operand data type " + typeName(invalid) + " is invalid for " + operatorName + " operator.", op.pos());
}

// Only text is wrapped in tsql_num; every other type is already numeric or is left as it is.
std::string Writer::numeric(std::string sql, SqlType type) { return type.isText() ? "tsql_num(" + sql + ')' : sql; }

std::string Writer::operand(std::string sql, const SqlType& type, const SqlType& result)
{
    // Text becomes the other operand's type: '0.5' is no int, '$10' is money.
    bool strict = result.kind == TypeKind::Integer || result.kind == TypeKind::Money;
    // With a decimal, float or unknown result, the text goes through tsql_num instead, so a
    // fraction such as '0.5' survives.
    if (type.isText() && strict) {
        return convert(std::move(sql), type, result, ConversionPurpose::Cast);
    }
    return numeric(std::move(sql), type);
}

// The function returns whether the comparison should be collated as text, and it may rewrite
// either side and its type in place.
bool Writer::harmonize(std::string& left, SqlType& leftType, std::string& right, SqlType& rightType)
{
    auto to = [this](std::string& sql, SqlType& type, SqlType target) {
        sql = convert(std::move(sql), type, target, ConversionPurpose::Cast);
        type = target;
    };
    // When exactly one side is a date, the other side is converted to that date type; a NULL side
    // is left as it is, and the result is never collated.
    if (leftType.isDateTime() != rightType.isDateTime()) {
        if (leftType.kind != TypeKind::Null && rightType.kind != TypeKind::Null) {
            leftType.isDateTime() ? to(right, rightType, leftType) : to(left, leftType, rightType);
        }
        return false;
    }
    // A bit compared with text or an Unknown parameter converts that side to bit through tsql_bit,
    // so bit = 'True' compares as numbers.
    if (leftType.kind == TypeKind::Bit && (rightType.isText() || rightType.kind == TypeKind::Unknown)) {
        to(right, rightType, leftType);
        return false;
    }
    if (rightType.kind == TypeKind::Bit && (leftType.isText() || leftType.kind == TypeKind::Unknown)) {
        to(left, leftType, rightType);
        return false;
    }
    // A number compared with text passes the text through tsql_num, so the comparison is numeric
    // and not collated.
    if (leftType.isNumeric() && rightType.isText()) {
        right = numeric(std::move(right), rightType);
        return false;
    }
    if (rightType.isNumeric() && leftType.isText()) {
        left = numeric(std::move(left), leftType);
        return false;
    }
    // The collation applies only when both sides may be text, for example a text column and an
    // Unknown parameter.
    return leftType.maybeText() && rightType.maybeText();
}

void Writer::writeComparison(
    std::string left, SqlType leftType, std::string_view op, std::string right, SqlType rightType, std::string& out)
{
    bool text = harmonize(left, leftType, right, rightType);
    // The collation suffix is placed after the right operand, inside the parentheses that enclose
    // the whole comparison.
    out += '(' + left + ' ' + std::string(op) + ' ' + right;
    if (text) {
        out += textCollation; // case and trailing blanks ignored, as SQL Server's default collation does
    }
    out += ')';
}

SqlType Writer::writeSubquery(const Expr& expr, const Scope& scope, std::string& out)
{
    const auto& subquery = expr.as<SubqueryExpr>();
    std::string sql;
    std::vector<ColumnInfo> columns = writeQuery(*subquery.query, &scope, sql);
    // EXISTS ignores how many columns the subquery has.
    if (subquery.type == SubqueryType::Exists) {
        out += (subquery.negated ? "(NOT EXISTS (" : "(EXISTS (") + sql + "))";
        return SqlType::of(TypeKind::Bit);
    }
    if (columns.size() != 1) {
        throw TranslateError("Only one expression can be specified in the select list when the subquery is not "
                             "introduced with EXISTS.",
            subquery.query->pos());
    }
    if (subquery.type == SubqueryType::Scalar) {
        // SQLite would take the first of several rows; SQL Server refuses them.
        out += singleRow(*subquery.query) ? '(' + sql + ')'
                                          : "(WITH tsql_rows(v) AS (" + sql + ") SELECT tsql_single(v) FROM tsql_rows)";
        return columns[0].type;
    }
    std::string operand;
    SqlType operandType = writeExpr(*subquery.operand, scope, operand);
    // Collation is added to the operand of an IN subquery only when both it and the subquery's
    // single column may be text.
    if (operandType.maybeText() && columns[0].type.maybeText()) {
        operand += textCollation;
    }
    out += '(' + operand + (subquery.negated ? " NOT IN (" : " IN (") + sql + "))";
    return SqlType::of(TypeKind::Bit);
}

SqlType Writer::writeCase(const Expr& expr, const Scope& scope, std::string& out)
{
    const auto& caseExpr = expr.as<CaseExpr>();
    std::string operand;
    // The operand's type stays default-constructed when the CASE has no operand, and it is not
    // read in that case.
    SqlType operandType;
    if (caseExpr.operand) {
        operandType = writeExpr(*caseExpr.operand, scope, operand);
    }
    // Every result takes the type of highest precedence among them: CASE WHEN … THEN 1 ELSE '' END is 0, not ''.
    std::vector<std::string> results;
    std::vector<SqlType> types;
    // The result type starts at Null and is folded with commonType over each result, so a NULL
    // branch does not decide the type.
    SqlType resultType = SqlType::of(TypeKind::Null);
    auto result = [&](const Expr& value) {
        results.emplace_back();
        // results and types grow together, so index i refers to the same branch in both; each WHEN
        // adds one result, and ELSE adds the last.
        types.push_back(writeExpr(value, scope, results.back()));
        resultType = commonType(resultType, types.back());
    };
    std::vector<std::string> conditions;
    for (const CaseExpr::When& when : caseExpr.whens) {
        conditions.emplace_back();
        if (caseExpr.operand) {
            // CASE x WHEN v is written as CASE WHEN x = v, so that v compares as in a WHERE clause.
            std::string value;
            SqlType valueType = writeExpr(*when.condition, scope, value);
            // The operand's SQL is copied into every WHEN condition, so it is evaluated once per
            // branch.
            writeComparison(operand, operandType, "=", std::move(value), valueType, conditions.back());
        } else {
            writeExpr(*when.condition, scope, conditions.back());
        }
        result(*when.result);
    }
    if (caseExpr.otherwise) {
        result(*caseExpr.otherwise);
    }
    auto converted = [&](size_t i) {
        // A result of the same kind is kept unconverted unless the result type is fixed-length
        // text, because padding then needs tsql_padded from convert.
        bool sameKind = types[i].kind == resultType.kind && (!resultType.isText() || !resultType.fixedLength);
        return sameKind ? results[i] : convert(results[i], types[i], resultType, ConversionPurpose::Cast);
    };
    out += "CASE";
    for (size_t i = 0; i < conditions.size(); ++i) {
        out += " WHEN " + conditions[i] + " THEN " + converted(i);
    }
    if (caseExpr.otherwise) {
        // The ELSE result was pushed after all the WHEN results, so it is the last entry.
        out += " ELSE " + converted(results.size() - 1);
    }
    out += " END";
    return resultType;
}

} // namespace db::embedded::tsql
