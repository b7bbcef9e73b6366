/*
 * Classifies each byte of a T-SQL text as code, quoted text, quoted name or comment, then checks
 * that the text is one statement that only reads. sqlPlaces runs first, and readOnlyRefusal looks
 * only at bytes it marked as code, so words inside quotes or comments are never matched. The walk
 * gives the first problem it meets as a sentence. Words are upper-cased and compared against a
 * fixed list of words that write.
 */
#include "printing/ReadOnlyQuery.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace printing {

namespace {

// Words that write, run something or change the session: none of them belongs in a query that only reads.
constexpr std::array<std::string_view, 29> kWritingWords
    = {"ALTER", "BACKUP", "BEGIN", "BULK", "COMMIT", "CREATE", "DBCC", "DECLARE", "DELETE", "DENY", "DROP", "EXEC",
        "EXECUTE", "GRANT", "INSERT", "INTO", "KILL", "MERGE", "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "RESTORE",
        "REVOKE", "ROLLBACK", "SET", "SHUTDOWN", "TRUNCATE", "UPDATE", "USE"};

// Bytes of 0x80 and above count as word bytes, so multibyte UTF-8 letters stay inside a word. '@',
// '#' and '$' do too, so "@SET" is one word, not SET.
bool isWordByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || c == '_' || c == '@' || c == '#' || c == '$' || byte >= 0x80;
}

std::string upper(std::string_view word)
{
    std::string out(word);
    // The lambda takes unsigned char so bytes above 0x7F never reach toupper as negative values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

} // namespace

std::vector<SqlPlace> sqlPlaces(std::string_view sql)
{
    // Every byte starts as Code; only quoted runs and comments are overwritten below.
    std::vector<SqlPlace> places(sql.size(), SqlPlace::Code);
    std::size_t i = 0;
    // Marks from `from` up to and including the closing delimiter, a doubled one standing for itself.
    const auto quoted = [&](std::size_t from, char close, SqlPlace place) {
        // Scanning starts after the opening delimiter. At a doubled closing delimiter both bytes
        // are skipped, so 'it''s' stays one quoted run.
        std::size_t end = from + 1;
        while (end < sql.size()) {
            if (sql[end] == close) {
                if (end + 1 < sql.size() && sql[end + 1] == close) {
                    end += 2;
                    continue;
                }
                break;
            }
            ++end;
        }
        // The +1 includes the closing delimiter: for "'ab'" from 0 the close is at 3, end becomes
        // 4, and bytes 0 to 3 are marked. An unclosed quote runs to the end of the text, and min
        // keeps end within it.
        end = std::min(end + 1, sql.size());
        std::fill(places.begin() + static_cast<std::ptrdiff_t>(from), places.begin() + static_cast<std::ptrdiff_t>(end),
            place);
        return end;
    };
    while (i < sql.size()) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        if (c == '\'') {
            i = quoted(i, '\'', SqlPlace::QuotedText);
        } else if (c == '"') {
            i = quoted(i, '"', SqlPlace::QuotedName);
        } else if (c == '[') {
            i = quoted(i, ']', SqlPlace::QuotedName);
        } else if (c == '-' && next == '-') {
            // find gives npos when no newline follows, so min clamps to the text's end. The
            // newline itself stays Code.
            const std::size_t end = std::min(sql.find('\n', i), sql.size());
            std::fill(places.begin() + static_cast<std::ptrdiff_t>(i),
                places.begin() + static_cast<std::ptrdiff_t>(end), SqlPlace::Comment);
            i = end;
        } else if (c == '/' && next == '*') {
            std::size_t end = i + 2;
            for (int depth = 1; end < sql.size() && depth > 0; ++end) {
                if (sql.compare(end, 2, "/*") == 0)
                    ++depth, ++end;
                else if (sql.compare(end, 2, "*/") == 0)
                    --depth, ++end;
            }
            end = std::min(end, sql.size());
            std::fill(places.begin() + static_cast<std::ptrdiff_t>(i),
                places.begin() + static_cast<std::ptrdiff_t>(end), SqlPlace::Comment);
            i = end;
        } else {
            ++i;
        }
    }
    return places;
}

std::optional<std::string> readOnlyRefusal(std::string_view sql)
{
    const std::vector<SqlPlace> places = sqlPlaces(sql);
    bool first = true;
    bool ended = false; // a ";" closed the statement
    for (std::size_t i = 0; i < sql.size();) {
        // Whitespace and every non-code byte separate words without being looked into.
        if (places[i] != SqlPlace::Code || std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
            continue;
        }
        if (sql[i] == ';') {
            // A ";" before any word does not end a statement. After "SELECT 1;" only whitespace,
            // comments or more semicolons may follow; "SELECT 1; SELECT 2" is refused at the
            // second S.
            ended = !first;
            ++i;
            continue;
        }
        if (ended)
            return "A query that only reads is one statement; a second one follows the \";\".";
        // A non-word code byte such as '(' or ',' is passed over, unless nothing has been read
        // yet.
        if (!isWordByte(sql[i])) {
            if (first)
                return "A query that only reads begins with SELECT or WITH.";
            ++i;
            continue;
        }
        std::size_t end = i;
        // A word ends at the first byte that is not code or not a word byte, so a quote or comment
        // right after letters ends it.
        while (end < sql.size() && places[end] == SqlPlace::Code && isWordByte(sql[end]))
            ++end;
        const std::string word = upper(sql.substr(i, end - i));
        // Only the first word must be SELECT or WITH. Every word, the first included, is checked
        // against the list, so "WITH x AS (SELECT 1) DELETE FROM x" is refused for DELETE.
        if (first && word != "SELECT" && word != "WITH")
            return "A query that only reads begins with SELECT or WITH, not " + word + ".";
        if (std::find(kWritingWords.begin(), kWritingWords.end(), word) != kWritingWords.end())
            return "A query that only reads holds no " + word + ".";
        first = false;
        i = end;
    }
    // No word was found: the text held only whitespace, semicolons, quotes or comments.
    if (first)
        return "The query is empty.";
    return std::nullopt;
}

} // namespace printing
