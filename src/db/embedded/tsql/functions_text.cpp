// Text functions with SQL Server's rules: + on text, LIKE patterns, PATINDEX, SUBSTRING, REPLACE, LEN, ...
#include "db/embedded/tsql/FunctionSupport.h"
#include "db/embedded/tsql/TextRules.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace db::embedded::tsql::detail {

namespace {

/** Byte offset of the character at 0-based character position `position`, or text.size() past the end. */
size_t offsetOfCharacter(std::string_view text, int64_t position)
{
    // Walks forward by characterLength, so a position counts characters, not bytes. A position
    // past the last character stops the loop at text.size(). This lets callers slice with substr
    // without overrunning the text.
    size_t offset = 0;
    for (int64_t i = 0; i < position && offset < text.size(); ++i) {
        offset += characterLength(text, offset);
    }
    return offset;
}

// Counts characters by stepping with characterLength, so multi-byte characters count once; empty
// text gives 0. LEN, RIGHT, CHARINDEX and STUFF depend on this count.
int64_t characterCount(std::string_view text)
{
    int64_t count = 0;
    for (size_t offset = 0; offset < text.size(); offset += characterLength(text, offset)) {
        ++count;
    }
    return count;
}

/** The characters at 1-based positions [start, start + length) that exist. */
std::string_view characters(std::string_view text, int64_t start, int64_t length)
{
    // The end is taken before start is raised to 1, so a start below 1 uses up part of the length.
    // Start 0 with length 3 gives end 3, and only characters 1 and 2 come back. Start -2 with
    // length 3 gives end 1, which is not past start 1, so the result is empty.
    int64_t end = start + length;
    start = std::max<int64_t>(start, 1);
    if (end <= start) {
        return {};
    }
    size_t from = offsetOfCharacter(text, start - 1);
    // The end is counted from `from` on the rest of the text, so it never scans the prefix twice.
    // A length running past the end clamps to the text's size.
    size_t to = offsetOfCharacter(text.substr(from), end - start) + from;
    return text.substr(from, to - from);
}

// Only ASCII letters fold, so bytes of multi-byte characters must match exactly.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/** Byte offset of needle in text from `from`, ignoring case; npos when absent. */
size_t findNoCase(std::string_view text, std::string_view needle, size_t from)
{
    // Plain scan from each offset, trying every possible start. An empty needle matches at `from`
    // whenever from is within the text.
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < needle.size() && fold(text[i + j]) == fold(needle[j])) {
            ++j;
        }
        if (j == needle.size()) {
            return i;
        }
    }
    return std::string_view::npos;
}

void plus(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Null on either side gives Null, as SQL Server's + does.
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        std::string joined(textOf(argv[0]));
        joined += textOf(argv[1]);
        resultText(context, joined);
        return;
    }
    // A number with text (or two numbers): the text is read as a number, as SQL Server converts it.
    NumberText left;
    NumberText right;
    // numberOf sets the conversion error itself when it fails, so returning is enough. 'abc' + 1
    // ends here.
    if (!numberOf(context, argv[0], "int", left) || !numberOf(context, argv[1], "int", right)) {
        return;
    }
    // Two integral operands stay integers, so 1 + '2' is 3. A fractional side switches to doubles,
    // so 1 + '2.5' is 3.5.
    if (left.integral && right.integral) {
        sqlite3_result_int64(context, left.integer + right.integer);
    } else {
        sqlite3_result_double(context, left.real + right.real);
    }
}

/** A LIKE pattern with an escape character written without it: each escaped character in brackets ([%], [_],
 *  [[]), which match it alone. */
