#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace request {

/** A fault the screen's own code finds (a control it lacks, a value it cannot read), raised with the line of the
 *  routine that met it, which the error box names. */
class ScreenError : public std::runtime_error {
public:
    explicit ScreenError(const std::string& description, std::source_location where = std::source_location::current())
        : std::runtime_error(description)
        , m_line(static_cast<int>(where.line()))
    {
    }

    int line() const { return m_line; }

private:
    int m_line;
};

} // namespace request
