/*
 * Checks db::Value conversions: the text of each held type, booleans from numbers and text, and
 * conversions that throw core::ConversionError. It also checks numbers and rounding, dates read
 * from two text formats, and NzValue. The case tables run under SCOPED_TRACE, so a failing row is
 * named.
 */
#include "db/Value.h"

#include "core/Convert.h"

#include <gtest/gtest.h>

namespace {

using db::Value;

struct TextCase {
    Value value;
    std::string text;
};

TEST(Value, textOfEachType)
{
    const TextCase cases[] = {
        {Value(), ""},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(int64_t{12345}), "12345"},
        {Value(0.5), "0.5"},
        {Value(12345.0), "12345"},
        {Value(db::Currency{25000}), "2.5"},
        {Value("ward"), "ward"},
        {Value(core::DateTime{2024, 8, 14, 22, 59, 0, 0}), "8/14/2024 10:59:00 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.toText(), c.text);
    }
}

struct BoolCase {
    Value value;
    bool expected;
};

TEST(Value, booleanFromNumbersAndText)
{
    const BoolCase cases[] = {
        {Value(), false},
        {Value(int64_t{0}), false},
        {Value(int64_t{-1}), true},
        {Value(0.25), true},
        {Value("True"), true},
        {Value("false"), false},
        {Value(" TRUE "), true},
        {Value("1"), true},
        {Value("0"), false},
        {Value(db::Currency{0}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toText());
        EXPECT_EQ(c.value.toBool(), c.expected);
    }
}

TEST(Value, conversionsRefuseWhatDoesNotFit)
{
    EXPECT_THROW(Value("maybe").toBool(), core::ConversionError);
    EXPECT_THROW(Value("12abc").toDouble(), core::ConversionError);
    EXPECT_THROW(Value("soon").toDateTime(), core::ConversionError);
    EXPECT_THROW(Value(true).toDateTime(), core::ConversionError);
}

TEST(Value, numbersFromEachType)
{
    EXPECT_DOUBLE_EQ(Value().toDouble(), 0.0);
    // The thousands separator in "1,234.5" is accepted.
    EXPECT_DOUBLE_EQ(Value("1,234.5").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(Value(db::Currency::fromDouble(2.675)).toDouble(), 2.675);
    // 9'000'000'000'000'001 is above 2^53, so a pass through a double would lose its last digit;
    // the value must come back exact.
    EXPECT_EQ(Value(db::Currency{9'000'000'000'000'001}).toCurrency().tenThousandths, 9'000'000'000'000'001);
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, not the nearest even number.
    EXPECT_EQ(Value(2.5).toInt(), 3);
    EXPECT_EQ(Value(-2.5).toInt(), -3);
}

TEST(Value, dateFromText)
{
    const core::DateTime expected{2024, 8, 14, 22, 59, 0, 0};
    EXPECT_EQ(Value("08/14/2024 10:59:00 PM").toDateTime(), expected);
    EXPECT_EQ(Value("2024-08-14 22:59:00").toDateTime(), expected);
}

TEST(Value, nzValueReplacesOnlyNull)
{
    EXPECT_EQ(db::NzValue(Value(), Value(int64_t{1})), Value(int64_t{1}));
    // Empty text and zero are values, not null, so NzValue keeps them.
    EXPECT_EQ(db::NzValue(Value(""), Value(int64_t{1})), Value(""));
    EXPECT_EQ(db::NzValue(Value(int64_t{0}), Value(int64_t{1})), Value(int64_t{0}));
}

} // namespace
