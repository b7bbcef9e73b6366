/*
 * Helpers for the SQLite scalar functions: reading text as a number the way SQL Server does,
 * inspecting argument values, reporting errors into the function context, setting results, decimal
 * rounding and registering functions. numberOf combines readNumber and conversionError, so a
 * caller that gets false finds the error result already set. resultNumber then returns an int64 or
 * a double according to NumberText::integral.
 */
#include "db/embedded/tsql/FunctionSupport.h"

#include "core/Convert.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace db::embedded::tsql::detail {

// The whole trimmed text must match sign, digits, an optional fraction and an optional exponent,
// so trailing characters reject it. For example, ' -12 ' gives integer -12, '1.5e3' gives real
// 1500, and '1e' and 'abc' give nothing.
std::optional<NumberText> readNumber(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    NumberText number;
    if (text.empty()) {
        number.integral = true; // SQL Server reads '' as 0
        return number;
    }
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    bool integral = true;
    if (i < text.size() && text[i] == '.') {
        integral = false;
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    // Counts integer and fraction digits together, so '.5' passes but '-' or '.' alone fails.
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        integral = false;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t exponentDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    std::string copy(text);
    // from_chars refuses a leading '+', so it is skipped here. strtod reads the whole
    // null-terminated copy.
    std::string_view digitsText = copy.front() == '+' ? std::string_view(copy).substr(1) : std::string_view(copy);
    if (integral) {
        auto [end, error] = std::from_chars(digitsText.data(), digitsText.data() + digitsText.size(), number.integer);
        // An integer beyond int64, such as '99999999999999999999', makes from_chars fail, and the
        // text stays a real of about 1e20.
        number.integral = error == std::errc();
    }
    number.real = std::strtod(copy.c_str(), nullptr);
    // Rejects a non-integral value that overflows double, such as '1e999'.
    if (!number.integral && std::isfinite(number.real) == false) {
        return std::nullopt;
    }
    return number;
}

std::string_view textOf(sqlite3_value* value)
{
    const unsigned char* text = sqlite3_value_text(value);
    if (!text) {
        return {};
    }
    // The byte count is taken after sqlite3_value_text, so it measures the UTF-8 text just
    // produced.
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(value))};
}

bool isNull(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_NULL; }

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) {
            return true;
        }
    }
    return false;
}

void conversionError(sqlite3_context* context, std::string_view text, std::string_view type)
{
    std::string message = "Conversion failed when converting the varchar value '" + std::string(text)
        + "' to data type " + std::string(type) + ".";
    sqlite3_result_error(context, message.c_str(), -1);
}

bool numberOf(sqlite3_context* context, sqlite3_value* value, std::string_view type, NumberText& number)
{
    // Only text is parsed. Any other storage class takes the default branch and sets an error.
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        number.integral = true;
        number.integer = sqlite3_value_int64(value);
        number.real = static_cast<double>(number.integer);
        return true;
    case SQLITE_FLOAT:
        number.integral = false;
        number.real = sqlite3_value_double(value);
        return true;
    case SQLITE_TEXT:
        if (auto read = readNumber(textOf(value))) {
            number = *read;
            return true;
        }
        conversionError(context, textOf(value), type);
        return false;
    default:
        sqlite3_result_error(context, "A binary value cannot be used as a number.", -1);
        return false;
    }
}

void resultNumber(sqlite3_context* context, const NumberText& number)
{
    if (number.integral) {
        sqlite3_result_int64(context, number.integer);
    } else {
        sqlite3_result_double(context, number.real);
    }
}

void resultText(sqlite3_context* context, std::string_view text)
{
    // A null pointer would make the result NULL: empty text stays empty text.
    sqlite3_result_text(context, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

double roundDecimal(double value, int decimals, bool truncate)
{
    // With negative places, 1234 at -2 divides to 12.34, rounds to 12 and multiplies back to 1200.
    if (decimals < 0) {
        double unit = std::pow(10.0, -decimals);
        return roundDecimal(value / unit, 0, truncate) * unit;
    }
    // Rounds the decimal the value stands for (its shortest digits), not the binary fraction: 2.675 rounds up and
    // 123456 stays 123456 at any number of places.
    double rounded = core::roundHalfAway(value, decimals);
    // When rounding moved away from zero, this steps back one unit: 2.78 at one place rounds to
    // 2.8, then 2.8 - 0.1 gives 2.7.
    if (truncate && std::fabs(rounded) > std::fabs(value)) {
        double step = std::pow(10.0, -decimals);
        rounded = core::roundHalfAway(rounded - std::copysign(step, value), decimals);
    }
    return rounded;
}

void define(sqlite3* handle, const char* name, int argc, Function function, void* data)
{
    // SQLITE_DETERMINISTIC lets SQLite assume that equal arguments give equal results.
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // A registration that SQLite refuses throws with the function's name and SQLite's message.
    if (sqlite3_create_function_v2(handle, name, argc, flags, data, function, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("registering the SQL function ") + name + ": " + sqlite3_errmsg(handle));
    }
}

} // namespace db::embedded::tsql::detail
