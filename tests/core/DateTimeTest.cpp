/*
 * Tests core::DateTime and its text helpers. Day numbers and millisecond serials count from day
 * zero at the start of 1900 and go negative before it. The tests also cover field validation, the
 * current time, padded ISO text, parsing of the server's forms, pattern formatting and regional
 * text. Conversions are checked in both directions, so dayNumber and fromDayNumber stay inverse
 * and regional text parses back to the same value.
 */
#include "core/DateTime.h"

#include "core/Convert.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using core::DateTime;

// Time fields left out default to zero, so a call with three arguments gives midnight.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return {year, month, day, hour, minute, second, ms};
}

TEST(DateTimeTest, dayNumberCountsFromTheFirstOfJanuary1900)
{
    struct Case {
        DateTime date;
        int64_t days;
    };
    // Day 59 is 31 days of January plus 28 of February, so 1900 has no leap day in this count.
    // Dates before day zero give negative numbers, down to the first year of the calendar.
    const Case cases[] = {
        {at(1900, 1, 1), 0},
        {at(1900, 1, 2), 1},
        {at(1899, 12, 31), -1},
        {at(1900, 3, 1), 59},
        {at(1970, 1, 1), 25567},
        {at(2000, 3, 1), 36584},
        {at(2024, 8, 14), 45516},
        {at(1753, 1, 1), -53690},
        {at(9999, 12, 31), 2958463},
        {at(1, 1, 1), -693595},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.isoText());
        EXPECT_EQ(c.days, c.date.dayNumber());
        EXPECT_EQ(c.date, DateTime::fromDayNumber(c.days));
    }
}

TEST(DateTimeTest, fromDayNumberRoundTripsEveryDayOfFourCenturies)
{
    // 146097 days is one full 400-year Gregorian cycle, so every leap rule is met. Starting from
    // day -1 and requiring strict increase also checks operator< at each step.
    DateTime previous = DateTime::fromDayNumber(-1);
    for (int64_t days = 0; days < 146097; ++days) {
        const DateTime date = DateTime::fromDayNumber(days);
        ASSERT_TRUE(date.isValid()) << days;
        ASSERT_EQ(days, date.dayNumber());
        ASSERT_LT(previous, date);
        previous = date;
    }
}

TEST(DateTimeTest, serialMsRoundTripsAroundDayZero)
{
    struct Case {
        DateTime value;
        int64_t ms;
    };
    // The serial is the day number times 86,400,000 plus the milliseconds into the day. The last
    // case adds 3,723,004, which is 3,600,000 + 120,000 + 3,000 + 4. Minus one millisecond lands
    // at the last millisecond of the previous day, so negatives step back a whole day.
    const Case cases[] = {
        {at(1900, 1, 1), 0},
        {at(1900, 1, 1, 0, 0, 0, 1), 1},
        {at(1899, 12, 31, 23, 59, 59, 999), -1},
        {at(1900, 1, 2, 1, 2, 3, 4), 86'400'000 + 3'723'004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.isoText());
        EXPECT_EQ(c.ms, c.value.serialMs());
        EXPECT_EQ(c.value, DateTime::fromSerialMs(c.ms));
    }
}

TEST(DateTimeTest, isValidRejectsImpossibleFields)
{
    struct Case {
        DateTime value;
        bool valid;
    };
    // Years run from 1 to 9999. A century year is a leap year only when divisible by 400, hence
    // 1900 is rejected and 2000 accepted. Each time field is checked against its own upper bound.
    const Case cases[] = {
        {at(2024, 2, 29), true},
        {at(2023, 2, 29), false},
        {at(1900, 2, 29), false},
        {at(2000, 2, 29), true},
        {at(2024, 4, 31), false},
        {at(2024, 13, 1), false},
        {at(2024, 0, 1), false},
        {at(2024, 1, 0), false},
        {at(2024, 1, 1, 24), false},
        {at(2024, 1, 1, 23, 60), false},
        {at(2024, 1, 1, 0, 0, 60), false},
        {at(2024, 1, 1, 0, 0, 0, 1000), false},
        {at(0, 1, 1), false},
        {at(10000, 1, 1), false},
        {at(9999, 12, 31, 23, 59, 59, 999), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.isoText());
        EXPECT_EQ(c.valid, c.value.isValid());
    }
}

TEST(DateTimeTest, nowIsAValidRecentDate)
{
    const DateTime now = DateTime::now();
    EXPECT_TRUE(now.isValid());
    // Only a lower bound on the year, since the clock value itself cannot be pinned.
    EXPECT_GE(now.year, 2024);
}

TEST(DateTimeTest, isoTextPadsEveryField)
{
    EXPECT_EQ("2024-08-14 22:59:00.000", at(2024, 8, 14, 22, 59).isoText());
    EXPECT_EQ("0987-01-02 03:04:05.067", at(987, 1, 2, 3, 4, 5, 67).isoText());
}