std::string unescapedPattern(std::string_view pattern, std::string_view escape)
{
    // Moves one whole character at a time. An escape character in the last position has nothing to
    // escape, so it is kept literally.
    std::string result;
    for (size_t i = 0; i < pattern.size(); i += characterLength(pattern, i)) {
        std::string_view c = pattern.substr(i, characterLength(pattern, i));
        if (c != escape || i + c.size() >= pattern.size()) {
            result += c;
            continue;
        }
        // Skips the escape character and takes the one after it. The loop's step then moves past
        // that escaped character too. With escape '!', the pattern '10!%' becomes '10[%]'.
        i += c.size();
        std::string_view escaped = pattern.substr(i, characterLength(pattern, i));
        result += escaped == "]" ? std::string(escaped) : '[' + std::string(escaped) + ']';
    }
    return result;
}

void like(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view text = textOf(argv[0]);
    std::string unescaped;
    if (argc > 2) {
        std::string_view escape = textOf(argv[2]);
        // The escape must be exactly one character: empty text or text of two characters is
        // rejected.
        if (escape.empty() || characterLength(escape, 0) != escape.size()) {
            std::string message
                = "The invalid escape character \"" + std::string(escape) + "\" was specified in a LIKE predicate.";
            sqlite3_result_error(context, message.c_str(), -1);
            return;
        }
        unescaped = unescapedPattern(textOf(argv[1]), escape);
    }
    // The view points into `unescaped`, which is declared outside the if block. This keeps the
    // view valid for both likeMatch calls below.
    std::string_view pattern = argc > 2 ? std::string_view(unescaped) : textOf(argv[1]);
    // Trailing blanks of the matched value do not count; those of the pattern do.
    std::string_view trimmed = text;
    // Only spaces are trimmed here; tabs and newlines still count.
    while (!trimmed.empty() && trimmed.back() == ' ') {
        trimmed.remove_suffix(1);
    }
    // Only a value that had blanks to trim is matched a second time: a name search meets thousands of names.
    const bool match = likeMatch(text, pattern) || (trimmed.size() < text.size() && likeMatch(trimmed, pattern));
    sqlite3_result_int(context, match ? 1 : 0);
}

