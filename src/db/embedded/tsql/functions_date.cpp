// Date functions: GETDATE, conversions to datetime and date, DATEADD, DATEPART, DATEDIFF on ISO date-time texts.
#include "db/embedded/tsql/FunctionSupport.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace db::embedded::tsql::detail {

namespace {

// Serial date-times count milliseconds, so this converts day counts into them: in DATEADD's day
// and week units, in tsql_days and when dateTimeOf reads a number.
constexpr int64_t msPerDay = 86400000;

// Indexed by month - 1. datename uses the full name, while dateTimeText and style 106 take its
// first three letters, and monthNameDate accepts either form.
constexpr const char* monthNames[] = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};

/** datetime keeps 1/300 of a second: milliseconds end in 0, 3 or 7 (.998 is .997, .999 the next second). */
core::DateTime roundedToTicks(core::DateTime value)
{
    // Maps the last digit of the milliseconds to 0, 3, 7 or 10. For .998 the last digit is 8, so
    // 990 + 7 = 997. For .999 it is 9, so 990 + 10 = 1000, which becomes the next second.
    static constexpr int nearest[10] = {0, 0, 3, 3, 3, 7, 7, 7, 7, 10};
    int last = value.millisecond % 10;
    int rounded = value.millisecond - last + nearest[last];
    // An unchanged value is returned as it is. Otherwise the shift goes through serial
    // milliseconds, so that a carry from 1000 ms into seconds, minutes or days is handled by
    // fromSerialMs.
    return rounded == value.millisecond ? value
                                        : core::DateTime::fromSerialMs(value.serialMs() + rounded - value.millisecond);
}

void resultDateTime(sqlite3_context* context, const core::DateTime& value)
{
    // Every date-time result of these functions passes through here, so each is held to datetime's
    // 1/300-second ticks and returned as ISO text.
    resultText(context, roundedToTicks(value).isoText());
}

int64_t floorDiv(int64_t value, int64_t divisor)
{
    // C++ division truncates toward zero. One is taken off when there is a remainder and the signs
    // differ. floorDiv(-1, 7): the quotient is 0 and the remainder -1, so the result is -1.
    int64_t quotient = value / divisor;
    return quotient - ((value % divisor != 0) && ((value < 0) != (divisor < 0)) ? 1 : 0);
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 1900 is not a leap year, 2000 is.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

core::DateTime addMonths(core::DateTime value, int64_t months)
{
    // The year and month become one month count, so that any number of months can be added at
    // once. floorDiv keeps a negative total right. Example: November 2025 + 3 gives 2025*12 + 10 +
    // 3 = 24313, so the year is 2026, 24313 - 24312 = 1, and the month is 2 (February).
    int64_t total = value.year * 12LL + (value.month - 1) + months;
    value.year = static_cast<int>(floorDiv(total, 12));
    value.month = static_cast<int>(total - value.year * 12LL) + 1;
    value.day = std::min(value.day, daysInMonth(value.year, value.month)); // Jan 31 + 1 month is Feb 28/29
    return value;
}

core::DateTime addMs(const core::DateTime& value, int64_t ms)
{
    // Works in serial milliseconds, so that crossing days, months and years is left to
    // fromSerialMs.
    return core::DateTime::fromSerialMs(value.serialMs() + ms);
}

/** Sunday is 1, as with SQL Server's default first day of the week; 1900-01-01 (day 0) was a Monday. */
int weekday(const core::DateTime& value) { return static_cast<int>(((value.dayNumber() + 1) % 7 + 7) % 7) + 1; }

// Names are compared exactly, in lower case. Any name not matched below falls through to the
// millisecond.
int64_t part(std::string_view name, const core::DateTime& value)
{
    if (name == "year") {
        return value.year;
    }
    if (name == "quarter") {
        return (value.month - 1) / 3 + 1;
    }
    if (name == "month") {
        return value.month;
    }
    // Midnight of January 1 of the value's year, the base of dayofyear and week.
    core::DateTime newYear{value.year, 1, 1};
    if (name == "dayofyear") {
        return value.dayNumber() - newYear.dayNumber() + 1;
    }
    if (name == "day") {
        return value.day;
    }
    // Example: when January 1 is a Wednesday (weekday 4), January 4 gives (3 + 4 - 1) / 7 + 1 = 1,
    // and Sunday January 5 gives (4 + 3) / 7 + 1 = 2.
    if (name == "week") {
        // Week 1 holds January 1; weeks start on Sunday.
        return (value.dayNumber() - newYear.dayNumber() + weekday(newYear) - 1) / 7 + 1;
    }
    if (name == "weekday") {
        return weekday(value);
    }
    if (name == "hour") {
        return value.hour;
    }
    if (name == "minute") {
        return value.minute;
    }
    if (name == "second") {
        return value.second;
    }
    return value.millisecond;
}

/** The number of part boundaries crossed from a to b, as DATEDIFF counts. */
int64_t difference(std::string_view name, const core::DateTime& a, const core::DateTime& b)
{
    // Boundaries are counted, not whole units elapsed: from December 31 to January 1 is one year.
    if (name == "year") {
        return b.year - a.year;
    }
    if (name == "quarter") {
        // From 2024-12-31 to 2025-01-01 is 4 + 0 - 3 = 1 quarter.
        return (b.year - a.year) * 4LL + (b.month - 1) / 3 - (a.month - 1) / 3;
    }
    if (name == "month") {
        return (b.year - a.year) * 12LL + b.month - a.month;
    }
    // Day 5 (Saturday 1900-01-06) maps to floorDiv(6, 7) = 0 and day 6 (Sunday) to 1, so Saturday
    // to Sunday counts as one week.
    if (name == "week") {
        // Weeks end on Saturday: shift so that Sunday starts a week.
        return floorDiv(b.dayNumber() + 1, 7) - floorDiv(a.dayNumber() + 1, 7);
    }
    // dayofyear and weekday count days, as day does.
    if (name == "day" || name == "dayofyear" || name == "weekday") {
        return b.dayNumber() - a.dayNumber();
    }
    // Each end is floored to the unit before subtracting. From 10:59:59.999 to 11:00:00.000 is
    // therefore 1 hour. Any other name counts milliseconds.
    int64_t unit = name == "hour" ? 3600000 : name == "minute" ? 60000 : name == "second" ? 1000 : 1;
    return floorDiv(b.serialMs(), unit) - floorDiv(a.serialMs(), unit);
}

void getdate(sqlite3_context* context, int, sqlite3_value**)
{
    // The user data is the std::function that registerDateFunctions hands to SQLite. destroyClock
    // frees it.
    auto* clock = static_cast<std::function<core::DateTime()>*>(sqlite3_user_data(context));
    resultDateTime(context, (*clock)());
}

// Null stays Null. When conversion fails, dateTimeOf has already set the error, so nothing more is
// written.
void toDateTime(sqlite3_context* context, int, sqlite3_value** argv)
{
    core::DateTime value;
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
    } else if (dateTimeOf(context, argv[0], value)) {
        resultDateTime(context, value);
    }
}

