// Conversions between static types: CAST/CONVERT, storing into typed columns and variables, comparisons.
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
        if (from.isText() && fits) {
            return sql;
        }
        // Storing into a column refuses text that does not fit; CAST and variables cut it.
        int refuse = purpose == ConversionPurpose::Store ? 1 : 0;
        return "tsql_varchar(" + sql + ", " + std::to_string(std::max(to.length, 0)) + ", "
            + std::to_string(textFormat(from)) + ", " + std::to_string(refuse) + ')';
    }
    case TypeKind::Integer:
        if (to.length == 8) {
            return isExact(from) ? sql : "tsql_int(" + sql + ", 8)";
        }
        return isExact(from) && from.length != 8 ? sql : call("tsql_int", sql);
    case TypeKind::Bit:
        return from.kind == TypeKind::Bit ? sql : call("tsql_bit", sql);
    case TypeKind::Float:
        if (from.kind == TypeKind::Float) {
            return sql;
        }
        return from.isNumeric() ? "CAST(" + sql + " AS REAL)" : call("tsql_float", sql);
    case TypeKind::Money:
    case TypeKind::Decimal: {
        int scale = to.kind == TypeKind::Money ? 4 : std::max(to.scale, 0);
        bool exactEnough = isExact(from)
            || ((from.kind == TypeKind::Decimal || from.kind == TypeKind::Money) && from.scale >= 0
                && from.scale <= scale);
        if (exactEnough) {
            return sql;
        }
        if (to.kind == TypeKind::Money) {
            return call("tsql_money", sql);
        }
        return "tsql_decimal(" + sql + ", " + std::to_string(scale) + ')';
    }
    case TypeKind::DateTime:
        return from.isDateTime() ? sql : call("tsql_datetime", sql);
    case TypeKind::Date:
        return from.kind == TypeKind::Date ? sql : call("tsql_date", sql);
    }
    return sql;
}

} // namespace db::embedded::tsql
