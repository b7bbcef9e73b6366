// Conversions between static types: CAST/CONVERT, storing into typed columns and variables, comparisons.
#include "db/embedded/tsql/TypeRules.h"
#include "db/embedded/tsql/Writer.h"

namespace db::embedded::tsql {

namespace {

/** The text format a value of this type converts with (see tsql_varchar): fixed decimals, -1 as a number, -2 as
 *  a date-time. */
int textFormat(const SqlType& from)
{
    switch (from.kind) {
    case TypeKind::Money:
        return 2;
    case TypeKind::Decimal:
        return std::max(from.scale, 0);
    case TypeKind::DateTime:
    case TypeKind::Date:
        return -2;
    default:
        return -1;
    }
}

bool isExact(const SqlType& type) { return type.kind == TypeKind::Integer || type.kind == TypeKind::Bit; }

/** Whether every value of `from` is a value of the money or decimal type `to` as it stands: no places to round, no
 *  whole digits beyond the target's precision or the exact range (tsql_decimal). */
bool fitsExactly(const SqlType& from, const SqlType& to)
{
    bool exactNumber = isExact(from) || from.kind == TypeKind::Decimal || from.kind == TypeKind::Money;
    if (!exactNumber || scaleOf(from) > scaleOf(to)) {
        return false;
    }
    int wholeDigits = std::min(precisionOf(to) - scaleOf(to), 15 - std::min(scaleOf(to), 4));
    return precisionOf(from) - scaleOf(from) <= wholeDigits;
}

/** How an overflow error names the converted type. */
std::string sourceName(const SqlType& from) { return from.kind == TypeKind::Unknown ? "expression" : typeName(from); }

std::string call(std::string_view function, const std::string& sql) { return std::string(function) + '(' + sql + ')'; }

} // namespace

std::string Writer::convert(std::string sql, SqlType from, SqlType to, ConversionPurpose purpose)
{
    if (from.kind == TypeKind::Null) {
        return sql;
    }
    switch (to.kind) {
    case TypeKind::Unknown:
    case TypeKind::Null:
        return sql;
    case TypeKind::Text: {
        bool fits = to.length < 0 || (from.length >= 0 && from.length <= to.length);
        std::string text = sql;
        if (!from.isText() || !fits) {
            // Storing into a column refuses text that does not fit; CAST and variables cut it.
            int refuse = purpose == ConversionPurpose::Store ? 1 : 0;
            text = "tsql_varchar(" + sql + ", " + std::to_string(std::max(to.length, 0)) + ", "
                + std::to_string(textFormat(from)) + ", " + std::to_string(refuse) + ')';
        }
        if (to.fixedLength && purpose != ConversionPurpose::Store && !(from.fixedLength && from.length == to.length)) {
            return "tsql_padded(" + text + ", " + std::to_string(to.length) + ')';
        }
        return text;
    }
    case TypeKind::Integer: {
        // Money rounds to a whole number; decimal and float drop the fraction.
        std::string whole = from.kind == TypeKind::Money ? "round(" + sql + ')' : sql;
        if (to.length == 8) {
            return isExact(from) ? sql : "tsql_int(" + whole + ", 8)";
        }
        return isExact(from) && from.length != 8 ? sql : call("tsql_int", whole);
    }
    case TypeKind::Bit:
        return from.kind == TypeKind::Bit ? sql : call("tsql_bit", sql);
    case TypeKind::Float:
        if (from.kind == TypeKind::Float) {
            return sql;
        }
        if (from.isDateTime()) {
            return call("tsql_days", sql); // days since 1900-01-01, the time of day as their fraction
        }
        return from.isNumeric() ? "CAST(" + sql + " AS REAL)" : call("tsql_float", sql);
    case TypeKind::Money:
        return fitsExactly(from, to) ? sql : "tsql_money(" + sql + ", '" + sourceName(from) + "')";
    case TypeKind::Decimal:
        if (fitsExactly(from, to)) {
            return sql;
        }
        return "tsql_decimal(" + sql + ", " + std::to_string(scaleOf(to)) + ", " + std::to_string(precisionOf(to))
            + ", '" + sourceName(from) + "')";
    case TypeKind::DateTime:
        return from.isDateTime() ? sql : call("tsql_datetime", sql);
    case TypeKind::Date:
        return from.kind == TypeKind::Date ? sql : call("tsql_date", sql);
    }
    return sql;
}

} // namespace db::embedded::tsql