void toDate(sqlite3_context* context, int, sqlite3_value** argv)
{
    core::DateTime value;
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
    } else if (dateTimeOf(context, argv[0], value)) {
        // Only the year, month and day of the converted value are kept, which drops the time of
        // day.
        resultDateTime(context, core::DateTime{value.year, value.month, value.day});
    }
}

void dateadd(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    core::DateTime value;
    // Any Null argument makes the result Null, before the date-time is read.
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    if (!dateTimeOf(context, argv[2], value)) {
        return;
    }
    std::string_view name = textOf(argv[0]);
    NumberText amount;
    if (!numberOf(context, argv[1], "int", amount)) {
        return;
    }
    // A fractional amount is cut toward zero: 1.9 days adds one day.
    int64_t n = amount.integral ? amount.integer : static_cast<int64_t>(std::trunc(amount.real));
    if (name == "year") {
        // Years and quarters go through addMonths, so the month-end clamp applies: 2024-02-29 plus
        // one year is 2025-02-28.
        value = addMonths(value, n * 12);
    } else if (name == "quarter") {
        value = addMonths(value, n * 3);
    } else if (name == "month") {
        value = addMonths(value, n);
    } else if (name == "week") {
        // Weeks and days add fixed milliseconds, so the time of day is kept.
        value = addMs(value, n * 7 * msPerDay);
    } else if (name == "day" || name == "dayofyear" || name == "weekday") {
        value = addMs(value, n * msPerDay);
    } else {
        int64_t unit = name == "hour" ? 3600000 : name == "minute" ? 60000 : name == "second" ? 1000 : 1;
        value = addMs(value, n * unit);
    }
    // Checked after the addition: a result outside the years 1753 to 9999 is SQL Server's overflow
    // error.
    if (value.year < 1753 || value.year > 9999) {
        sqlite3_result_error(context, "Adding a value to a 'datetime' column caused an overflow.", -1);
        return;
    }
    resultDateTime(context, value);
}

void datepart(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    core::DateTime value;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
    } else if (dateTimeOf(context, argv[1], value)) {
        sqlite3_result_int64(context, part(textOf(argv[0]), value));
    }
}

void datediff(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    core::DateTime from;
    core::DateTime to;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
    } else if (dateTimeOf(context, argv[1], from) && dateTimeOf(context, argv[2], to)) {
        sqlite3_result_int64(context, difference(textOf(argv[0]), from, to));
    }
}

