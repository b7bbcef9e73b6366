#pragma once

#include "db/CallLine.h"
#include "db/Connection.h"

#include <string>
#include <vector>

namespace db {

/** A text command with positional `?` parameters, built up and then run on a connection. */
class Command {
public:
    Command(Connection& connection, std::string commandText);

    /** Appends the next positional parameter. */
    void addParameter(std::string name, ParameterType type, int size, Value value);

    const std::string& commandText() const { return m_commandText; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }

    /** Runs the command; returns the rows it affected. An Error it throws carries the line of the call. */
    long execute(CallLine where = CallLine::current());
    /** Runs the command and returns its first result with columns. */
    Recordset open(CallLine where = CallLine::current());

private:
    Connection& m_connection;
    std::string m_commandText;
    std::vector<Parameter> m_parameters;
};

} // namespace db
