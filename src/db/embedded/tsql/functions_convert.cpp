// CAST/CONVERT and stores into typed columns: to int, float, decimal, bit and varchar as SQL Server converts.
#include "db/embedded/tsql/FunctionSupport.h"
#include "db/embedded/tsql/TextRules.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace db::embedded::tsql::detail {

namespace {

constexpr const char* intOverflow = "Arithmetic overflow error converting expression to data type int.";

bool fitsInt(double value) { return value >= -2147483648.0 && value <= 2147483647.0; }

/** tsql_int(value[, 8]): int, or bigint with the second argument; the fraction is cut, a value out of range is
 *  SQL Server's overflow error. */
void toInt(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    bool big = argc > 1;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        if (!big && !fitsInt(static_cast<double>(sqlite3_value_int64(argv[0])))) {
            sqlite3_result_error(context, intOverflow, -1);
            return;
        }
        sqlite3_result_value(context, argv[0]);
        return;
    case SQLITE_FLOAT: {
        double whole = std::trunc(sqlite3_value_double(argv[0]));
        if (big ? std::fabs(whole) >= 9.2233720368547758e18 : !fitsInt(whole)) {
            sqlite3_result_error(context,
                big ? "Arithmetic overflow error converting expression to data type bigint." : intOverflow, -1);
            return;
        }
        sqlite3_result_int64(context, static_cast<int64_t>(whole));
        return;
    }
    default: {
        // Text must be a whole number: '12.5' does not convert to int.
        auto number = readNumber(textOf(argv[0]));
        if (!number || !number->integral) {
            conversionError(context, textOf(argv[0]), big ? "bigint" : "int");
            return;
        }
        if (!big && !fitsInt(static_cast<double>(number->integer))) {
            std::string message = "The conversion of the varchar value '" + std::string(textOf(argv[0]))
                + "' overflowed an int column.";
            sqlite3_result_error(context, message.c_str(), -1);
            return;
        }
        sqlite3_result_int64(context, number->integer);
    }
    }
}

/** tsql_intcheck(n[, 8]): the result of int (or bigint) arithmetic, refused when it leaves the type's range. SQLite
 *  turns an integer result beyond bigint into a float. */
void intCheck(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    int type = sqlite3_value_type(argv[0]);
    if (argc > 1) {
        if (type == SQLITE_FLOAT && std::fabs(sqlite3_value_double(argv[0])) >= 9.2233720368547758e18) {
            sqlite3_result_error(context, "Arithmetic overflow error converting expression to data type bigint.", -1);
            return;
        }
    } else if (type == SQLITE_INTEGER && !fitsInt(static_cast<double>(sqlite3_value_int64(argv[0])))) {
        sqlite3_result_error(context, intOverflow, -1);
        return;
    }
    sqlite3_result_value(context, argv[0]);
}

void toFloat(sqlite3_context* context, int, sqlite3_value** argv)
{
    NumberText number;
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
    } else if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && !readNumber(textOf(argv[0]))) {
        sqlite3_result_error(context, "Error converting data type varchar to float.", -1);
    } else if (numberOf(context, argv[0], "float", number)) {
        sqlite3_result_double(context, number.real);
    }
}

/** Whether a money or decimal value of this scale (and precision, when given) can be held: SQL Server's range for
 *  the precision, and the range the server keeps exactly: 15 digits, four of them after the point (fewer places
 *  leave more for the whole part). */
bool fitsDecimal(double value, int scale, int precision)
{
    double exactRange = std::pow(10.0, 15 - std::min(scale, 4));
    double range = precision > 0 ? std::min(exactRange, std::pow(10.0, precision - scale)) : exactRange;
    return std::fabs(value) < range;
}

void overflowError(sqlite3_context* context, sqlite3_value** argv, int fromArgument, int argc, std::string_view to)
{
    std::string from = argc > fromArgument ? std::string(textOf(argv[fromArgument])) : "expression";
    std::string message = "Arithmetic overflow error converting " + from + " to data type " + std::string(to) + ".";
    sqlite3_result_error(context, message.c_str(), -1);
}

