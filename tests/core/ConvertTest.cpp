/*
 * Pins the core conversion helpers with table-driven cases. They cover reading numbers and
 * Booleans from text, writing numbers as plain or signed text, rounding, and formatting numbers,
 * text and hex by pattern. Each table pairs an input with its expected result, and SCOPED_TRACE
 * names the failing input. The rejection tests separate the lenient reader, which yields 0 for
 * text with no number, from the strict ones, which throw ConversionError.
 */
#include "core/Convert.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using core::ConversionError;

TEST(ConvertTest, leadingNumberReadsTheDigitsAtTheStart)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Reading stops at the first character that cannot extend the number. So "1,234" gives 1,
    // since there are no group separators. "1e5" gives 1, since there is no exponent, and "3.25.1"
    // gives 3.25. Leading blanks and tabs are skipped, but a blank after the sign ends it ("- 3"
    // gives 0).
    const Case cases[] = {
        {"2.6", 2.6},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"  -3x", -3},
        {"+4.5", 4.5},
        {".5", 0.5},
        {"7.", 7},
        {"1,234", 1},
        {"-", 0},
        {"12 34", 12},
        {"0012", 12},
        {"1e5", 1},
        {"\t8", 8},
        {"3.25.1", 3.25},
        {"- 3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.expected, core::leadingNumber(c.text));
    }
}

TEST(ConvertTest, leadingNumberOfAHugeDigitRunIsInfinite)
{
    // Four hundred nines overflow a double and give infinity rather than an error.
    EXPECT_EQ(std::numeric_limits<double>::infinity(), core::leadingNumber(std::string(400, '9')));
}

TEST(ConvertTest, isNumericAcceptsPlainAndGroupedNumbersOnly)
{
    struct Case {
        const char* text;
        bool numeric;
    };
    // Blanks and tabs may surround the number. Commas must split the integer part into a first
    // group of one to three digits and then groups of exactly three, before any point. So
    // "1,234,567" passes, while "1234,567", "1,23" and "1.5,000" fail.
    const Case cases[] = {
        {"12", true},
        {" 12 ", true},
        {"-3.5", true},
        {"+3", true},
        {"1,234.5", true},
        {"1,234,567", true},
        {".5", true},
        {"1.", true},
        {"0012", true},
        {"\t7\t", true},
        {"", false},
        {"   ", false},
        {"12abc", false},
        {".", false},
        {"-", false},
        {"1e5", false},
        {"1,2,3", false},
        {"1234,567", false},
        {",123", false},
        {"1,23", false},
        {"1,234.5,6", false},
        {"1.2.3", false},
        {"- 3", false},
        {"12-", false},
        {"&HFF", false},
        {"$12", false},
        {"(12)", false},
        {"1 2", false},
        {"1.5,000", false},
        {"1,", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.numeric, core::isNumeric(c.text));
    }
}

TEST(ConvertTest, toNumberReadsNumericTextWithSeparators)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Group separators are dropped before reading, and a sign or surrounding blanks are accepted.
    const Case cases[] = {{"1,234.5", 1234.5}, {" -3.5 ", -3.5}, {"0.1", 0.1}, {"+1,000,000", 1e6}, {".25", 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.expected, core::toNumber(c.text));
    }
}

TEST(ConvertTest, toNumberRejectsTextThatIsNotNumeric)
{
    // Text that isNumeric rejects, including empty text, throws instead of giving 0.
    for (const char* text : {"", "12abc", "1,2,3", "."}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(core::toNumber(text), ConversionError);
    }
}

TEST(ConvertTest, toBooleanReadsWordsAndNumbers)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Words compare without regard to case after trimming. Numbers are true when non-zero, so
    // "0.5" is true and " 0.00 " is false.
    const Case cases[] = {
        {"True", true},
        {"TRUE", true},
        {" true ", true},
        {"False", false},
        {"fAlSe", false},
        {"1", true},
        {"-1", true},
        {"0.5", true},
        {"0", false},
        {" 0.00 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, core::toBoolean(std::string_view(c.text)));
    }
}

TEST(ConvertTest, toBooleanRejectsOtherTextNamingIt)
{
    // Only the two words and numbers are accepted, so "Yes" and "T" fail. The message quotes the
    // rejected text.
    for (const char* text : {"maybe", "", "Yes", "Truex", "T"}) {
        SCOPED_TRACE(text);
        try {
            core::toBoolean(std::string_view(text));
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_NE(std::string::npos, std::string(error.what()).find(std::string("\"") + text + "\""));
        }
    }
}

TEST(ConvertTest, toBooleanOfANumberIsTrueWhenNonZero)
{
    EXPECT_TRUE(core::toBoolean(-1.0));
    EXPECT_TRUE(core::toBoolean(0.001));
    EXPECT_FALSE(core::toBoolean(0.0));
    // Negative zero compares equal to zero, so it is false too.
    EXPECT_FALSE(core::toBoolean(-0.0));
}