// Indexed by weekday - 1, Sunday first, matching weekday().
constexpr const char* dayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

/** tsql_datename(part, value): the month and weekday by name, every other part as its number. */
void datename(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    core::DateTime value;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    if (!dateTimeOf(context, argv[1], value)) {
        return;
    }
    std::string_view name = textOf(argv[0]);
    // For weekday, part returns 1 to 7, which indexes dayNames. month takes its name straight from
    // value.month.
    int64_t number = part(name, value);
    if (name == "month") {
        resultText(context, monthNames[value.month - 1]);
    } else if (name == "weekday") {
        resultText(context, dayNames[number - 1]);
    } else {
        resultText(context, std::to_string(number));
    }
}

/** tsql_datetext(value, style): a date-time as CONVERT writes it with style 0 or 100, 101, 102, 103, 105, 106, 108,
 *  110, 111, 112, 120 or 121. */
void datetext(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    core::DateTime v;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    if (!dateTimeOf(context, argv[0], v)) {
        return;
    }
    // Rounded first, so the text agrees with the stored value: .999 shows as the next second.
    v = roundedToTicks(v);
    char buffer[32];
    // Styles not listed, 0 and 100 among them, fall to the default form.
    switch (sqlite3_value_int(argv[1])) {
    case 101:
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", v.month, v.day, v.year);
        break;
    case 102:
        std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", v.year, v.month, v.day);
        break;
    case 103:
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", v.day, v.month, v.year);
        break;
    case 105:
        std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", v.day, v.month, v.year);
        break;
    case 106:
        // %.3s writes the three-letter month: "03 Mar 2025".
        std::snprintf(buffer, sizeof buffer, "%02d %.3s %04d", v.day, monthNames[v.month - 1], v.year);
        break;
    case 108:
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", v.hour, v.minute, v.second);
        break;
    case 110:
        std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", v.month, v.day, v.year);
        break;
    case 111:
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", v.year, v.month, v.day);
        break;
    case 112:
        std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", v.year, v.month, v.day);
        break;
    case 120:
        std::snprintf(
            buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day, v.hour, v.minute, v.second);
        break;
    case 121:
        resultText(context, v.isoText());
        return;
    default: // 0, 100
        resultText(context, dateTimeText(v));
        return;
    }
    resultText(context, buffer);
}

/** tsql_datetime(value, style): text in a CONVERT style; 103 is day first, the other styles read as without one. */
void toDateTimeStyled(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // Only style 103 applied to text is read day first. Every other call goes to toDateTime, which
    // reads the first argument alone.
    if (sqlite3_value_int(argv[1]) != 103 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        toDateTime(context, argc, argv);
        return;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    int used = 0;
    std::string text(textOf(argv[0]));
    // %n records how many characters the date took, so that any time after it is carried over:
    // "25/12/2024 10:30" becomes "12/25/2024 10:30".
    if (std::sscanf(text.c_str(), "%d/%d/%d%n", &day, &month, &year, &used) == 3) {
        std::string reordered = std::to_string(month) + '/' + std::to_string(day) + '/' + std::to_string(year)
            + text.substr(static_cast<size_t>(used));
        if (auto parsed = core::parseDateTime(reordered)) {
            resultDateTime(context, *parsed);
            return;
        }
    }
    // Reached when the text does not start with three slash-separated numbers, or when the
    // reordered text does not parse.
    sqlite3_result_error(context, "Conversion failed when converting date and/or time from character string.", -1);
}

/** tsql_days(value): a date-time as a number of days since 1900-01-01, the time of day its fraction (CAST to float). */
void days(sqlite3_context* context, int, sqlite3_value** argv)
{
    core::DateTime value;
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
    } else if (dateTimeOf(context, argv[0], value)) {
        // Days since 1900-01-01: noon on 1900-01-02 is 1.5.
        sqlite3_result_double(context, static_cast<double>(value.serialMs()) / msPerDay);
    }
}

/** A date in one of SQL Server's month-name forms, as M/D/YYYY followed by its time: "Mar 3 2025 7:05AM",
 *  "March 3, 2025", "3 Mar 2025 10:00". Empty when the text is not one. */
