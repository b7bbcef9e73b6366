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
#include "db/embedded/tsql/SubqueryExpr.h"
#include "db/embedded/tsql/VariableExpr.h"
#include "db/embedded/tsql/Writer.h"

#include <algorithm>

namespace db::embedded::tsql {

namespace {

constexpr std::string_view textCollation = " COLLATE TSQL_CI";

/** A text literal of only '%' (the statement's shape keeps it apart from other patterns). */
bool matchesEverything(const Expr& pattern)
{
    if (pattern.kind() != ExprKind::Literal || pattern.as<LiteralExpr>().type != LiteralType::Text) {
        return false;
    }
    const std::string& text = pattern.as<LiteralExpr>().text;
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
        if (literal.text.size() < 10 || (literal.text.size() == 10 && literal.text <= "2147483647")) {
            return SqlType::of(TypeKind::Integer);
        }
        return {TypeKind::Decimal, -1, 0}; // beyond int, a whole number is a decimal, as in SQL Server
    case LiteralType::Decimal:
        break;
    }
    if (literal.text.find_first_of("eE") != std::string::npos) {
        return SqlType::of(TypeKind::Float);
    }
    size_t point = literal.text.find('.');
    int scale = point == std::string::npos ? 0 : static_cast<int>(literal.text.size() - point - 1);
    return {TypeKind::Decimal, -1, scale};
}

/** The type of arithmetic on two numbers, by SQL Server's precedence. */
SqlType promote(SqlType a, SqlType b)
{
    if (a.kind == TypeKind::Null) {
        return b;
    }
    if (b.kind == TypeKind::Null) {
        return a;
    }
    if (a.kind == TypeKind::Unknown || b.kind == TypeKind::Unknown) {
        return SqlType::of(TypeKind::Unknown);
    }
    if (a.kind == TypeKind::Float || b.kind == TypeKind::Float) {
        return SqlType::of(TypeKind::Float);
    }
    bool aWhole = a.kind == TypeKind::Integer || a.kind == TypeKind::Bit;
    bool bWhole = b.kind == TypeKind::Integer || b.kind == TypeKind::Bit;
    if (aWhole && bWhole) {
        // int with int is int; bigint (length 8) with either is bigint.
        return {TypeKind::Integer, std::max(a.length, b.length), -1};
    }
    if ((a.kind == TypeKind::Money || aWhole) && (b.kind == TypeKind::Money || bWhole)) {
        return SqlType{TypeKind::Money, -1, 4};
    }
    return {TypeKind::Decimal, -1, std::max({a.scale, b.scale, 0})};
}

/** The type of a product or quotient: decimals add their scales; a quotient keeps at least six places. */
SqlType scaled(SqlType type, const SqlType& a, const SqlType& b, OperatorType op)
{
    if (type.kind != TypeKind::Decimal) {
        return type;
    }
    int sum = std::max(a.scale, 0) + std::max(b.scale, 0);
    type.scale = op == OperatorType::Multiply ? sum : std::max(6, sum + 1);
    return type;
}

/** Money and decimal results are exact: each is rounded to its scale, so it stays the decimal it stands for (see
 *  README: exact numbers). Whole numbers of int are checked against int's range. */
std::string exactResult(std::string sql, const SqlType& type)
{
    if (type.kind == TypeKind::Money || type.kind == TypeKind::Decimal) {
        return "tsql_decimal(" + sql + ", " + std::to_string(std::max(type.scale, 0)) + ')';
    }
    if (type.kind == TypeKind::Integer && type.length != 8) {
        return "tsql_intcheck(" + sql + ')';
    }
    return sql;
}

/** True when a query cannot return more than one row: TOP 1, no FROM, or aggregates without GROUP BY. */
bool singleRow(const QueryNode& query)
{
    if (query.kind() != QueryKind::Select) {
        return false;
    }
    const auto& select = query.as<SelectNode>();
    if (!select.from) {
        return true;
    }
    if (select.top && select.top->kind() == ExprKind::Literal && select.top->as<LiteralExpr>().text == "1") {
        return true;
    }
    if (!select.groupBy.empty()) {
        return false;
    }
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
        out += parameter({ParamSourceKind::Positional, expr.as<ParameterExpr>().index, {}});
        return SqlType::of(TypeKind::Unknown);
    case ExprKind::Variable: {
        std::string name = lowerName(expr.as<VariableExpr>().name);
        auto found = m_variables.find(name);
        if (found == m_variables.end()) {
            throw TranslateError(
                "Must declare the scalar variable \"" + expr.as<VariableExpr>().name + "\".", expr.pos());
        }
        out += parameter({ParamSourceKind::Variable, -1, name});
        return found->second;
    }
    case ExprKind::ColumnRef:
        return writeColumnRef(expr.as<ColumnRefExpr>(), scope, out);
    case ExprKind::Star:
        throw TranslateError("Incorrect syntax near '*'.", expr.pos());
    case ExprKind::Function:
        return writeFunction(expr.as<FunctionExpr>(), scope, out);
    case ExprKind::Cast: {
        const auto& cast = expr.as<CastExpr>();
        std::string operand;
        SqlType from = writeExpr(*cast.operand, scope, operand);
        if (cast.style >= 0 && from.isDateTime() && cast.target.isText()) {
            operand = "tsql_datetext(" + operand + ", " + std::to_string(cast.style) + ')';
            from = SqlType::text();
        } else if (cast.style >= 0 && cast.target.isDateTime() && from.maybeText()) {
            operand = "tsql_datetime(" + operand + ", " + std::to_string(cast.style) + ')';
            from = SqlType::of(TypeKind::DateTime);
        }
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
        SqlType rightType = writeExpr(*comparison.right, scope, right);
        writeComparison(std::move(left), leftType, comparisonText(comparison.op), std::move(right), rightType, out);
        return SqlType::of(TypeKind::Bit);
    }
    case ExprKind::Conjunction: {
        const auto& conjunction = expr.as<ConjunctionExpr>();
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
        out += like.negated                    ? "(NOT tsql_like("
            : matchesEverything(*like.pattern) ? "(tsql_like("
                                               : "unlikely(tsql_like(";
        writeExpr(*like.operand, scope, out);
        out += ", ";
        writeExpr(*like.pattern, scope, out);
        out += "))";
        return SqlType::of(TypeKind::Bit);
    }
    case ExprKind::InList: {
        // x IN (a, b) is x = a OR x = b, so each value is converted and collated like a comparison.
        const auto& in = expr.as<InListExpr>();
        std::string operand;
        SqlType operandType = writeExpr(*in.operand, scope, operand);
        out += in.negated ? "(NOT (" : "((";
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
    for (const Scope* level = &scope; level; level = level->parent) {
        const SourceInfo* foundSource = nullptr;
        const ColumnInfo* foundColumn = nullptr;
        bool qualifierMatched = false;
        for (const SourceInfo& source : level->sources) {
            if (!ref.qualifier.empty() && !sameName(source.name, ref.qualifier)) {
                continue;
            }
            qualifierMatched = true;
            for (const ColumnInfo& column : source.columns) {
                if (!sameName(column.name, ref.column)) {
                    continue;
                }
                if (foundColumn) {
                    throw TranslateError("Ambiguous column name '" + ref.column + "'.", ref.pos());
                }
                foundSource = &source;
                foundColumn = &column;
            }
        }
        if (foundColumn && foundSource->group) {
            out += correlatedColumn(*foundSource->group, foundColumn - foundSource->columns.data());
            return foundColumn->type;
        }
        if (foundColumn) {
            out += quoteName(foundSource->name) + '.' + quoteName(foundColumn->name);
            return foundColumn->type;
        }
        if (!ref.qualifier.empty() && qualifierMatched) {
            throw TranslateError("Invalid column name '" + ref.column + "'.", ref.pos());
        }
    }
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
        return leftType.kind == TypeKind::Bit ? SqlType::of(TypeKind::Integer) : leftType;
    }
    std::string right;
    SqlType rightType = writeExpr(*op.right, scope, right);
    bool leftDate = leftType.isDateTime();
    bool rightDate = rightType.isDateTime();
    switch (op.op) {
    case OperatorType::Add:
        if (leftType.isText() && rightType.isText()) {
            out += '(' + left + " || " + right + ')';
            int length = leftType.length < 0 || rightType.length < 0 ? -1 : leftType.length + rightType.length;
            return SqlType::text(length);
        }
        if ((leftDate && rightType.isNumeric()) || (rightDate && leftType.isNumeric())) {
            // datetime + n adds days.
            out += "tsql_dateadd('day', " + (leftDate ? right : left) + ", " + (leftDate ? left : right) + ')';
            return SqlType::of(TypeKind::DateTime);
        }
        if ((leftType.isNumeric() || leftType.kind == TypeKind::Null)
            && (rightType.isNumeric() || rightType.kind == TypeKind::Null)) {
            SqlType type = promote(leftType, rightType);
            out += exactResult('(' + left + " + " + right + ')', type);
            return type;
        }
        // Text with a number, or a type known only at run time: decided per value.
        out += "tsql_plus(" + left + ", " + right + ')';
        if (leftType.isText() || rightType.isText()) {
            SqlType other = leftType.isText() ? rightType : leftType;
            return other.isNumeric() ? other : SqlType::of(TypeKind::Unknown);
        }
        return SqlType::of(TypeKind::Unknown);
    case OperatorType::Subtract: {
        if (leftDate && rightType.isNumeric()) {
            out += "tsql_dateadd('day', -(" + right + "), " + left + ')';
            return SqlType::of(TypeKind::DateTime);
        }
        SqlType type = promote(leftType, rightType);
        out += exactResult(
            '(' + numeric(std::move(left), leftType) + " - " + numeric(std::move(right), rightType) + ')', type);
        return type;
    }
    case OperatorType::Multiply: {
        SqlType type = scaled(promote(leftType, rightType), leftType, rightType, op.op);
        out += exactResult(
            '(' + numeric(std::move(left), leftType) + " * " + numeric(std::move(right), rightType) + ')', type);
        return type;
    }
    case OperatorType::Divide: {
        SqlType type = scaled(promote(leftType, rightType), leftType, rightType, op.op);
        std::string quotient
            = "tsql_div(" + numeric(std::move(left), leftType) + ", " + numeric(std::move(right), rightType) + ')';
        out += type.kind == TypeKind::Integer ? quotient : exactResult(std::move(quotient), type);
        return type;
    }
    case OperatorType::Modulo:
        out += '(' + numeric(std::move(left), leftType) + " % " + numeric(std::move(right), rightType) + ')';
        return promote(leftType, rightType);
    case OperatorType::Negate:
        break;
    }
    throw TranslateError("Unsupported operator.", op.pos());
}

std::string Writer::numeric(std::string sql, SqlType type) { return type.isText() ? "tsql_num(" + sql + ')' : sql; }

bool Writer::harmonize(std::string& left, SqlType& leftType, std::string& right, SqlType& rightType)
{
    auto to = [this](std::string& sql, SqlType& type, SqlType target) {
        sql = convert(std::move(sql), type, target, ConversionPurpose::Cast);
        type = target;
    };
    if (leftType.isDateTime() != rightType.isDateTime()) {
        if (leftType.kind != TypeKind::Null && rightType.kind != TypeKind::Null) {
            leftType.isDateTime() ? to(right, rightType, leftType) : to(left, leftType, rightType);
        }
        return false;
    }
    if (leftType.kind == TypeKind::Bit && (rightType.isText() || rightType.kind == TypeKind::Unknown)) {
        to(right, rightType, leftType);
        return false;
    }
    if (rightType.kind == TypeKind::Bit && (leftType.isText() || leftType.kind == TypeKind::Unknown)) {
        to(left, leftType, rightType);
        return false;
    }
    if (leftType.isNumeric() && rightType.isText()) {
        right = numeric(std::move(right), rightType);
        return false;
    }
    if (rightType.isNumeric() && leftType.isText()) {
        left = numeric(std::move(left), leftType);
        return false;
    }
    return leftType.maybeText() && rightType.maybeText();
}

void Writer::writeComparison(
    std::string left, SqlType leftType, std::string_view op, std::string right, SqlType rightType, std::string& out)
{
    bool text = harmonize(left, leftType, right, rightType);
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
    SqlType operandType;
    if (caseExpr.operand) {
        operandType = writeExpr(*caseExpr.operand, scope, operand);
    }
    SqlType resultType = SqlType::of(TypeKind::Null);
    auto result = [&](const Expr& value) {
        SqlType type = writeExpr(value, scope, out);
        if (resultType.kind == TypeKind::Null) {
            resultType = type;
        } else if (type.kind != TypeKind::Null && type.kind != resultType.kind) {
            resultType = resultType.isNumeric() && type.isNumeric() ? promote(resultType, type)
                                                                    : SqlType::of(TypeKind::Unknown);
        }
    };
    out += "CASE";
    for (const CaseExpr::When& when : caseExpr.whens) {
        out += " WHEN ";
        if (caseExpr.operand) {
            // CASE x WHEN v is written as CASE WHEN x = v, so that v compares as in a WHERE clause.
            std::string value;
            SqlType valueType = writeExpr(*when.condition, scope, value);
            writeComparison(operand, operandType, "=", std::move(value), valueType, out);
        } else {
            writeExpr(*when.condition, scope, out);
        }
        out += " THEN ";
        result(*when.result);
    }
    if (caseExpr.otherwise) {
        out += " ELSE ";
        result(*caseExpr.otherwise);
    }
    out += " END";
    return resultType;
}

} // namespace db::embedded::tsql
