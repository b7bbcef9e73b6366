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

/** tsql_intcheck(n): the result of int arithmetic, refused when it leaves int's range. */
void intCheck(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && !fitsInt(static_cast<double>(sqlite3_value_int64(argv[0])))) {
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

/** The value rounded to a scale; text is read as a number. */
void resultDecimal(sqlite3_context* context, sqlite3_value* value, int scale)
{
    int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (type == SQLITE_INTEGER) {
        sqlite3_result_value(context, value); // whole numbers are exact at any scale
        return;
    }
    if (type == SQLITE_TEXT) {
        auto number = readNumber(textOf(value));
        std::string_view text = textOf(value);
        if (!number || text.find_first_not_of(" \t") == std::string_view::npos) {
            sqlite3_result_error(context, "Error converting data type varchar to numeric.", -1);
            return;
        }
    }
    NumberText number;
    if (numberOf(context, value, "numeric", number)) {
        sqlite3_result_double(context, roundDecimal(number.real, scale));
    }
}

/** tsql_decimal(value, scale) */
void toDecimal(sqlite3_context* context, int, sqlite3_value** argv)
{
    resultDecimal(context, argv[0], sqlite3_value_int(argv[1]));
}

/** tsql_money(value): four decimals; text may carry a currency sign and thousands separators ('$1,234.50'). */
void toMoney(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        resultDecimal(context, argv[0], 4);
        return;
    }
    std::string text(textOf(argv[0]));
    std::erase(text, ',');
    if (size_t sign = text.find('$'); sign != std::string::npos) {
        text.erase(sign, 1);
    }
    auto number = readNumber(text);
    if (!number || text.find_first_not_of(" \t") == std::string::npos) {
        sqlite3_result_error(context, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
    } else if (number->integral) {
        sqlite3_result_int64(context, number->integer);
    } else {
        sqlite3_result_double(context, roundDecimal(number->real, 4));
    }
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

/** SQL Server's default date-time text: "Aug 14 2024 10:59PM". */
std::string dateTimeText(const core::DateTime& value)
{
    static constexpr std::array<const char*, 12> months
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int hour = value.hour % 12 == 0 ? 12 : value.hour % 12;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s %2d %04d %2d:%02d%s", months[value.month - 1], value.day, value.year, hour,
        value.minute, value.hour < 12 ? "AM" : "PM");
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
    define(handle, "tsql_money", 1, toMoney);
    define(handle, "tsql_float", 1, toFloat);
    define(handle, "tsql_decimal", 2, toDecimal);
    define(handle, "tsql_bit", 1, toBit);
    if (sqlite3_create_function_v2(handle, "tsql_single", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
            singleStep, singleFinal, nullptr)
        != SQLITE_OK) {
        throw std::runtime_error(std::string("registering the SQL function tsql_single: ") + sqlite3_errmsg(handle));
    }
    define(handle, "tsql_varchar", 4, toVarchar);
}

} // namespace db::embedded::tsql::detail
