/*
 * Converts between calendar fields and counts of days or milliseconds from 1900-01-01, and parses
 * date-time text. The conversions go through a day count from 1970-01-01 and shift it by dayZero.
 * Parsing uses Scanner, which narrows a view of the text. Its date and meridiem readers work on a
 * copy and commit only on success; time consumes as it reads. parseDateTime checks for trailing
 * text and calls isValid only after the scan, so the scanner reads any digits and impossible dates
 * are rejected at the end.
 */
#include "core/DateTime.h"

#include "core/TextScan.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace core {

namespace {

// 24 × 60 × 60 × 1000 milliseconds.
constexpr int64_t msPerDay = 86'400'000;

/** Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's days_from_civil). */
int64_t daysFromCivil(int64_t year, int month, int day)
{
    // The year is counted from March, so a leap day falls at its end. January and February
    // therefore belong to the previous year. Check with 1970-01-01: year 1969, era 4, yearOfEra
    // 369, dayOfYear 306, dayOfEra 135080, and 4 × 146097 + 135080 − 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates toward zero, so negative years subtract 399 to round the era
    // down.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

/** The date of a day count from 1970-01-01 (the inverse of daysFromCivil). */
DateTime civilFromDays(int64_t days)
{
    // This shifts the origin to the March-based epoch that daysFromCivil uses.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    DateTime date;
    date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    // Shifted months 10 and 11 are January and February. They move into the next civil year in the
    // line below.
    date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

// Calling this at namespace scope gives −25567: 70 years of 365 days plus 17 leap days from 1904
// to 1968. dayNumber subtracts it, so 1900-01-01 is day 0.
const int64_t dayZero = daysFromCivil(1900, 1, 1);

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be between 1 and 12, or the index leaves the table.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

/** Reads a date-time text from left to right; a failed read leaves the position unspecified, so callers try
 *  alternatives on a copy. */
class Scanner {
public:
    // The scanner keeps a view, not a copy, so the text must outlive it.
    explicit Scanner(std::string_view text)
        : m_rest(text)
    {
    }

    bool atEnd() const { return m_rest.empty(); }

    /** Consumes `c` when it comes next. */
    bool take(char c)
    {
        if (m_rest.empty() || m_rest.front() != c) {
            return false;
        }
        m_rest.remove_prefix(1);
        return true;
    }

    /** Consumes a word in any letter case when it comes next. */
    bool takeWord(std::string_view upperWord)
    {
        if (m_rest.size() < upperWord.size()) {
            return false;
        }
        for (size_t i = 0; i < upperWord.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(m_rest[i])) != upperWord[i]) {
                return false;
            }
        }
        m_rest.remove_prefix(upperWord.size());
        return true;
    }

    /** Consumes blanks; true when there was at least one. */
    bool skipBlanks()
    {
        const auto before = m_rest.size();
        while (!m_rest.empty() && detail::isBlank(m_rest.front())) {
            m_rest.remove_prefix(1);
        }
        return m_rest.size() != before;
    }

    /** Reads minDigits to maxDigits digits, not followed by another digit. */
    std::optional<int> number(size_t minDigits, size_t maxDigits)
    {
        // A digit run longer than maxDigits fails instead of splitting, so number(4, 4) on
        // "202408" fails. Nothing is consumed unless the read succeeds. Reads are at most eight
        // digits here, which fits an int.
        size_t count = 0;
        int value = 0;
        while (count < m_rest.size() && detail::isDigit(m_rest[count])) {
            value = value * 10 + (m_rest[count] - '0');
            if (++count > maxDigits) {
                return std::nullopt;
            }
        }
        if (count < minDigits) {
            return std::nullopt;
        }
        m_rest.remove_prefix(count);
        return value;
    }

    /** Reads "yyyy-MM-dd" (iso true), "yyyyMMdd" or "M/d/yyyy" into the date fields. */
    bool date(DateTime& value, bool& iso)
    {
        Scanner s = *this;
        auto year = s.number(4, 4);
        std::optional<int> month, day;
        // The shapes are tried in order: ISO, then eight compact digits, then US. Each try starts
        // from a fresh copy. Ranges are not checked here. Only the ISO shape sets iso, and only
        // iso allows a 'T' before the time.
        iso = year && s.take('-') && (month = s.number(1, 2)) && s.take('-') && (day = s.number(1, 2));
        if (!iso) {
            s = *this;
            const auto compact = s.number(8, 8);
            if (compact) {
                // "20240814" gives 2024, 8 and 14.
                year = *compact / 10000;
                month = *compact / 100 % 100;
                day = *compact % 100;
            } else {
                s = *this;
                const bool us = (month = s.number(1, 2)) && s.take('/') && (day = s.number(1, 2)) && s.take('/')
                    && (year = s.number(4, 4));
                if (!us) {
                    return false;
                }
            }
        }
        value.year = *year;
        value.month = *month;
        value.day = *day;
        *this = s;
        return true;
    }

    /** Reads "H:mm[:ss[.fff]]" with an optional AM or PM into the time fields. */
    bool time(DateTime& value)
    {
        const auto hour = number(1, 2);
        // Minutes need exactly two digits, so "22:5" fails.
        const auto minute = hour && take(':') ? number(2, 2) : std::nullopt;
        if (!minute) {
            return false;
        }
        value.hour = *hour;
        value.minute = *minute;
        if (take(':')) {
            const auto second = number(2, 2);
            if (!second) {
                return false;
            }
            value.second = *second;
            // A fraction is read only after seconds. In "22:59.1" the '.' is left behind and the
            // caller fails on the trailing text.
            if (take('.') && !fraction(value)) {
                return false;
            }
        }
        return meridiem(value);
    }

private:
    /** Reads one to three digits of a second as milliseconds (".1" is 100 ms). */
    bool fraction(DateTime& value)
    {
        const auto before = m_rest.size();
        const auto digits = number(1, 3);
        if (!digits) {
            return false;
        }
        // The table is indexed by the number of digits read: ".1" gives 100, ".12" gives 120 and
        // ".123" gives 123. Slot 0 is never used because at least one digit is required.
        static constexpr int scale[] = {0, 100, 10, 1};
        value.millisecond = *digits * scale[before - m_rest.size()];
        return true;
    }

    /** Applies an optional AM or PM: 12 AM is midnight, 12 PM noon, and only hours 1 to 12 take one. */
    bool meridiem(DateTime& value)
    {
        Scanner s = *this;
        // The scan uses a copy so that blanks are not consumed when no AM or PM follows.
        s.skipBlanks();
        const bool am = s.takeWord("AM");
        const bool pm = !am && s.takeWord("PM");
        if (!am && !pm) {
            return true;
        }
        if (value.hour < 1 || value.hour > 12) {
            return false;
        }
        // 12 AM becomes 0, 12 PM stays 12, and 10 PM becomes 22.
        value.hour = value.hour % 12 + (pm ? 12 : 0);
        *this = s;
        return true;
    }

    std::string_view m_rest;
};

} // namespace

