#include "db/embedded/tsql/TextRules.h"

namespace db::embedded::tsql {

namespace {

/** The code point of the UTF-8 character at text[at] (a stray byte stands for itself); length is its byte length. */
char32_t decode(std::string_view text, size_t at, size_t& length)
{
    length = characterLength(text, at);
    auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    switch (length) {
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
        return byte(0);
    }
}

/** The folded character at text[at]: ASCII bytes fold without decoding, the common case of the collation. */
char32_t foldedAt(std::string_view text, size_t at, size_t& length)
{
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
        length = 1;
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    }
    return lowerLetter(decode(text, at, length));
}

std::string_view trimTrailingBlanks(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

/** Matches a [...] class at pattern[at] against c; sets length to the class's length in the pattern. False with
 *  length 0 when the bracket is not closed (it is then an ordinary character). */
bool matchClass(std::string_view pattern, size_t at, char32_t folded, size_t& length)
{
    size_t close = pattern.find(']', at + 2); // "[]...]" keeps a leading ] as a member
    if (close == std::string_view::npos) {
        length = 0;
        return false;
    }
    length = close - at + 1;
    std::string_view members = pattern.substr(at + 1, close - at - 1);
    bool negated = !members.empty() && members.front() == '^';
    if (negated) {
        members.remove_prefix(1);
    }
    bool found = false;
    size_t i = 0;
    while (i < members.size() && !found) {
        size_t firstLength = 0;
        char32_t first = foldedAt(members, i, firstLength);
        size_t dash = i + firstLength;
        if (dash + 1 < members.size() && members[dash] == '-') {
            size_t lastLength = 0;
            char32_t last = foldedAt(members, dash + 1, lastLength);
            found = folded >= first && folded <= last;
            i = dash + 1 + lastLength;
        } else {
            found = folded == first;
            i = dash;
        }
    }
    return found != negated;
}

/** Matches one pattern element (not %) at pattern[p] against the character at text[t]. */
bool matchOne(
    std::string_view text, size_t t, std::string_view pattern, size_t p, size_t& textLength, size_t& patternLength)
{
    char32_t folded = foldedAt(text, t, textLength);
    patternLength = 1;
    char element = pattern[p];
    if (element == '_') {
        return true;
    }
    if (element == '[') {
        size_t classLength = 0;
        bool matched = matchClass(pattern, p, folded, classLength);
        if (classLength > 0) {
            patternLength = classLength;
            return matched;
        }
    }
    return foldedAt(pattern, p, patternLength) == folded;
}

} // namespace

char32_t lowerLetter(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    switch (c) {
    case 0x152: // OE ligature, S and Z with caron: the letters of Windows-1252 outside Latin-1
    case 0x160:
    case 0x17D:
        return c + 1;
    case 0x178: // Y with diaeresis
        return 0xFF;
    default:
        return c;
    }
}

char32_t upperLetter(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return c - 0x20;
    }
    switch (c) {
    case 0x153:
    case 0x161:
    case 0x17E:
        return c - 1;
    case 0xFF:
        return 0x178;
    default:
        return c;
    }
}

std::string mapLetters(std::string_view text, char32_t (*map)(char32_t))
{
    std::string result;
    result.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t length = 0;
        char32_t c = decode(text, at, length);
        char32_t mapped = map(c);
        if (mapped == c) {
            result.append(text.substr(at, length));
        } else if (mapped < 0x80) {
            result += static_cast<char>(mapped);
        } else {
            result += static_cast<char>(0xC0 | mapped >> 6); // every mapped letter is below U+0800
            result += static_cast<char>(0x80 | (mapped & 0x3F));
        }
        at += length;
    }
    return result;
}

size_t characterLength(std::string_view text, size_t at)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return at + length <= text.size() ? length : 1;
}

int compareText(std::string_view a, std::string_view b)
{
    a = trimTrailingBlanks(a);
    b = trimTrailingBlanks(b);
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        size_t lengthA = 0;
        size_t lengthB = 0;
        char32_t x = foldedAt(a, i, lengthA);
        char32_t y = foldedAt(b, j, lengthB);
        if (x != y) {
            return x < y ? -1 : 1;
        }
        i += lengthA;
        j += lengthB;
    }
    return i == a.size() && j == b.size() ? 0 : (i == a.size() ? -1 : 1);
}

bool likeMatch(std::string_view text, std::string_view pattern)
{
    // Greedy matching with backtracking to the last %, which is enough because % is the only repetition.
    size_t t = 0;
    size_t p = 0;
    size_t starPattern = std::string_view::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '%') {
            starPattern = ++p;
            starText = t;
            continue;
        }
        size_t textLength = 0;
        size_t patternLength = 0;
        if (p < pattern.size() && matchOne(text, t, pattern, p, textLength, patternLength)) {
            t += textLength;
            p += patternLength;
            continue;
        }
        if (starPattern == std::string_view::npos) {
            return false;
        }
        starText += characterLength(text, starText);
        t = starText;
        p = starPattern;
    }
    while (p < pattern.size() && pattern[p] == '%') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace db::embedded::tsql