TEST(DateTimeTest, parseDateTimeReadsTheServersForms)
{
    struct Case {
        const char* text;
        DateTime expected;
    };
    // A short fraction is read as a decimal, so ".5" is 500 ms. 12 AM is hour 0 and 12 PM is hour
    // 12. Blanks around the text are trimmed. A time alone falls on day zero.
    const Case cases[] = {
        {"2024-08-14 22:59:00", at(2024, 8, 14, 22, 59)},
        {"2024-08-14 22:59:00.123", at(2024, 8, 14, 22, 59, 0, 123)},
        {"2024-08-14 22:59:00.5", at(2024, 8, 14, 22, 59, 0, 500)},
        {"2024-08-14T22:59:00", at(2024, 8, 14, 22, 59)},
        {"2024-08-14 22:59", at(2024, 8, 14, 22, 59)},
        {"20240814", at(2024, 8, 14)},
        {"2024-08-14", at(2024, 8, 14)},
        {"08/14/2024 10:59:00 PM", at(2024, 8, 14, 22, 59)},
        {"8/14/2024 10:59 PM", at(2024, 8, 14, 22, 59)},
        {"8/14/2024 10:59pm", at(2024, 8, 14, 22, 59)},
        {"8/14/2024 22:59", at(2024, 8, 14, 22, 59)},
        {"08/14/2024", at(2024, 8, 14)},
        {"  08/14/2024 12:00:00 AM  ", at(2024, 8, 14)},
        {"08/14/2024 12:30:00 PM", at(2024, 8, 14, 12, 30)},
        {"08/14/2024 1:05:09 am", at(2024, 8, 14, 1, 5, 9)},
        {"12:00:00 AM", at(1900, 1, 1)},
        {"2/29/2024", at(2024, 2, 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = core::parseDateTime(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(c.expected, *parsed);
    }
}

TEST(DateTimeTest, parseDateTimeGivesNothingForInvalidText)
{
    // Impossible dates and times are rejected, as are a two-digit year, 13 PM, 0 AM, four fraction
    // digits, a wrong separator and trailing text. Parsing returns an empty optional rather than
    // throwing.
    for (const char* text : {"", "soon", "02/30/2024", "2/29/2023", "13/01/2024", "2024-08-14 24:00:00",
             "08/14/2024 13:00 PM", "08/14/2024 0:30 AM", "08/14/24", "2024-08-14X22:59", "08/14/2024T22:59",
             "2024-08-14 22:59:00.1234", "2024-08-14 22:5", "202408141", "08/14/2024 10:59 PM x", "2024-08-1422:59"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(core::parseDateTime(text).has_value());
    }
}

TEST(DateTimeTest, formatDateTimeFollowsThePattern)
{
    struct Case {
        DateTime value;
        const char* pattern;
        const char* expected;
    };
    // With AMPM present, HH prints a 12-hour value. "mm" leading a date prints the month, while
    // after "HH:" it prints minutes. Single letters drop padding, and "yy" keeps two digits.
    const Case cases[] = {
        {at(2024, 8, 14, 22, 59), "MM/dd/yyyy HH:mm:ss AMPM", "08/14/2024 10:59:00 PM"},
        {at(2024, 8, 14, 0, 30), "MM/dd/yyyy HH:mm:ss AMPM", "08/14/2024 12:30:00 AM"},
        {at(2024, 8, 14, 12, 5, 7), "MM/dd/yyyy HH:mm:ss AMPM", "08/14/2024 12:05:07 PM"},
        {at(2024, 1, 2, 9, 8, 7), "MM/dd/yyyy HH:mm:ss AMPM", "01/02/2024 09:08:07 AM"},
        {at(2024, 8, 14, 22, 59), "mm/dd/yyyy HH:mm:ss AMPM", "08/14/2024 10:59:00 PM"},
        {at(2024, 8, 14, 22, 59), "mm/dd/yyyy", "08/14/2024"},
        {at(2024, 8, 4, 22, 59), "yyyy-MM-dd", "2024-08-04"},
        {at(2024, 8, 4, 22, 59), "MM/dd/yyyy", "08/04/2024"},
        {at(2024, 8, 4, 22, 59, 3), "HH:mm:ss", "22:59:03"},
        {at(2024, 8, 4, 7, 5, 3), "h:mm", "7:05"},
        {at(2024, 8, 4, 7, 5, 3), "M/d/yy", "8/4/24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.expected, core::formatDateTime(c.value, c.pattern));
    }
}

TEST(DateTimeTest, regionalDateTimeTextDropsLeadingZerosAndAMidnightTime)
{
    struct Case {
        DateTime value;
        const char* expected;
    };
    // Month, day and hour lose leading zeros. The time is left out only at exact midnight; one
    // second past keeps it.
    const Case cases[] = {
        {at(2024, 8, 14, 22, 59), "8/14/2024 10:59:00 PM"},
        {at(2024, 8, 14), "8/14/2024"},
        {at(2024, 8, 14, 0, 0, 1), "8/14/2024 12:00:01 AM"},
        {at(2024, 12, 1, 12, 0), "12/1/2024 12:00:00 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, core::regionalDateTimeText(c.value));
        // Parsing the regional text must give back the same value.
        EXPECT_EQ(c.value, core::parseDateTime(c.expected)); // the server reads the text back unchanged
    }
}

} // namespace
