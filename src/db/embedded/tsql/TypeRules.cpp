/*
 * Derives the static result types of expressions. arithmeticType first resolves NULL and text
 * operands by recursing with the other operand. It then ranks float, the integers, money and
 * decimal. commonType picks the one type that merged values take, and sumType and averageType give
 * the aggregate types. Decimal results pass through decimalResult, which caps precision at 38 by
 * giving up scale. precisionOf and scaleOf supply the implied digits of int, bigint, bit and
 * money.
 */
#include "db/embedded/tsql/TypeRules.h"

#include <algorithm>

namespace db::embedded::tsql {

namespace {

constexpr int maxPrecision = 38;

// Bit counts as a whole number, so bit with int follows the integer rules.
bool isWhole(const SqlType& type) { return type.kind == TypeKind::Integer || type.kind == TypeKind::Bit; }

// An Integer of length 8 is bigint; any other Integer length is treated as int.
bool isBig(const SqlType& type) { return type.kind == TypeKind::Integer && type.length == 8; }

/** SQL Server's data type precedence, highest first: datetime, date, float, decimal, money, bigint, int, bit, text. */
int precedence(const SqlType& type)
{
    switch (type.kind) {
    case TypeKind::DateTime:
        return 9;
    case TypeKind::Date:
        return 8;
    case TypeKind::Float:
        return 7;
    case TypeKind::Decimal:
        return 6;
    case TypeKind::Money:
        return 5;
    case TypeKind::Integer:
        // bigint ranks just above int, 4 against 3.
        return 3 + (isBig(type) ? 1 : 0);
    case TypeKind::Bit:
        return 2;
    case TypeKind::Text:
        return 1;
    // Kinds not listed rank 0, below text.
    default:
        return 0;
    }
}

/** A decimal result held to 38 digits: the scale gives way so that the whole part keeps its digits, down to six
 *  places for a product or quotient whose whole part needs 32 digits or more. */
SqlType decimalResult(int precision, int scale, bool productOrQuotient)
{
    if (precision > maxPrecision) {
        int whole = precision - scale;
        // For example, decimal(20,5) * decimal(20,5) asks for (41,10); the whole part of 31 digits
        // fits, so the scale drops to 38 - 31 = 7, giving decimal(38,7). With a whole part of 37,
        // the scale is cut to at most 6 instead.
        if (productOrQuotient && whole >= 32) {
            scale = std::min(scale, 6);
        } else {
            scale = std::max(std::min(scale, maxPrecision - whole), 0);
        }
        precision = maxPrecision;
    }
    return SqlType::decimal(precision, scale);
}

SqlType decimalArithmetic(OperatorType op, const SqlType& a, const SqlType& b)
{
    int p1 = precisionOf(a);
    int s1 = scaleOf(a);
    int p2 = precisionOf(b);
    int s2 = scaleOf(b);
    switch (op) {
    case OperatorType::Multiply:
        // Example: decimal(10,2) * decimal(5,1) gives precision 10 + 5 + 1 = 16 and scale 3.
        return decimalResult(p1 + p2 + 1, s1 + s2, true);
    case OperatorType::Divide: {
        // Example: decimal(10,2) / decimal(5,1) gives scale max(6, 2 + 5 + 1) = 8 and precision 10
        // - 2 + 1 + 8 = 17.
        int scale = std::max(6, s1 + p2 + 1);
        return decimalResult(p1 - s1 + s2 + scale, scale, true);
    }
    case OperatorType::Modulo: {
        int scale = std::max(s1, s2);
        // The remainder is no larger than the smaller whole part. Example: decimal(10,2) %
        // decimal(5,3) gives min(8, 2) + 3 = 5 digits with scale 3.
        return decimalResult(std::min(p1 - s1, p2 - s2) + scale, scale, false);
    }
    default: {
        int scale = std::max(s1, s2);
        // Addition and subtraction add one carry digit. Example: decimal(10,2) + decimal(5,3)
        // gives scale 3 and precision 8 + 3 + 1 = 12.
        return decimalResult(std::max(p1 - s1, p2 - s2) + scale + 1, scale, false);
    }
    }
}

} // namespace

int precisionOf(const SqlType& type)
{
    // A precision stated on the type wins over the per-kind defaults.
    if (type.precision > 0) {
        return type.precision;
    }
    switch (type.kind) {
    case TypeKind::Integer:
        return isBig(type) ? 19 : 10;
    case TypeKind::Bit:
        return 1;
    case TypeKind::Money:
        return 19;
    default:
        return 18;
    }
}

int scaleOf(const SqlType& type)
{
    switch (type.kind) {
    case TypeKind::Money:
        return 4;
    case TypeKind::Decimal:
        // A negative scale means none was stated and counts as 0.
        return std::max(type.scale, 0);
    default:
        return 0;
    }
}

SqlType arithmeticType(OperatorType op, const SqlType& a, const SqlType& b, SourcePos pos)
{
    if (a.kind == TypeKind::Null || b.kind == TypeKind::Null) {
        // NULL has no type of its own: the result takes the other operand's (int for two NULLs).
        const SqlType& other = a.kind == TypeKind::Null ? b : a;
        // Example: NULL + money is typed as money + money. NULL + NULL gives int.
        return other.kind == TypeKind::Null ? SqlType::of(TypeKind::Integer) : arithmeticType(op, other, other, pos);
    }
    if (a.isText() != b.isText()) {
        // Text is converted to the other operand's type.
        const SqlType& number = a.isText() ? b : a;
        // Example: '3' + int is typed as int + int, and two text operands skip this branch.
        return arithmeticType(op, number, number, pos);
    }
    // Operands that are not both numeric, such as two texts or a date, get Unknown rather than an
    // error.
    if (!a.isNumeric() || !b.isNumeric()) {
        return SqlType::of(TypeKind::Unknown);
    }
    if (a.kind == TypeKind::Float || b.kind == TypeKind::Float) {
        if (op == OperatorType::Modulo) {
            throw TranslateError(
                "The data types " + typeName(a) + " and " + typeName(b) + " are incompatible in the modulo operator.",
                pos);
        }
        return SqlType::of(TypeKind::Float);
    }
    if (isWhole(a) && isWhole(b)) {
        // Integers keep the wider of the two; bit counts as an integer.
        SqlType wide = precisionOf(a) >= precisionOf(b) ? a : b;
        // With the wider operand chosen by precision, bit + int gives int, and bigint + int keeps
        // length 8. The floor of 10 makes bit + bit an int.
        return {TypeKind::Integer, isBig(wide) ? 8 : -1, -1, std::max(precisionOf(wide), 10)};
    }
    if (a.kind != TypeKind::Decimal && b.kind != TypeKind::Decimal) {
        // Reached with money and money, or money and an integer.
        return {TypeKind::Money, -1, 4, 19}; // money with money or an integer
    }
    return decimalArithmetic(op, a, b);
}

SqlType commonType(const SqlType& a, const SqlType& b)
{
    // Null or Unknown yields to the other operand, so CASE NULL ... ELSE 1 takes the type of 1.
    if (a.kind == TypeKind::Null || b.kind == TypeKind::Unknown) {
        return b;
    }
    if (b.kind == TypeKind::Null || a.kind == TypeKind::Unknown) {
        return a;
    }
    if (a.isText() && b.isText()) {
        // An unbounded text (length -1) wins; otherwise the longer length is kept, e.g. lengths 10
        // and 30 give 30.
        return SqlType::text(a.length < 0 || b.length < 0 ? -1 : std::max(a.length, b.length));
    }
    if (a.kind == TypeKind::Decimal || b.kind == TypeKind::Decimal) {
        // Decimal with float skips this and falls through to precedence, which gives float.
        if ((a.isNumeric() && b.isNumeric()) && a.kind != TypeKind::Float && b.kind != TypeKind::Float) {
            int scale = std::max(scaleOf(a), scaleOf(b));
            // Example: decimal(10,2) with int gives whole part max(8, 10) = 10 and scale 2, so
            // decimal(12,2).
            return decimalResult(
                std::max(precisionOf(a) - scaleOf(a), precisionOf(b) - scaleOf(b)) + scale, scale, false);
        }
    }
    // Bit with an integer takes the integer side.
    if (isWhole(a) && isWhole(b) && a.kind != b.kind) {
        return a.kind == TypeKind::Integer ? a : b;
    }
    if (a.kind == b.kind && a.kind == TypeKind::Integer) {
        // int with bigint keeps the one of more digits.
        return precisionOf(a) >= precisionOf(b) ? a : b;
    }
    return precedence(a) >= precedence(b) ? a : b;
}

SqlType sumType(const SqlType& operand)
{
    switch (operand.kind) {
    case TypeKind::Decimal:
        // Example: SUM of decimal(10,2) is decimal(38,2).
        return SqlType::decimal(maxPrecision, scaleOf(operand));
    case TypeKind::Bit:
        return SqlType::of(TypeKind::Integer);
    case TypeKind::Integer:
        // Only bigint is kept as it is; any other integer size sums as plain int.
        return isBig(operand) ? operand : SqlType::of(TypeKind::Integer);
    case TypeKind::Text:
    case TypeKind::DateTime:
    case TypeKind::Date:
        return SqlType::of(TypeKind::Unknown);
    default:
        return operand;
    }
}

SqlType averageType(const SqlType& operand)
{
    SqlType type = sumType(operand);
    if (type.kind == TypeKind::Decimal) {
        // Example: AVG of decimal(10,2) is decimal(38,6), while decimal(10,8) keeps its 8 places.
        type.scale = std::max(type.scale, 6);
    }
    return type;
}

} // namespace db::embedded::tsql
