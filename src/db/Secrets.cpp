/*
 * Finds PWD= values in connection-string text. maskPasswords copies the text with each value
 * replaced by four stars, and hideSecretArguments overwrites the values in place. Both walk the
 * values with nextPasswordValue, which uses connectionPartEnd to find where a value ends.
 */
#include "db/Secrets.h"

#include "db/ConnectionString.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tuple>

namespace db {

namespace {

/** The [begin, end) of each PWD= value in text, found in turn from position from; npos when there is none. */
std::pair<std::size_t, std::size_t> nextPasswordValue(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i + 4 <= text.size(); ++i) {
        // The key counts only at the start of the text or after ';', ':' or a space, so a longer
        // key that merely ends in PWD= is left alone.
        const bool keyStart = i == 0 || text[i - 1] == ';' || text[i - 1] == ':' || text[i - 1] == ' ';
        const bool key = std::toupper(static_cast<unsigned char>(text[i])) == 'P'
            && std::toupper(static_cast<unsigned char>(text[i + 1])) == 'W'
            && std::toupper(static_cast<unsigned char>(text[i + 2])) == 'D' && text[i + 3] == '=';
        if (!keyStart || !key)
            continue;
        return {i + 4, connectionPartEnd(text, i)};
    }
    return {std::string_view::npos, std::string_view::npos};
}

} // namespace

std::string maskPasswords(std::string_view text)
{
    std::string masked;
    std::size_t copied = 0;
    for (auto [begin, end] = nextPasswordValue(text, 0); begin != std::string_view::npos;
         std::tie(begin, end) = nextPasswordValue(text, end)) {
        // Only the value is replaced and the key is kept, and the search resumes at the part's
        // end: "PWD=x;PWD=y" becomes "PWD=****;PWD=****".
        masked.append(text.substr(copied, begin - copied)).append("****");
        copied = end;
    }
    return masked.append(text.substr(copied));
}

void hideSecretArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        const std::size_t length = std::strlen(argument);
        // The argument after --password is starred whole, with or without a PWD= key; filling in
        // place keeps every argument's length.
        if (std::strcmp(argv[i - 1], "--password") == 0) {
            std::fill(argument, argument + length, '*');
            continue;
        }
        const std::string_view text(argument, length);
        for (auto [begin, end] = nextPasswordValue(text, 0); begin != std::string_view::npos;
             std::tie(begin, end) = nextPasswordValue(text, end))
            std::fill(argument + begin, argument + end, '*');
    }
}

} // namespace db
