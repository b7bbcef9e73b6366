#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

/** Where a character of a T-SQL text stands: a report query's parameters belong in the statement itself, and the
 *  query may only read. */
enum class SqlPlace {
    Code, ///< the statement itself
    QuotedText, ///< a text between single quotes, the quotes included
    QuotedName, ///< a name between double quotes or brackets, the delimiters included
    Comment, ///< from "--" to the end of the line, or between "/*" and its "*/" (they nest)
};

/** The place of each byte of the text, as SQL Server reads it. */
std::vector<SqlPlace> sqlPlaces(std::string_view sql);

/** Why the text is not one statement that only reads (a SELECT, or a WITH of common tables and its SELECT): the word
 *  or the second statement found, in a sentence; nothing when it only reads. Quoted texts, quoted names and comments
 *  are not looked into. */
std::optional<std::string> readOnlyRefusal(std::string_view sql);

} // namespace printing
