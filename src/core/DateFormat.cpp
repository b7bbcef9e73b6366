// The date-time patterns of Convert.h: formatDateTime and regionalDateTimeText.
#include "core/Convert.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace core {

namespace {

// Literal stands for any pattern character that is not a field letter or an AM/PM marker; it is
// copied to the output unchanged.
enum class Field { Literal, Year, Month, Day, Hour, Minute, Second, AmPm };

// A token is one of three things: a run of one repeated field letter, an AM/PM marker, or a single
// literal character.
struct Token {
    Field field = Field::Literal;
    size_t width = 1; // letters in the pattern, e.g. 2 for "dd"
    char literal = 0;
};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is upper-cased, so the prefix must already be upper-case, as "AMPM" and
        // "AM/PM" are.
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

Field fieldOfLetter(char letter)
{
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'y':
        return Field::Year;
    case 'm':
        return Field::Month; // or minute; decided by its neighbours
    case 'd':
        return Field::Day;
    case 'h':
        return Field::Hour;
    case 's':
        return Field::Second;
    default:
        return Field::Literal;
    }
}

std::vector<Token> tokenize(std::string_view pattern)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < pattern.size()) {
        const auto rest = pattern.substr(i);
        // The marker check comes before the single-letter check because 'M' would otherwise start
        // a month run. The marker's width is 4 or 5, but it always shows as a two-letter "AM" or
        // "PM".
        if (startsWithIgnoringCase(rest, "AMPM") || startsWithIgnoringCase(rest, "AM/PM")) {
            const size_t width = startsWithIgnoringCase(rest, "AMPM") ? 4 : 5;
            tokens.push_back({Field::AmPm, width, 0});
            i += width;
            continue;
        }
        const Field field = fieldOfLetter(pattern[i]);
        if (field == Field::Literal) {
            tokens.push_back({Field::Literal, 1, pattern[i]});
            ++i;
            continue;
        }
        size_t width = 1;
        // A run is compared without case, so "Mm" forms one token of width 2, and "yyyy" forms one
        // Year token of width 4.
        while (i + width < pattern.size()
            && std::tolower(static_cast<unsigned char>(pattern[i + width]))
                == std::tolower(static_cast<unsigned char>(pattern[i]))) {
            ++width;
        }
        tokens.push_back({field, width, 0});
        i += width;
    }
    return tokens;
}

/** The nearest non-literal field before (step -1) or after (step +1) a token. */
Field neighbourField(const std::vector<Token>& tokens, size_t index, int step)
{
    // Literals are skipped, so in "HH:mm" the ':' between the fields does not hide the hour.
    for (auto i = static_cast<std::ptrdiff_t>(index) + step; i >= 0 && i < std::ssize(tokens); i += step) {
        if (tokens[i].field != Field::Literal) {
            return tokens[i].field;
        }
    }
    return Field::Literal;
}

/** "m" and "mm" name minutes after an hour or before seconds ("HH:mm", "mm:ss"), months elsewhere. */
void resolveMinutes(std::vector<Token>& tokens)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Take "MM/dd/yyyy HH:mm". The first MM has no field before it and a Day after it, so it
        // stays a month. The second mm follows HH, so it becomes a minute.
        if (tokens[i].field == Field::Month
            && (neighbourField(tokens, i, -1) == Field::Hour || neighbourField(tokens, i, +1) == Field::Second)) {
            tokens[i].field = Field::Minute;
        }
    }
}

/** A number with leading zeros to the given width. */
std::string padded(int number, size_t width)
{
    // The width is only a minimum: a longer number is never cut.
    std::string text = std::to_string(number);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

/** The hour on the 12-hour clock: 0 and 12 show as 12. */
int clockHour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

std::string fieldText(const Token& token, const DateTime& value, bool twelveHour)
{
    // Widths above 2 show as 2 for every field except the year, so "ddd" reads like "dd".
    const size_t width = std::min<size_t>(token.width, 2);
    switch (token.field) {
    case Field::Year:
        // A width of 1 or 2 gives the last two digits of the year, so 2024 gives "24". Any longer
        // run pads to four, so year 5 gives "0005".
        return token.width <= 2 ? padded(value.year % 100, 2) : padded(value.year, 4);
    case Field::Month:
        return padded(value.month, width);
    case Field::Day:
        return padded(value.day, width);
    case Field::Hour:
        return padded(twelveHour ? clockHour(value.hour) : value.hour, width);
    case Field::Minute:
        return padded(value.minute, width);
    case Field::Second:
        return padded(value.second, width);
    case Field::AmPm:
        return value.hour < 12 ? "AM" : "PM";
    case Field::Literal:
        break;
    }
    return std::string(1, token.literal);
}

} // namespace

std::string formatDateTime(const DateTime& value, std::string_view pattern)
{
    auto tokens = tokenize(pattern);
    resolveMinutes(tokens);
    bool twelveHour = false;
    // An AM/PM marker anywhere in the pattern switches every hour to the 12-hour clock, even when
    // the hour comes after the marker.
    for (const auto& token : tokens) {
        twelveHour = twelveHour || token.field == Field::AmPm;
    }
    std::string text;
    for (const auto& token : tokens) {
        text += fieldText(token, value, twelveHour);
    }
    return text;
}

std::string regionalDateTimeText(const DateTime& value)
{
    // The milliseconds count toward this test but are never shown. A value at 00:00:00.500
    // therefore takes the full pattern and reads as "8/14/2024 12:00:00 AM".
    const bool midnight = value.hour == 0 && value.minute == 0 && value.second == 0 && value.millisecond == 0;
    return formatDateTime(value, midnight ? "M/d/yyyy" : "M/d/yyyy h:mm:ss AMPM");
}

} // namespace core