void patindex(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view pattern = textOf(argv[0]);
    std::string_view text = textOf(argv[1]);
    // Without a leading %, the pattern must match from the first character. The answer can then
    // only be 1 or 0.
    if (pattern.empty() || pattern.front() != '%') {
        sqlite3_result_int(context, likeMatch(text, pattern) ? 1 : 0);
        return;
    }
    // With a leading %, the rest of the pattern is tried against each suffix, and the first
    // matching suffix gives the 1-based character position. PATINDEX('%b%', 'abc') fails on "abc",
    // then matches "bc" with "b%", giving 2. Empty text gives 0.
    std::string_view rest = pattern.substr(1);
    int64_t position = 1;
    for (size_t offset = 0; offset < text.size(); offset += characterLength(text, offset), ++position) {
        if (likeMatch(text.substr(offset), rest)) {
            sqlite3_result_int64(context, position);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

void charindex(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view needle = textOf(argv[0]);
    std::string_view text = textOf(argv[1]);
    // A start below 1 counts as 1.
    int64_t start = argc > 2 ? std::max<int64_t>(sqlite3_value_int64(argv[2]), 1) : 1;
    // The search starts at the byte offset of the start character. The byte offset it finds is
    // turned back into a character position. CHARINDEX('b', 'abcb', 3) searches from byte 2, finds
    // byte 3, and returns the count of "abc" plus 1, which is 4.
    size_t found = findNoCase(text, needle, offsetOfCharacter(text, start - 1));
    sqlite3_result_int64(context, found == std::string_view::npos ? 0 : characterCount(text.substr(0, found)) + 1);
}

void substring(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    // Only the length is checked. A start of 0 or below is handled by characters, which shortens
    // the result.
    int64_t length = sqlite3_value_int64(argv[2]);
    if (length < 0) {
        sqlite3_result_error(context, "Invalid length parameter passed to the substring function.", -1);
        return;
    }
    resultText(context, characters(textOf(argv[0]), sqlite3_value_int64(argv[1]), length));
}

void left(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    int64_t length = sqlite3_value_int64(argv[1]);
    if (length < 0) {
        sqlite3_result_error(context, "Invalid length parameter passed to the left function.", -1);
        return;
    }
    resultText(context, characters(textOf(argv[0]), 1, length));
}

void right(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    int64_t length = sqlite3_value_int64(argv[1]);
    if (length < 0) {
        sqlite3_result_error(context, "Invalid length parameter passed to the right function.", -1);
        return;
    }
    std::string_view text = textOf(argv[0]);
    // A length longer than the text gives a start below 1. Then characters returns the whole text:
    // "abc" with length 5 has start -1 and end 4, which gives "abc". A length of 0 gives an empty
    // result.
    resultText(context, characters(text, characterCount(text) - length + 1, length));
}

void space(sqlite3_context* context, int, sqlite3_value** argv)
{
    // A negative count gives Null rather than an error. Counts above 8000 are cut to 8000 blanks.
    if (isNull(argv[0]) || sqlite3_value_int64(argv[0]) < 0) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, std::string(static_cast<size_t>(std::min<int64_t>(sqlite3_value_int64(argv[0]), 8000)), ' '));
}

void replace(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view text = textOf(argv[0]);
    std::string sought(textOf(argv[1]));
    std::string replacement(textOf(argv[2]));
    // An empty search string would match at every offset, so the text is returned unchanged.
    if (sought.empty()) {
        resultText(context, text);
        return;
    }
    std::string result;
    size_t from = 0;
    // The default collation ignores case, so REPLACE finds 'p' in 'P12'.
    for (size_t found = findNoCase(text, sought, 0); found != std::string_view::npos;
         found = findNoCase(text, sought, from)) {
        result.append(text.substr(from, found - from));
        result += replacement;
        from = found + sought.size();
    }
    result.append(text.substr(from));
    resultText(context, result);
}

void len(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view text = textOf(argv[0]);
    // Only trailing spaces are dropped; leading ones count. LEN('ab  ') is 2.
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    sqlite3_result_int64(context, characterCount(text));
}

/** tsql_padded(text, n): char(n), blanks added up to n characters. */
void padded(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    std::string text(textOf(argv[0]));
    // The text is never cut: a text already as long as n, or longer, has a missing count of 0 or
    // less and stays unchanged.
    int64_t missing = sqlite3_value_int64(argv[1]) - characterCount(text);
    text.append(static_cast<size_t>(std::max<int64_t>(missing, 0)), ' ');
    resultText(context, text);
}

/** tsql_datalength(value, bytes): the bytes a value takes, its trailing blanks counted; bytes is the size of its
 *  type when fixed, 0 for text (a byte a character, as varchar holds Windows-1252). */
void datalength(sqlite3_context* context, int, sqlite3_value** argv)
{
    int64_t bytes = sqlite3_value_int64(argv[1]);
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_TEXT:
        // A fixed type's size given in bytes wins. Otherwise text is counted by characters,
        // trailing blanks included.
        sqlite3_result_int64(context, bytes > 0 ? bytes : characterCount(textOf(argv[0])));
        return;
    default:
        // Any other value, including floats, counts 8 bytes, while integers count 4.
        sqlite3_result_int64(context, bytes > 0 ? bytes : sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? 4 : 8);
    }
}

/** tsql_replicate(text, n): text n times, up to 8,000 characters; Null for a negative n. */
void replicate(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv) || sqlite3_value_int64(argv[1]) < 0) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view text = textOf(argv[0]);
    std::string result;
    // The limit is checked in bytes before each copy, so only whole copies are added. 'abc' 3000
    // times stops at 2,666 copies (7,998 bytes).
    for (int64_t i = 0; i < sqlite3_value_int64(argv[1]) && result.size() + text.size() <= 8000; ++i) {
        result += text;
    }
    resultText(context, result);
}

/** tsql_stuff(text, start, length, insert): length characters from start replaced by insert; Null for a start
 *  outside the text or a negative length. */