/** The value rounded to a scale; text is read as a number. False, with the error set, when there is no number. */
bool decimalOf(sqlite3_context* context, sqlite3_value* value, int scale, double& result)
{
    if (sqlite3_value_type(value) == SQLITE_TEXT) {
        auto number = readNumber(textOf(value));
        std::string_view text = textOf(value);
        if (!number || text.find_first_not_of(" \t") == std::string_view::npos) {
            sqlite3_result_error(context, "Error converting data type varchar to numeric.", -1);
            return false;
        }
    }
    NumberText number;
    if (!numberOf(context, value, "numeric", number)) {
        return false;
    }
    result = number.integral ? number.real : roundDecimal(number.real, scale);
    return true;
}

/** A money or decimal result: an integer stays one (exact at any scale), anything else is the rounded double. */
void resultExact(sqlite3_context* context, sqlite3_value* value, double rounded)
{
    if (sqlite3_value_type(value) == SQLITE_INTEGER) {
        sqlite3_result_value(context, value);
    } else {
        sqlite3_result_double(context, rounded);
    }
}

/** tsql_decimal(value, scale[, precision[, from]]): rounded to the scale; beyond the precision or the exact range,
 *  SQL Server's overflow error (from names the converted type in it, "expression" by default). */
void toDecimal(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    int scale = sqlite3_value_int(argv[1]);
    int precision = argc > 2 ? sqlite3_value_int(argv[2]) : -1;
    double rounded = 0;
    if (!decimalOf(context, argv[0], scale, rounded)) {
        return;
    }
    if (!fitsDecimal(rounded, scale, precision)) {
        overflowError(context, argv, 3, argc, "numeric");
        return;
    }
    resultExact(context, argv[0], rounded);
}

/** tsql_money(value[, from]): four places; text may carry a currency sign and thousands separators ('$1,234.50'). */
void toMoney(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    double rounded = 0;
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        std::string text(textOf(argv[0]));
        std::erase(text, ',');
        if (size_t sign = text.find('$'); sign != std::string::npos) {
            text.erase(sign, 1);
        }
        auto number = readNumber(text);
        if (!number || text.find_first_not_of(" \t") == std::string::npos) {
            sqlite3_result_error(
                context, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
            return;
        }
        rounded = number->integral ? number->real : roundDecimal(number->real, 4);
    } else if (!decimalOf(context, argv[0], 4, rounded)) {
        return;
    }
    if (!fitsDecimal(rounded, 4, -1)) {
        overflowError(context, argv, 1, argc, "money");
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && rounded == std::trunc(rounded)) {
        sqlite3_result_int64(context, static_cast<int64_t>(rounded));
        return;
    }
    resultExact(context, argv[0], rounded);
}

/** tsql_trancheck(message): SQL Server's error `message` when no transaction is open (COMMIT without BEGIN TRAN). */
void tranCheck(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_get_autocommit(sqlite3_context_db_handle(context))) {
        sqlite3_result_error(context, std::string(textOf(argv[0])).c_str(), -1);
        return;
    }
    sqlite3_result_int(context, 0);
}

void toBit(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(context, sqlite3_value_double(argv[0]) != 0 ? 1 : 0);
        return;
    default: {
        std::string_view text = textOf(argv[0]);
        if (compareText(text, "true") == 0 || compareText(text, "false") == 0) {
            sqlite3_result_int(context, compareText(text, "true") == 0 ? 1 : 0);
            return;
        }
        auto number = readNumber(text);
        if (!number) {
            conversionError(context, text, "bit");
            return;
        }
        sqlite3_result_int(context, number->real != 0 ? 1 : 0);
    }
    }
}

/** A float as SQL Server shows it by default: at most six significant digits, "1.23457e+006" when large. */
std::string floatText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    std::string text = buffer;
    size_t exponent = text.find('e');
    if (exponent != std::string::npos) {
        std::string digits = text.substr(exponent + 2);
        text = text.substr(0, exponent + 2) + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
    }
    return text;
}

std::string fixedText(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, roundDecimal(value, decimals));
    return buffer;
}

/** tsql_varchar(value, length, format, refuse): the value as text. format: decimals for money/decimal, -1 for
 *  other numbers, -2 for date-times. length 0 is unlimited; a longer text is cut, or refused when refuse is 1
 *  (storing into a column), unless only blanks are cut. */
