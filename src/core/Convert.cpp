/*
 * Reads and writes numbers as text. parseNumeric splits a whole text into sign, integer digits and
 * fraction digits, accepting thousands separators only in proper groups, and isNumeric, toNumber
 * and toBoolean build on it. Output rounds through detail::toDecimalText, trims trailing fraction
 * zeros and joins the parts. formatNumber also applies a pattern of '#', '0', ',' and '.' read by
 * parseNumberPattern. Malformed input and unsupported patterns throw ConversionError.
 */
#include "core/Convert.h"

#include "core/DecimalText.h"
#include "core/TextScan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace core {

using detail::isDigit;

namespace {

/** The sign and plain digits of a number text, commas removed. */
struct NumberParts {
    bool negative = false;
    // Digits only, because separators are removed: "1,234" is stored as "1234".
    std::string integerDigits;
    std::string fractionDigits;
};

/** Reads an optional sign at the front of `rest`. */
bool readSign(std::string_view& rest)
{
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        const bool negative = rest.front() == '-';
        rest.remove_prefix(1);
        return negative;
    }
    return false;
}

/** Reads a run of digits at the front of `rest`. */
std::string_view readDigits(std::string_view& rest)
{
    // Stops at the first non-digit, so an empty view comes back when rest starts with anything
    // else.
    const auto count = std::find_if_not(rest.begin(), rest.end(), isDigit) - rest.begin();
    const auto digits = rest.substr(0, count);
    rest.remove_prefix(count);
    return digits;
}

/** Reads the integer digits with optional thousands separators: a first group of one to three digits, then
 *  groups of exactly three, each after a comma. Nothing when a separator is misplaced. */
std::optional<std::string> readGroupedDigits(std::string_view& rest)
{
    std::string digits(readDigits(rest));
    // Without a comma after the first run, a run of any length is accepted, such as "1234567".
    if (rest.empty() || rest.front() != ',') {
        return digits;
    }
    // A comma needs one to three digits before it, so ",123" and "1234,567" are rejected.
    if (digits.empty() || digits.size() > 3) {
        return std::nullopt;
    }
    while (!rest.empty() && rest.front() == ',') {
        rest.remove_prefix(1);
        const auto group = readDigits(rest);
        // Each group after a comma must be exactly three digits: "1,23" fails, and so does
        // "1,2345", because the fourth digit is read into the group.
        if (group.size() != 3) {
            return std::nullopt;
        }
        digits += group;
    }
    return digits;
}

/** The parts of a whole text that reads as a number (see isNumeric). */
std::optional<NumberParts> parseNumeric(std::string_view text)
{
    std::string_view rest = detail::trimBlanks(text);
    NumberParts parts;
    parts.negative = readSign(rest);
    const auto integerDigits = readGroupedDigits(rest);
    if (!integerDigits) {
        return std::nullopt;
    }
    parts.integerDigits = *integerDigits;
    // No grouping is read after the point, so "1.234,5" is rejected by the leftover check below.
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        parts.fractionDigits = readDigits(rest);
    }
    // Leftover characters or no digits at all reject the text: "12a", "-" and "." fail, while "5."
    // and ".5" pass.
    if (!rest.empty() || (parts.integerDigits.empty() && parts.fractionDigits.empty())) {
        return std::nullopt;
    }
    return parts;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Texts of different lengths never match, because the four-iterator std::equal compares
    // lengths too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

/** The text of rounded decimal parts: sign, integer digits, and the fraction after a point when there is one. */
std::string joinDecimal(bool negative, const std::string& integerDigits, const std::string& fractionDigits)
{
    std::string text = negative ? "-" : "";
    text += integerDigits;
    if (!fractionDigits.empty()) {
        text += '.';
        text += fractionDigits;
    }
    return text;
}

/** Removes trailing zeros from a fraction, keeping at least `keep` digits. */
void trimFraction(std::string& fractionDigits, size_t keep)
{
    // In formatNumber, keep is the pattern's minDecimals: "120" with keep 0 becomes "12", and
    // "000" becomes "" with keep 0 but "00" with keep 2.
    while (fractionDigits.size() > keep && fractionDigits.back() == '0') {
        fractionDigits.pop_back();
    }
}

/** "1234567" → "1,234,567". */
std::string groupThousands(const std::string& digits)
{
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that starts a group of three counted from the right: for
        // "1234567" that is at i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

/** What a number pattern asks for. */
struct NumberPattern {
    size_t minIntegerDigits = 0;
    size_t minDecimals = 0;
    size_t maxDecimals = 0;
    bool grouping = false;
};

NumberPattern parseNumberPattern(std::string_view pattern)
{
    NumberPattern result;
    const auto point = pattern.find('.');
    const auto integerPart = pattern.substr(0, point);
    const auto fractionPart = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    const bool valid = integerPart.find_first_not_of("#0,") == std::string_view::npos
        && fractionPart.find_first_not_of("#0") == std::string_view::npos;
    if (!valid) {
        throw ConversionError("Unsupported number format \"" + std::string(pattern) + "\"");
    }
    // Only '0' characters set minimums, and '#' only widens maxDecimals: "#,##0.0#" gives
    // minIntegerDigits 1, grouping on, minDecimals 1 and maxDecimals 2. Where the comma stands
    // does not matter, because grouping is always by three.
    result.minIntegerDigits = std::count(integerPart.begin(), integerPart.end(), '0');
    result.grouping = integerPart.find(',') != std::string_view::npos;
    result.minDecimals = std::count(fractionPart.begin(), fractionPart.end(), '0');
    result.maxDecimals = fractionPart.size();
    return result;
}

} // namespace