std::string monthNameDate(std::string_view text)
{
    // Words are split on spaces, commas and tabs. The appended space flushes the last word.
    std::vector<std::string> words;
    std::string word;
    for (char c : std::string(text) + ' ') {
        bool separator = c == ' ' || c == ',' || c == '\t';
        if (!separator) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    // Accepts a three-letter abbreviation or the full name, in any case. "Sept" is refused, being
    // neither three letters nor full length.
    auto month = [](const std::string& name) {
        for (int m = 0; m < 12; ++m) {
            std::string_view full = monthNames[m];
            bool matches = name.size() >= 3 && name.size() <= full.size();
            for (size_t i = 0; matches && i < name.size(); ++i) {
                matches = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(full[i]);
            }
            if (matches && (name.size() == 3 || name.size() == full.size())) {
                return m + 1;
            }
        }
        return 0;
    };
    auto number = [](const std::string& digits) {
        // Accepts one to four decimal digits, otherwise -1. The length limit also keeps stoi
        // within range.
        bool all = !digits.empty() && digits.size() <= 4 && digits.find_first_not_of("0123456789") == std::string::npos;
        return all ? std::stoi(digits) : -1;
    };
    if (words.size() < 3) {
        return {};
    }
    // When the first word is a month, the day is the second word ("Mar 3 2025"). Otherwise the day
    // is the first word and the month the second ("3 Mar 2025"). The year is always the third
    // word.
    int m = month(words[0]);
    int day = number(words[m ? 1 : 0]);
    m = m ? m : month(words[1]);
    int year = number(words[2]);
    // A year below 1000 refuses two-digit years such as "Mar 3 25".
    if (m == 0 || day < 1 || year < 1000) {
        return {};
    }
    std::string result = std::to_string(m) + '/' + std::to_string(day) + '/' + std::to_string(year);
    for (size_t i = 3; i < words.size(); ++i) {
        std::string time = words[i];
        size_t meridiem = time.find_first_of("AaPp");
        // A word starting with A or P is left alone. Only a suffix such as "05PM" is split.
        if (meridiem != std::string::npos && meridiem > 0) {
            time.insert(meridiem, " "); // "7:05AM" is read as "7:05 AM"
        }
        result += ' ' + time;
    }
    return result;
}

void destroyClock(void* clock) { delete static_cast<std::function<core::DateTime()>*>(clock); }

} // namespace

std::string dateTimeText(const core::DateTime& value)
{
    // 12-hour clock: hour 0 shows as 12 and hour 13 as 1.
    int hour = value.hour % 12 == 0 ? 12 : value.hour % 12;
    char buffer[32];
    // %2d pads the day and hour with a space: "Mar  3 2025  7:05AM".
    std::snprintf(buffer, sizeof buffer, "%.3s %2d %04d %2d:%02d%s", monthNames[value.month - 1], value.day, value.year,
        hour, value.minute, value.hour < 12 ? "AM" : "PM");
    return buffer;
}

bool dateTimeOf(sqlite3_context* context, sqlite3_value* value, core::DateTime& result)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // A number is days since 1900-01-01, the fraction a time of day.
        result = core::DateTime::fromSerialMs(std::llround(sqlite3_value_double(value) * msPerDay));
        return true;
    case SQLITE_TEXT: {
        std::string_view text = textOf(value);
        // Blank text is the default DateTime, 1900-01-01.
        if (text.find_first_not_of(" \t") == std::string_view::npos) {
            result = core::DateTime{}; // '' is 1900-01-01
            return true;
        }
        if (auto parsed = core::parseDateTime(text)) {
            result = *parsed;
            return true;
        }
        // Text that does not parse directly is tried again in the month-name forms.
        if (auto parsed = core::parseDateTime(monthNameDate(text))) {
            result = *parsed;
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Blobs and unreadable text end here. The error is set on the context, and callers return
    // without setting a result.
    sqlite3_result_error(context, "Conversion failed when converting date and/or time from character string.", -1);
    return false;
}

void registerDateFunctions(sqlite3* handle, std::function<core::DateTime()> clock)
{
    // SQLite owns the clock from here on and frees it through destroyClock.
    auto owned = std::make_unique<std::function<core::DateTime()>>(std::move(clock));
    // Not deterministic: the time moves on between statements.
    int rc = sqlite3_create_function_v2(
        handle, "tsql_getdate", 0, SQLITE_UTF8, owned.get(), getdate, nullptr, nullptr, destroyClock);
    owned.release(); // SQLite calls destroyClock, also when the registration fails
    if (rc != SQLITE_OK) {
        throw std::runtime_error(std::string("registering tsql_getdate: ") + sqlite3_errmsg(handle));
    }
    // Two arities: plain conversion, and conversion with a CONVERT style.
    define(handle, "tsql_datetime", 1, toDateTime);
    define(handle, "tsql_datetime", 2, toDateTimeStyled);
    define(handle, "tsql_datename", 2, datename);
    define(handle, "tsql_datetext", 2, datetext);
    define(handle, "tsql_date", 1, toDate);
    define(handle, "tsql_days", 1, days);
    define(handle, "tsql_dateadd", 3, dateadd);
    define(handle, "tsql_datepart", 2, datepart);
    define(handle, "tsql_datediff", 3, datediff);
}

} // namespace db::embedded::tsql::detail
