#pragma once

#include "core/DateTime.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Helpers shared by the functions_*.cpp files (not part of the translator's interface).
namespace db::embedded::tsql::detail {

/** A number read from text as SQL Server reads it: blanks around, a sign, digits, a decimal point, an exponent. */
struct NumberText {
    bool integral = false;
    int64_t integer = 0;
    double real = 0;
};
std::optional<NumberText> readNumber(std::string_view text);

std::string_view textOf(sqlite3_value* value);
bool isNull(sqlite3_value* value);
bool anyNull(int argc, sqlite3_value** argv);

/** A SQL Server error message for a value that does not convert: "Conversion failed when converting the varchar
 *  value 'x' to data type int." */
void conversionError(sqlite3_context* context, std::string_view text, std::string_view type);

/** The value as a number (text read as SQL Server reads it); reports an error and returns false otherwise. */
bool numberOf(sqlite3_context* context, sqlite3_value* value, std::string_view type, NumberText& number);
void resultNumber(sqlite3_context* context, const NumberText& number);
void resultText(sqlite3_context* context, std::string_view text);

/** Rounds half away from zero, or truncates, to `decimals` places (negative: tens, hundreds ...). */
double roundDecimal(double value, int decimals, bool truncate = false);

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);
void define(sqlite3* handle, const char* name, int argc, Function function, void* data = nullptr);

/** The value as a date-time: SQL Server's date texts ('' is 1900-01-01), or a number of days since 1900-01-01;
 *  reports an error and returns false otherwise. */
bool dateTimeOf(sqlite3_context* context, sqlite3_value* value, core::DateTime& result);

/** SQL Server's default date-time text, CONVERT's style 100: "Aug 14 2024 10:59PM", "Mar  3 2025  7:05AM". */
std::string dateTimeText(const core::DateTime& value);

void registerTextFunctions(sqlite3* handle);
void registerNumberFunctions(sqlite3* handle);
void registerConversionFunctions(sqlite3* handle);
void registerDateFunctions(sqlite3* handle, std::function<core::DateTime()> clock);

} // namespace db::embedded::tsql::detail
