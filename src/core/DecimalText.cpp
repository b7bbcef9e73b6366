/*
 * Writes a double as decimal digits without an exponent. It prints 15 significant digits in
 * scientific form, places the decimal point by the exponent, and may then round the fraction half
 * away from zero on those digit strings. The sign is handled apart from the digits.
 * fromDecimalDigits goes the other way by rebuilding plain text for from_chars, and nonFiniteText
 * covers NaN and infinities, which have no digits.
 */
#include "core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace core::detail {

namespace {

constexpr int significantDigits = 15;

/** Adds one unit in the last place of a digit string; "999" becomes "1000". */
void incrementDigits(std::string& digits)
{
    // Any carry that runs past the first digit adds a new leading '1'.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

/** Rounds the fraction half away from zero to `decimals` digits, carrying into the integer digits. */
void roundFraction(DecimalText& text, size_t decimals)
{
    // With no more digits than asked for, there is nothing to round; the fraction is only padded.
    if (text.fractionDigits.size() <= decimals) {
        text.fractionDigits.append(decimals - text.fractionDigits.size(), '0');
        return;
    }
    // The rounding is decided by the first dropped digit alone. The digits are of the magnitude,
    // so rounding up moves away from zero for either sign.
    const bool roundUp = text.fractionDigits[decimals] >= '5';
    text.fractionDigits.resize(decimals);
    if (!roundUp) {
        return;
    }
    // The parts are joined so that a carry can cross the point. For 9.96 to one decimal, "99"
    // becomes "100", giving "10" and "0".
    std::string all = text.integerDigits + text.fractionDigits;
    incrementDigits(all);
    text.integerDigits = all.substr(0, all.size() - decimals);
    text.fractionDigits = all.substr(all.size() - decimals);
}

bool hasNonZeroDigit(std::string_view digits) { return digits.find_first_not_of('0') != std::string_view::npos; }

} // namespace

DecimalText toDecimalText(double number, int decimals)
{
    // Scientific text with 15 significant digits: "d.dddddddddddddde+XX".
    char buffer[64];
    // Precision 14 after the point gives 15 significant digits. The absolute value keeps '-' out
    // of the text.
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(number), std::chars_format::scientific, significantDigits - 1);
    const std::string_view scientific(buffer, result.ptr - buffer);
    const std::string digits = std::string(1, scientific[0]) + std::string(scientific.substr(2, significantDigits - 1));
    const int exponent = std::stoi(std::string(scientific.substr(scientific.find('e') + 1)));
    // 1234.5 has exponent 3 and integerCount 4, giving "1234" and "50000000000". 0.05 has exponent
    // −2 and integerCount −1, so one zero is put before the digits.
    const int integerCount = exponent + 1;

    DecimalText text;
    if (integerCount <= 0) {
        text.fractionDigits = std::string(-integerCount, '0') + digits;
    } else if (integerCount >= significantDigits) {
        // Past 15 integer digits the rest are zeros, so 1e20 gives "1" followed by 20 zeros.
        text.integerDigits = digits + std::string(integerCount - significantDigits, '0');
    } else {
        text.integerDigits = digits.substr(0, integerCount);
        text.fractionDigits = digits.substr(integerCount);
    }
    if (decimals >= 0) {
        roundFraction(text, static_cast<size_t>(decimals));
    }
    const auto firstSignificant = text.integerDigits.find_first_not_of('0');
    text.integerDigits = firstSignificant == std::string::npos ? "0" : text.integerDigits.substr(firstSignificant);
    text.negative
        = std::signbit(number) && (hasNonZeroDigit(text.integerDigits) || hasNonZeroDigit(text.fractionDigits));
    return text;
}

double fromDecimalDigits(bool negative, std::string_view integerDigits, std::string_view fractionDigits)
{
    std::string plain = integerDigits.empty() ? "0" : std::string(integerDigits);
    if (!fractionDigits.empty()) {
        plain += '.';
        plain += fractionDigits;
    }
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // An overflow becomes infinity when the integer part is non-zero; otherwise it is a fraction
    // too small to represent, which becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        value = hasNonZeroDigit(integerDigits) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

std::string nonFiniteText(double number)
{
    if (std::isnan(number)) {
        return "NaN";
    }
    return number < 0 ? "-Infinity" : "Infinity";
}

} // namespace core::detail