int64_t DateTime::dayNumber() const { return daysFromCivil(year, month, day) - dayZero; }

DateTime DateTime::fromDayNumber(int64_t days) { return civilFromDays(days + dayZero); }

int64_t DateTime::serialMs() const
{
    // The 60LL makes the arithmetic 64-bit before the multiplications. 1900-01-02 00:00:01 gives
    // 86,400,000 + 1000 = 86,401,000.
    const int64_t msOfDay = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    return dayNumber() * msPerDay + msOfDay;
}

DateTime DateTime::fromSerialMs(int64_t ms)
{
    int64_t days = ms / msPerDay;
    int64_t msOfDay = ms % msPerDay;
    // Division truncates toward zero, so a negative remainder borrows a day. An input of −1 ms
    // gives day −1 and 86,399,999 ms, which is 1899-12-31 23:59:59.999.
    if (msOfDay < 0) {
        --days;
        msOfDay += msPerDay;
    }
    DateTime value = fromDayNumber(days);
    value.hour = static_cast<int>(msOfDay / 3'600'000);
    value.minute = static_cast<int>(msOfDay / 60'000 % 60);
    value.second = static_cast<int>(msOfDay / 1000 % 60);
    value.millisecond = static_cast<int>(msOfDay % 1000);
    return value;
}

DateTime DateTime::now()
{
    const auto clock = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The milliseconds come from the same clock reading as the seconds. A negative remainder,
    // which a clock before 1970 gives, is moved into 0 to 999.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count() % 1000;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
        static_cast<int>(ms < 0 ? ms + 1000 : ms)};
}

bool DateTime::isValid() const
{
    // The month range is tested before daysInMonth, so the && short-circuit keeps its table index
    // in bounds.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month)
        && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0
        && millisecond <= 999;
}

std::string DateTime::isoText() const
{
    char buffer[64];
    // Every field has a fixed zero-padded width, so for valid values the text sorts in time order.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute, second,
        millisecond);
    return buffer;
}

std::optional<DateTime> parseDateTime(std::string_view text)
{
    Scanner scanner(detail::trimBlanks(text));
    DateTime value;
    bool iso = false;
    // A failed date read commits nothing, so time reads from the start. The date fields keep their
    // defaults of 1900-01-01.
    if (!scanner.date(value, iso)) {
        // A time alone falls on day zero, as on the database server.
        if (!scanner.time(value)) {
            return std::nullopt;
        }
    } else if (!scanner.atEnd()) {
        // Only blanks, or a 'T' after an ISO date, may separate the date from the time, so
        // "20240814T10:00" fails. A date with nothing after it stays at midnight.
        const bool separated = scanner.skipBlanks() || (iso && scanner.take('T'));
        if (!separated || !scanner.time(value)) {
            return std::nullopt;
        }
    }
    // "02/30/2024" scans cleanly and fails here, because February 2024 has 29 days.
    if (!scanner.atEnd() || !value.isValid()) {
        return std::nullopt;
    }
    return value;
}

} // namespace core
