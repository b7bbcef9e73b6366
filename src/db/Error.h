#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace db {

/** The application-error base that class errors are numbered from (0x80040000). */
inline constexpr int32_t vbObjectError = static_cast<int32_t>(0x80040000u);

/** A failed statement or operation: number, source, description, and the server's own message where a server
 *  reported it. what() gives the description. */
class Error : public std::runtime_error {
public:
    Error(int32_t number, std::string source, std::string description, std::string serverMessage = {})
        : std::runtime_error(description)
        , m_number(number)
        , m_source(std::move(source))
        , m_description(std::move(description))
        , m_serverMessage(std::move(serverMessage))
    {
    }

    /** A statement the server refused: the server's message is the description. */
    static Error fromServer(std::string source, std::string serverMessage, int32_t nativeCode = 0)
    {
        return Error(nativeCode, std::move(source), serverMessage, serverMessage);
    }

    int32_t number() const { return m_number; }
    const std::string& source() const { return m_source; }
    const std::string& description() const { return m_description; }
    const std::string& serverMessage() const { return m_serverMessage; }
    /** The source line of the call that ran the failed statement; 0 when not known. */
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }
    /** The text of the statement that failed; empty when the failure was not a statement's. */
    const std::string& statement() const { return m_statement; }
    void setStatement(std::string statement) { m_statement = std::move(statement); }

private:
    int32_t m_number;
    std::string m_source;
    std::string m_description;
    std::string m_serverMessage;
    int m_line = 0;
    std::string m_statement;
};

/** The statement whose failure this is, for the log; empty for an error that is not a failed statement's. */
inline std::string failedStatement(const std::exception& error)
{
    const auto* failed = dynamic_cast<const Error*>(&error);
    return failed ? failed->statement() : std::string();
}

/** A statement stopped by Connection::interrupt before it finished. */
class Interrupted : public Error {
public:
    explicit Interrupted(std::string source)
        : Error(0, std::move(source), "The statement was stopped by a newer one.")
    {
    }
};

} // namespace db