void stuff(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Only the first three arguments are checked for Null here.
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view text = textOf(argv[0]);
    int64_t start = sqlite3_value_int64(argv[1]);
    int64_t length = sqlite3_value_int64(argv[2]);
    int64_t count = characterCount(text);
    // A start past the last character gives Null. A length reaching past the end is cut by
    // characters.
    if (start < 1 || start > count || length < 0) {
        sqlite3_result_null(context);
        return;
    }
    // The result keeps the characters before start, then the insert, then everything from start +
    // length on. STUFF('abcdef', 2, 3, 'XY') gives "a" + "XY" + "ef", which is "aXYef".
    std::string result(characters(text, 1, start - 1));
    result += textOf(argv[3]);
    // count as the length always reaches the end of the text.
    result += characters(text, start + length, count);
    resultText(context, result);
}

// SQLite passes byte lengths with text that is not null-terminated, so views are built from
// pointer and length. Ordering comes from compareText.
int collate(void*, int leftLength, const void* left, int rightLength, const void* right)
{
    return compareText({static_cast<const char*>(left), static_cast<size_t>(leftLength)},
        {static_cast<const char*>(right), static_cast<size_t>(rightLength)});
}

template <char32_t (*Map)(char32_t)>
void mapCase(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
    } else {
        resultText(context, mapLetters(textOf(argv[0]), Map));
    }
}

/** tsql_char(n): the character of code n in Windows-1252; Null outside 0 to 255. */
void character(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Windows-1252 places these characters at 0x80 to 0x9F; 0 marks the codes it leaves unused.
    static constexpr char32_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
        0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    // The code is read before the Null check. The Null check still decides, so a Null argument
    // gives Null.
    int64_t code = sqlite3_value_int64(argv[0]);
    if (isNull(argv[0]) || code < 0 || code > 255) {
        sqlite3_result_null(context);
        return;
    }
    // Codes 0x80 to 0x9F with a nonzero table entry take that entry. Zero entries and all other
    // codes keep the code itself.
    char32_t c = code >= 0x80 && code < 0xA0 && high[code - 0x80] ? high[code - 0x80] : static_cast<char32_t>(code);
    std::string text;
    // Encodes as UTF-8 in one to three bytes, which covers every value the table or the range 0 to
    // 255 can give. Code 0xE9 is below 0x800, so it becomes the two bytes 0xC3 and 0xA9.
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    resultText(context, text);
}

} // namespace

void registerTextFunctions(sqlite3* handle)
{
    // A failure to register the collation throws, with SQLite's message for the handle. Several
    // names are registered once for each argument count they accept, such as tsql_like with 2 and
    // 3 arguments.
    if (sqlite3_create_collation_v2(handle, "TSQL_CI", SQLITE_UTF8, nullptr, collate, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("registering the collation TSQL_CI: ") + sqlite3_errmsg(handle));
    }
    define(handle, "tsql_plus", 2, plus);
    define(handle, "tsql_like", 2, like);
    define(handle, "tsql_like", 3, like);
    define(handle, "tsql_padded", 2, padded);
    define(handle, "tsql_datalength", 2, datalength);
    define(handle, "tsql_replicate", 2, replicate);
    define(handle, "tsql_stuff", 4, stuff);
    define(handle, "tsql_patindex", 2, patindex);
    define(handle, "tsql_charindex", 2, charindex);
    define(handle, "tsql_charindex", 3, charindex);
    define(handle, "tsql_substring", 3, substring);
    define(handle, "tsql_left", 2, left);
    define(handle, "tsql_right", 2, right);
    define(handle, "tsql_space", 1, space);
    define(handle, "tsql_replace", 3, replace);
    define(handle, "tsql_len", 1, len);
    define(handle, "tsql_upper", 1, mapCase<upperLetter>);
    define(handle, "tsql_lower", 1, mapCase<lowerLetter>);
    define(handle, "tsql_char", 1, character);
}

} // namespace db::embedded::tsql::detail