double leadingNumber(std::string_view text)
{
    std::string_view rest = text;
    // Unlike parseNumeric, only leading blanks are skipped, anything after the number is ignored
    // and commas are not read: "12.5kg" gives 12.5 and "1,234" gives 1.
    while (!rest.empty() && detail::isBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    const bool negative = readSign(rest);
    const auto integerDigits = readDigits(rest);
    std::string_view fractionDigits;
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        fractionDigits = readDigits(rest);
    }
    return detail::fromDecimalDigits(negative, integerDigits, fractionDigits);
}

bool isNumeric(std::string_view text) { return parseNumeric(text).has_value(); }

double toNumber(std::string_view text)
{
    const auto parts = parseNumeric(text);
    if (!parts) {
        throw ConversionError("\"" + std::string(text) + "\" is not a number");
    }
    return detail::fromDecimalDigits(parts->negative, parts->integerDigits, parts->fractionDigits);
}

bool toBoolean(std::string_view text)
{
    const auto trimmed = detail::trimBlanks(text);
    if (equalsIgnoringCase(trimmed, "True")) {
        return true;
    }
    if (equalsIgnoringCase(trimmed, "False")) {
        return false;
    }
    // Any numeric text other than zero counts as true: "-1" and "0.5" give true, while "0" and
    // "0.00" give false.
    if (isNumeric(trimmed)) {
        return toNumber(trimmed) != 0.0;
    }
    throw ConversionError("\"" + std::string(text) + "\" cannot be read as True or False");
}

bool toBoolean(double number) { return number != 0.0; }

std::string numberText(double number)
{
    if (!std::isfinite(number)) {
        return detail::nonFiniteText(number);
    }
    auto decimal = detail::toDecimalText(number);
    // All trailing zeros are dropped, and an all-zero fraction leaves no point, since joinDecimal
    // adds one only for a non-empty fraction.
    trimFraction(decimal.fractionDigits, 0);
    return joinDecimal(decimal.negative, decimal.integerDigits, decimal.fractionDigits);
}

std::string signedNumberText(double number)
{
    const auto text = numberText(number);
    // Non-negative numbers get a blank where a minus would be, so " 5" and "-5" have the same
    // width.
    return text.starts_with('-') ? text : " " + text;
}

double roundHalfAway(double number, int decimals)
{
    if (!std::isfinite(number)) {
        return number;
    }
    // decimals is clamped to 0..400, so a negative count rounds to a whole number rather than to
    // tens.
    const auto decimal = detail::toDecimalText(number, std::clamp(decimals, 0, 400));
    return detail::fromDecimalDigits(decimal.negative, decimal.integerDigits, decimal.fractionDigits);
}

std::string formatNumber(double number, std::string_view pattern)
{
    const auto format = parseNumberPattern(pattern);
    // The pattern is checked before the non-finite case, so a bad pattern throws even for infinity
    // or NaN.
    if (!std::isfinite(number)) {
        return detail::nonFiniteText(number);
    }
    auto decimal = detail::toDecimalText(number, static_cast<int>(format.maxDecimals));
    trimFraction(decimal.fractionDigits, format.minDecimals);
    std::string integerDigits = decimal.integerDigits;
    // An integer part of "0" is dropped when the pattern has no '0' before the point: with "#.##",
    // integer "0" and fraction "5" print as ".5".
    if (integerDigits == "0" && format.minIntegerDigits == 0) {
        integerDigits.clear();
    } else if (integerDigits.size() < format.minIntegerDigits) {
        // Left-pads with zeros up to the pattern's count, so "12" with "0000" becomes "0012".
        integerDigits.insert(0, format.minIntegerDigits - integerDigits.size(), '0');
    }
    if (format.grouping) {
        integerDigits = groupThousands(integerDigits);
    }
    return joinDecimal(decimal.negative, integerDigits, decimal.fractionDigits);
}

std::string formatText(std::string_view text, std::string_view pattern)
{
    // Only '@' characters are accepted, and each one reserves a place. Shorter text is
    // right-aligned with leading blanks, so "ab" with "@@@@" gives "  ab", while longer text and
    // an empty pattern leave the text whole.
    if (pattern.find_first_not_of('@') != std::string_view::npos) {
        throw ConversionError("Unsupported text format \"" + std::string(pattern) + "\"");
    }
    std::string result(text);
    if (result.size() < pattern.size()) {
        result.insert(0, pattern.size() - result.size(), ' ');
    }
    return result;
}

std::string hexText(uint64_t number)
{
    char buffer[32];
    // Base 16 yields lower-case letters, which are then upper-cased, so 255 gives "FF". The
    // 32-byte buffer is more than the 16 digits a uint64_t can need.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, 16);
    std::string text(buffer, result.ptr);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace core
