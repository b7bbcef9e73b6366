#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

/** A value that cannot be converted as asked (a Boolean from "maybe", a date from "soon"). */
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/** The number at the start of a text, ignoring what follows: "2.6" → 2.6, "12abc" → 12, " -3x" → -3, "" → 0.
 *  Reads leading blanks, one sign, digits and a decimal fraction; no thousands separators, no exponent. */
double leadingNumber(std::string_view text);

/** Whether a text reads as a number: blanks around, one leading sign, one decimal point, thousands separators
 *  between digit groups ("1,234.5"); an empty or blank text is not numeric. Separators need groups of three digits
 *  ("1,2,3" is not numeric); exponents, currency signs and hexadecimal are not numbers here. */
bool isNumeric(std::string_view text);

/** The number a numeric text reads as (see isNumeric); throws ConversionError otherwise. */
double toNumber(std::string_view text);

/** A Boolean from text: "True"/"False" in any case, or numeric text (non-zero is True). Throws ConversionError. */
bool toBoolean(std::string_view text);
/** A Boolean from a number: non-zero is True. */
bool toBoolean(double number);

/** A number as its shortest plain text: 12345 → "12345", 0.5 → "0.5", -2.25 → "-2.25"; never an exponent. */
std::string numberText(double number);

/** A number with a leading blank when it is not negative: 3 → " 3", -3 → "-3", 0.5 → " 0.5". */
std::string signedNumberText(double number);

/** Rounds half away from zero to the given number of decimals: 2.5 → 3, -2.5 → -3. Rounds the number as it reads
 *  in 15 significant digits, so 2.675 → 2.68 and 1.005 → 1.01. A negative count rounds to whole numbers. */
double roundHalfAway(double number, int decimals);

/** A number through a format pattern: "###,###,##0.0000", "#########0", "##0.00", "0.00##", and the like.
 *  '0' is a digit always shown, '#' one shown when significant, ',' groups thousands, '.' is the decimal point;
 *  rounding is half away from zero (as roundHalfAway). The width is a minimum: more integer digits are all shown.
 *  A value that rounds to zero shows no sign. Throws ConversionError for other pattern characters. */
std::string formatNumber(double number, std::string_view pattern);

/** A text through a format pattern of '@' placeholders ("@@"): the text filled from the right, padded on the
 *  left with blanks to the pattern's length; a longer text is shown whole. */
std::string formatText(std::string_view text, std::string_view pattern);

/** A date-time through a pattern: "MM/dd/yyyy HH:mm:ss AMPM" (12-hour clock with AM/PM when AMPM is present),
 *  "mm/dd/yyyy" (month/day/year), "yyyy-MM-dd". Letters are read in any case; "m"/"mm" is the minute after an
 *  hour or before seconds and the month elsewhere. Other characters are shown as they stand. */
std::string formatDateTime(const DateTime& value, std::string_view pattern);

/** The text of a date-time in the regional format: "M/d/yyyy h:mm:ss AM|PM"; a date at midnight shows the date
 *  only, as the regional short date. */
std::string regionalDateTimeText(const DateTime& value);

/** Upper-case hexadecimal without leading zeros: 255 → "FF", 0 → "0". */
std::string hexText(uint64_t number);

} // namespace core
