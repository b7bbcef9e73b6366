// Fuzzes the number and date-time conversions of src/core with arbitrary text, and checks the promises that hold
// between them: a text isNumeric accepts converts, a date-time read back from its own text is the same value,
// a formatted number reads as a number. A broken promise aborts, as a crash does.
#include "core/Convert.h"
#include "core/DateTime.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void require(bool holds, const char* promise, const std::string& text)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s, for \"%s\"\n", promise, text.c_str());
    std::abort();
}

void numbers(const std::string& text)
{
    const double leading = core::leadingNumber(text);
    if (!core::isNumeric(text)) {
        try {
            core::toNumber(text);
            require(false, "toNumber refuses what isNumeric refuses", text);
        } catch (const core::ConversionError&) {
        }
        return;
    }
    const double number = core::toNumber(text);
    if (text.find(',') == std::string::npos)
        require(leading == number, "leadingNumber reads a plain numeric text whole", text);
    if (std::isfinite(number))
        require(core::isNumeric(core::numberText(number)), "numberText reads back as a number", text);
}

void booleans(const std::string& text)
{
    try {
        core::toBoolean(text);
    } catch (const core::ConversionError&) {
    }
}

void dates(const std::string& text)
{
    const auto parsed = core::parseDateTime(text);
    if (!parsed)
        return;
    require(parsed->isValid(), "a parsed date-time is valid", text);
    require(core::parseDateTime(parsed->isoText()) == parsed, "the ISO text reads back as the same value", text);
    require(core::DateTime::fromSerialMs(parsed->serialMs()) == *parsed, "serial milliseconds round-trip", text);
    const auto regional = core::parseDateTime(core::regionalDateTimeText(*parsed));
    require(regional && regional->dayNumber() == parsed->dayNumber(), "the regional text keeps the day", text);
    core::formatDateTime(*parsed, text);
}

void patterns(FuzzedDataProvider& data)
{
    const double number = data.ConsumeFloatingPoint<double>();
    const int decimals = data.ConsumeIntegralInRange<int>(-20, 20);
    const std::string pattern = data.ConsumeRemainingBytesAsString();
    core::roundHalfAway(number, decimals);
    core::signedNumberText(number);
    try {
        core::formatText(pattern, pattern);
    } catch (const core::ConversionError&) {
    }
    try {
        const std::string shown = core::formatNumber(number, pattern);
        // "#" alone shows nothing for zero; a pattern with a "0" always shows a number.
        if (std::isfinite(number) && pattern.find_first_not_of("#0") == std::string::npos
            && pattern.find('0') != std::string::npos)
            require(core::isNumeric(shown), "a number through a digits-only pattern reads as a number", shown);
    } catch (const core::ConversionError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        numbers(data.ConsumeRemainingBytesAsString());
        break;
    case 1:
        booleans(data.ConsumeRemainingBytesAsString());
        break;
    case 2:
        dates(data.ConsumeRemainingBytesAsString());
        break;
    default:
        patterns(data);
        break;
    }
    return 0;
}