void toVarchar(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    int length = sqlite3_value_int(argv[1]);
    int format = sqlite3_value_int(argv[2]);
    bool refuse = sqlite3_value_int(argv[3]) != 0;
    std::string text;
    int type = sqlite3_value_type(argv[0]);
    if (format == -2) {
        core::DateTime value;
        if (!dateTimeOf(context, argv[0], value)) {
            return;
        }
        text = dateTimeText(value);
    } else if (type == SQLITE_INTEGER) {
        text = format > 0 ? fixedText(static_cast<double>(sqlite3_value_int64(argv[0])), format)
                          : std::to_string(sqlite3_value_int64(argv[0]));
    } else if (type == SQLITE_FLOAT) {
        text
            = format >= 0 ? fixedText(sqlite3_value_double(argv[0]), format) : floatText(sqlite3_value_double(argv[0]));
    } else {
        text = textOf(argv[0]);
    }
    if (length > 0) {
        size_t offset = 0;
        for (int i = 0; i < length && offset < text.size(); ++i) {
            offset += characterLength(text, offset);
        }
        bool number = format != -2 && (type == SQLITE_INTEGER || type == SQLITE_FLOAT);
        if (offset < text.size() && number) {
            // A number never loses digits: an int too long shows '*', other numbers are an error.
            if (type == SQLITE_INTEGER && format < 0) {
                resultText(context, "*");
            } else {
                std::string message = std::string("Arithmetic overflow error converting ")
                    + (format < 0 ? "float" : "numeric") + " to data type varchar.";
                sqlite3_result_error(context, message.c_str(), -1);
            }
            return;
        }
        if (offset < text.size()) {
            if (refuse && text.find_first_not_of(' ', offset) != std::string::npos) {
                sqlite3_result_error(context, "String or binary data would be truncated.", -1);
                return;
            }
            text.resize(offset);
        }
    }
    resultText(context, text);
}

/** tsql_moneytext(value, style): money as CONVERT writes it: style 0 with two places, 1 with thousands separators
 *  too ("1,234.56"), 2 with four places. */
void moneyText(sqlite3_context* context, int, sqlite3_value** argv)
{
    NumberText number;
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    if (!numberOf(context, argv[0], "money", number)) {
        return;
    }
    int style = sqlite3_value_int(argv[1]);
    std::string text = fixedText(number.real, style == 2 ? 4 : 2);
    if (style == 1) {
        size_t digitsEnd = text.find('.');
        size_t digitsStart = text.front() == '-' ? 1 : 0;
        for (size_t at = digitsEnd; at > digitsStart + 3; at -= 3) {
            text.insert(at - 3, ",");
        }
    }
    resultText(context, text);
}

/** tsql_single(value), an aggregate: the one value of a scalar subquery, Null without rows, SQL Server's error
 *  when there are more. */
struct Single {
    sqlite3_value* value;
    int64_t rows;
};

void singleStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* single = static_cast<Single*>(sqlite3_aggregate_context(context, sizeof(Single)));
    if (!single) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (++single->rows > 1) {
        sqlite3_result_error(context,
            "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, <= , >, >= "
            "or when the subquery is used as an expression.",
            -1);
        return;
    }
    single->value = sqlite3_value_dup(argv[0]);
}

void singleFinal(sqlite3_context* context)
{
    auto* single = static_cast<Single*>(sqlite3_aggregate_context(context, 0));
    if (!single || !single->value) {
        sqlite3_result_null(context);
        return;
    }
    if (single->rows <= 1) {
        sqlite3_result_value(context, single->value);
    }
    sqlite3_value_free(single->value);
}

} // namespace

void registerConversionFunctions(sqlite3* handle)
{
    define(handle, "tsql_int", 1, toInt);
    define(handle, "tsql_int", 2, toInt);
    define(handle, "tsql_intcheck", 1, intCheck);
    define(handle, "tsql_intcheck", 2, intCheck);
    define(handle, "tsql_money", 1, toMoney);
    define(handle, "tsql_money", 2, toMoney);
    define(handle, "tsql_float", 1, toFloat);
    define(handle, "tsql_decimal", 2, toDecimal);
    define(handle, "tsql_decimal", 3, toDecimal);
    define(handle, "tsql_decimal", 4, toDecimal);
    define(handle, "tsql_bit", 1, toBit);
    define(handle, "tsql_moneytext", 2, moneyText);
    define(handle, "tsql_trancheck", 1, tranCheck);
    if (sqlite3_create_function_v2(handle, "tsql_single", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
            singleStep, singleFinal, nullptr)
        != SQLITE_OK) {
        throw std::runtime_error(std::string("registering the SQL function tsql_single: ") + sqlite3_errmsg(handle));
    }
    define(handle, "tsql_varchar", 4, toVarchar);
}

} // namespace db::embedded::tsql::detail
