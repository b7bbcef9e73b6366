// Numeric functions with SQL Server's rules: arithmetic on text, division by zero, ROUND, ISNUMERIC.
#include "db/embedded/tsql/FunctionSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace db::embedded::tsql::detail {

namespace {

void num(sqlite3_context* context, int, sqlite3_value** argv)
{
    NumberText number;
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
    } else if (numberOf(context, argv[0], "int", number)) {
        resultNumber(context, number);
    }
}

/** The two operands of a division or modulo; false, with the result set (Null, the conversion error or divide by
 *  zero), when there is nothing to compute. */
bool divisionOperands(sqlite3_context* context, sqlite3_value** argv, NumberText& left, NumberText& right)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return false;
    }
    if (!numberOf(context, argv[0], "int", left) || !numberOf(context, argv[1], "int", right)) {
        return false;
    }
    if (right.real == 0) {
        sqlite3_result_error(context, "Divide by zero error encountered.", -1);
        return false;
    }
    return true;
}

/** tsql_div(a, b[, places]): two integers divide as integers, unless places is given: then the quotient is a
 *  fraction, cut to that many places when places >= 0 (money's quotient). */
void divide(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    NumberText left;
    NumberText right;
    if (!divisionOperands(context, argv, left, right)) {
        return;
    }
    int places = argc > 2 ? sqlite3_value_int(argv[2]) : -2;
    if (places == -2 && left.integral && right.integral) {
        sqlite3_result_int64(context, left.integer / right.integer); // integer division truncates, as in SQL Server
    } else if (places >= 0) {
        sqlite3_result_double(context, roundDecimal(left.real / right.real, places, true));
    } else {
        sqlite3_result_double(context, left.real / right.real);
    }
}

/** The remainder of the decimals two doubles stand for (0.3 % 0.1 is 0, not the binary 0.09999...). */
double decimalRemainder(double left, double right)
{
    for (int places = 0; places <= 15; ++places) {
        if (roundDecimal(left, places) != left || roundDecimal(right, places) != right) {
            continue;
        }
        double unit = std::pow(10.0, places);
        double a = std::round(left * unit);
        double b = std::round(right * unit);
        if (std::fabs(a) >= 9007199254740992.0 || std::fabs(b) >= 9007199254740992.0) {
            break;
        }
        return static_cast<double>(static_cast<int64_t>(a) % static_cast<int64_t>(b)) / unit;
    }
    return std::fmod(left, right);
}

/** tsql_mod(a, b): the remainder with the dividend's sign; a fraction is kept (8.5 % 3 is 2.5). */
void modulo(sqlite3_context* context, int, sqlite3_value** argv)
{
    NumberText left;
    NumberText right;
    if (!divisionOperands(context, argv, left, right)) {
        return;
    }
    if (left.integral && right.integral) {
        sqlite3_result_int64(context, right.integer == -1 ? 0 : left.integer % right.integer);
    } else {
        sqlite3_result_double(context, decimalRemainder(left.real, right.real));
    }
}

/** The first argument as a number; false, with the result set (Null when any argument is Null, else the
 *  conversion error), when there is none. */
bool firstNumber(sqlite3_context* context, int argc, sqlite3_value** argv, NumberText& number)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return false;
    }
    return numberOf(context, argv[0], "float", number);
}

void round(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    NumberText number;
    if (!firstNumber(context, argc, argv, number)) {
        return;
    }
    int decimals = sqlite3_value_int(argv[1]);
    bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    if (number.integral && decimals >= 0) {
        sqlite3_result_int64(context, number.integer);
        return;
    }
    double rounded = roundDecimal(number.real, decimals, truncate);
    if (number.integral) {
        sqlite3_result_int64(context, static_cast<int64_t>(rounded));
    } else {
        sqlite3_result_double(context, rounded);
    }
}

template <double (*Operation)(double)>
void wholeNumber(sqlite3_context* context, int, sqlite3_value** argv)
{
    NumberText number;
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
    } else if (numberOf(context, argv[0], "float", number)) {
        if (!number.integral) {
            number.real = Operation(number.real);
        }
        resultNumber(context, number);
    }
}

double floorOf(double value) { return std::floor(value); }

double ceilingOf(double value) { return std::ceil(value); }

/** SQL Server's ISNUMERIC: true for text that converts to any numeric type, money included, so "$1,000", "1e5",
 *  "-", "." and "$" are numeric while "" and "1.2.3" are not. */
bool isNumericText(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return false;
    }
    size_t i = 0;
    bool currency = false;
    auto takeCurrency = [&] {
        if (i < text.size() && text[i] == '$') {
            currency = true;
            ++i;
        }
    };
    takeCurrency();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    takeCurrency();
    size_t digits = 0;
    bool commas = false;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ',')) {
        commas = commas || text[i] == ',';
        digits += text[i] != ',' ? 1 : 0;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++digits;
            ++i;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // An exponent makes it a float, which takes neither currency symbols nor thousands separators.
        if (currency || commas || digits == 0) {
            return false;
        }
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t exponentDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++exponentDigits;
            ++i;
        }
        return exponentDigits > 0 && i == text.size();
    }
    return i == text.size();
}

void isnumeric(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(context, 1);
        return;
    case SQLITE_TEXT:
        sqlite3_result_int(context, isNumericText(textOf(argv[0])) ? 1 : 0);
        return;
    default:
        sqlite3_result_int(context, 0);
    }
}

/** tsql_str(number, length, decimals): right-aligned in length characters (10 and 0 by default); stars when the
 *  whole part does not fit, fewer decimals when only they do not. */
void str(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    NumberText number;
    if (!firstNumber(context, argc, argv, number)) {
        return;
    }
    int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    int decimals = argc > 2 ? std::clamp(sqlite3_value_int(argv[2]), 0, 16) : 0;
    if (length <= 0 || length > 8000) {
        sqlite3_result_null(context);
        return;
    }
    std::string text;
    for (int places = decimals; places >= 0; --places) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", places, roundDecimal(number.real, places));
        text = buffer;
        if (static_cast<int>(text.size()) <= length) {
            break;
        }
    }
    if (static_cast<int>(text.size()) > length) {
        text = std::string(static_cast<size_t>(length), '*');
    }
    resultText(context, std::string(static_cast<size_t>(length) - text.size(), ' ') + text);
}

} // namespace

void registerNumberFunctions(sqlite3* handle)
{
    define(handle, "tsql_num", 1, num);
    define(handle, "tsql_div", 2, divide);
    define(handle, "tsql_div", 3, divide);
    define(handle, "tsql_mod", 2, modulo);
    define(handle, "tsql_round", 2, round);
    define(handle, "tsql_round", 3, round);
    define(handle, "tsql_floor", 1, wholeNumber<floorOf>);
    define(handle, "tsql_ceiling", 1, wholeNumber<ceilingOf>);
    define(handle, "tsql_isnumeric", 1, isnumeric);
    define(handle, "tsql_str", 1, str);
    define(handle, "tsql_str", 2, str);
    define(handle, "tsql_str", 3, str);
}

} // namespace db::embedded::tsql::detail
