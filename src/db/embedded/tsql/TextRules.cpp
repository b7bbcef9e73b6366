#include "db/embedded/tsql/TextRules.h"

namespace db::embedded::tsql {

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimTrailingBlanks(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

/** Matches a [...] class at pattern[at] against c; sets length to the class's length in the pattern. False with
 *  length 0 when the bracket is not closed (it is then an ordinary character). */
bool matchClass(std::string_view pattern, size_t at, char c, size_t& length)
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
    char folded = fold(c);
    bool found = false;
    for (size_t i = 0; i < members.size() && !found; ++i) {
        if (i + 2 < members.size() && members[i + 1] == '-') {
            found = folded >= fold(members[i]) && folded <= fold(members[i + 2]);
            i += 2;
        } else {
            found = folded == fold(members[i]);
        }
    }
    return found != negated;
}

/** Matches one pattern element (not %) at pattern[p] against the character at text[t]. */
bool matchOne(
    std::string_view text, size_t t, std::string_view pattern, size_t p, size_t& textLength, size_t& patternLength)
{
    textLength = characterLength(text, t);
    patternLength = 1;
    char element = pattern[p];
    if (element == '_') {
        return true;
    }
    if (element == '[') {
        size_t classLength = 0;
        bool matched = matchClass(pattern, p, text[t], classLength);
        if (classLength > 0) {
            patternLength = classLength;
            return matched;
        }
    }
    textLength = 1;
    return fold(element) == fold(text[t]);
}

} // namespace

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
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        unsigned char x = static_cast<unsigned char>(fold(a[i]));
        unsigned char y = static_cast<unsigned char>(fold(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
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
