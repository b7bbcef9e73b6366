#pragma once

#include <stdexcept>
#include <string>

namespace db::embedded::tsql {

/** A place in the statement text: line and column count from 1. */
struct SourcePos {
    int line = 1;
    int column = 1;
};

/** A statement that cannot be translated: bad syntax, a construct outside the supported subset, or a name that
 *  does not resolve. what() ends with the position, as in "Incorrect syntax near 'FROM'. (at 1:8)". */
class TranslateError : public std::runtime_error {
public:
    TranslateError(const std::string& message, SourcePos pos);

    /** The message without the position. */
    const std::string& message() const { return m_message; }
    SourcePos pos() const { return m_pos; }

private:
    std::string m_message;
    SourcePos m_pos;
};

/** Throws TranslateError for a construct outside the supported subset. */
[[noreturn]] void unsupported(const std::string& construct, SourcePos pos);

} // namespace db::embedded::tsql
