#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

/** A calendar date and time of day without time zone, as SQL Server's datetime holds it (millisecond precision). */
struct DateTime {
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    auto operator<=>(const DateTime&) const = default;

    /** Days since 1900-01-01 (SQL Server's day zero); negative before it. */
    int64_t dayNumber() const;
    /** The date of a day number, at midnight. */
    static DateTime fromDayNumber(int64_t days);
    /** Milliseconds since 1900-01-01 00:00:00. */
    int64_t serialMs() const;
    static DateTime fromSerialMs(int64_t ms);

    /** The current local date and time. */
    static DateTime now();
    /** True when the fields name a real calendar date and time in the years 1 to 9999. */
    bool isValid() const;

    /** "yyyy-MM-dd HH:mm:ss.zzz", the ISO text the embedded server stores and sorts. */
    std::string isoText() const;
};

/** Reads the date-time texts SQL Server accepts: ISO ("2024-08-14 22:59:00[.123]", "2024-08-14T22:59:00",
 *  "20240814"), US ("08/14/2024 10:59:00 PM", "8/14/2024 22:59", "08/14/2024"). Nothing on failure. Blanks around
 *  are allowed; a time alone ("12:00:00 AM") falls on 1900-01-01; an impossible date ("02/30/2024") fails. */
std::optional<DateTime> parseDateTime(std::string_view text);

} // namespace core