TEST(ConvertTest, numberTextIsShortestPlainTextOfFifteenDigits)
{
    struct Case {
        double number;
        const char* expected;
    };
    // At most fifteen significant digits and never an exponent. For example, 123456789012345678
    // keeps the digits 123456789012346 and fills with zeros to its full width. Negative zero
    // prints as "0", and NaN and infinities print by name.
    const Case cases[] = {
        {12345, "12345"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e-7, "0.0000001"},
        {123456789012345678.0, "123456789012346000"},
        {999999999999999.9, "1000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, core::numberText(c.number));
    }
}

TEST(ConvertTest, signedNumberTextLeadsNonNegativeNumbersWithABlank)
{
    struct Case {
        double number;
        const char* expected;
    };
    // A blank takes the place of the sign for zero and positives, negative zero included.
    const Case cases[] = {{3, " 3"}, {-3, "-3"}, {0.5, " 0.5"}, {0, " 0"}, {-0.0, " 0"}, {-1.25, "-1.25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, core::signedNumberText(c.number));
    }
}

TEST(ConvertTest, roundHalfAwayRoundsTheDecimalValueTheUserSees)
{
    struct Case {
        double number;
        int decimals;
        double expected;
    };
    // Rounds the decimal value a user would see, so 2.675 and 1.005 round up even though their
    // doubles lie just below. A result of zero is positive zero, as the signbit check shows.
    // Negative decimals give the same as zero here (2.5 goes to 3).
    const Case cases[] = {
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {2.4999, 0, 2},
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {0.1 + 0.2, 1, 0.3},
        {1.23456, 4, 1.2346},
        {9.995, 2, 10},
        {0.125, 2, 0.13},
        {1234.5678, 0, 1235},
        {-0.004, 2, 0},
        {7, 3, 7},
        {2.5, -1, 3},
        {1e20, 2, 1e20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " to " << c.decimals);
        EXPECT_EQ(c.expected, core::roundHalfAway(c.number, c.decimals));
    }
    EXPECT_FALSE(std::signbit(core::roundHalfAway(-0.004, 2)));
}

TEST(ConvertTest, formatNumberFollowsThePattern)
{
    struct Case {
        double number;
        const char* pattern;
        const char* expected;
    };
    // "0" is a required digit, "#" an optional one and "," turns on grouping. The integer part
    // grows past the pattern when needed. "0.00##" keeps two decimals and up to two more, so 1.234
    // gives "1.234" and 1.99999 gives "2.00". A value rounding to zero drops its minus sign.
    const Case cases[] = {
        {2.6, "#########0", "3"},
        {2.5, "#########0", "3"},
        {-2.5, "#########0", "-3"},
        {1234567890123, "#####0", "1234567890123"},
        {0, "#####0", "0"},
        {1234.5, "###,###,##0.0000", "1,234.5000"},
        {0, "###,###,##0.0000", "0.0000"},
        {-1234567.891, "###,###,##0.0000", "-1,234,567.8910"},
        {1234567890123.5, "###,###,##0.0000", "1,234,567,890,123.5000"},
        {999.99995, "###,###,##0.0000", "1,000.0000"},
        {1234.5, "########0.0000", "1234.5000"},
        {2.675, "##0.00", "2.68"},
        {1.005, "##0.00", "1.01"},
        {0.5, "##0.00", "0.50"},
        {-0.001, "##0.00", "0.00"},
        {12.34567, "#######0.0000", "12.3457"},
        {12.3, "######0", "12"},
        {1.5, "0.00##", "1.50"},
        {1.23456, "0.00##", "1.2346"},
        {1.2, "0.00##", "1.20"},
        {1.234, "0.00##", "1.234"},
        {1.99999, "0.00##", "2.00"},
        {-0.5, "0.00##", "-0.50"},
        {0.5, "#.##", ".5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " with " << c.pattern);
        EXPECT_EQ(c.expected, core::formatNumber(c.number, c.pattern));
    }
}

TEST(ConvertTest, formatNumberRejectsPatternsItDoesNotKnow)
{
    // A letter, a currency sign or a comma after the point throws rather than being copied
    // through.
    for (const char* pattern : {"0.0a", "$#,##0", "0.0,0"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(core::formatNumber(1, pattern), ConversionError);
    }
}

TEST(ConvertTest, formatTextRightAlignsInThePatternWidth)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* expected;
    };
    // Each '@' is one place. Shorter text is padded with blanks on the left, and longer text is
    // kept whole. Any other pattern character throws.
    const Case cases[] = {{"A", "@@", " A"}, {"AB", "@@", "AB"}, {"ABC", "@@", "ABC"}, {"", "@@", "  "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, core::formatText(c.text, c.pattern));
    }
    EXPECT_THROW(core::formatText("A", "@-@"), ConversionError);
}

TEST(ConvertTest, hexTextIsUpperCaseWithoutLeadingZeros)
{
    struct Case {
        uint64_t number;
        const char* expected;
    };
    // Digits are upper case with no leading zeros, so the largest 64-bit value gives sixteen F
    // digits.
    const Case cases[]
        = {{255, "FF"}, {0, "0"}, {10, "A"}, {171, "AB"}, {4096, "1000"}, {UINT64_MAX, "FFFFFFFFFFFFFFFF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, core::hexText(c.number));
    }
}

} // namespace
