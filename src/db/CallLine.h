#pragma once

namespace db {

/** The source line of a call into the access layer, taken at the caller, so that a failed statement's error names
 *  it. std::source_location would do, but clang 14 (the fuzzing build) does not offer it with this standard library. */
class CallLine {
public:
    static constexpr CallLine current(int line = __builtin_LINE()) { return CallLine(line); }
    constexpr int line() const { return m_line; }

private:
    constexpr explicit CallLine(int line)
        : m_line(line)
    {
    }
    int m_line;
};

} // namespace db
