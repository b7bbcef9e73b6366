// CAST/CONVERT and stores into typed columns: to int, float, decimal, bit and varchar as SQL Server converts.
#include "db/embedded/tsql/FunctionSupport.h"
#include "db/embedded/tsql/TextRules.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace db::embedded::tsql::detail {

namespace {

void toInt(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_value(context, argv[0]);
        return;
    case SQLITE_FLOAT:
        sqlite3_result_int64(context, static_cast<int64_t>(std::trunc(sqlite3_value_double(argv[0]))));
        return;
    default: {
        // Text must be a whole number: '12.5' does not convert to int.
        auto number = readNumber(textOf(argv[0]));
        if (!number || !number->integral) {
            conversionError(context, textOf(argv[0]), "int");
            return;
        }
        sqlite3_result_int64(context, number->integer);
    }
    }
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

void toDecimal(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        auto number = readNumber(textOf(argv[0]));
        std::string_view text = textOf(argv[0]);
        if (!number || text.find_first_not_of(" \t") == std::string_view::npos) {
            sqlite3_result_error(context, "Error converting data type varchar to numeric.", -1);
            return;
        }
    }
    NumberText number;
    if (numberOf(context, argv[0], "numeric", number)) {
        sqlite3_result_double(context, roundHalfAway(number.real, sqlite3_value_int(argv[1])));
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
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, roundHalfAway(value, decimals));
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

} // namespace

void registerConversionFunctions(sqlite3* handle)
{
    define(handle, "tsql_int", 1, toInt);
    define(handle, "tsql_float", 1, toFloat);
    define(handle, "tsql_decimal", 2, toDecimal);
    define(handle, "tsql_bit", 1, toBit);
    define(handle, "tsql_varchar", 4, toVarchar);
}

} // namespace db::embedded::tsql::detail
