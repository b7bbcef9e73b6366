#pragma once

#include <string>
#include <string_view>

namespace core::detail {

/** A finite number written out in decimal without exponent: sign, integer digits and fraction digits. */
struct DecimalText {
    bool negative = false;
    std::string integerDigits = "0"; // no leading zeros; "0" for a value below one
    std::string fractionDigits; // may end in zeros
};

/** The decimal digits a user sees for a finite number: at most 15 significant digits, correctly rounded. When
 *  decimals >= 0 the fraction is then rounded half away from zero to that many digits and padded to it. A result
 *  that rounds to zero is never negative. */
DecimalText toDecimalText(double number, int decimals = -1);

/** The number a decimal text names; digits are plain ASCII, the sign optional. Overflow gives an infinity. */
double fromDecimalDigits(bool negative, std::string_view integerDigits, std::string_view fractionDigits);

/** Text for NaN and the infinities, which have no decimal digits. */
std::string nonFiniteText(double number);

} // namespace core::detail
