/*
 * Collects a command text and its positional parameters, then hands both, with the caller's line,
 * to the connection's execute or open, which serialise, trace and tag errors.
 */
#include "db/Command.h"

namespace db {

Command::Command(Connection& connection, std::string commandText)
    : m_connection(connection)
    , m_commandText(std::move(commandText))
{
}

void Command::addParameter(std::string name, ParameterType type, int size, Value value)
{
    m_parameters.push_back({std::move(name), type, size, std::move(value)});
}

long Command::execute(CallLine where) { return m_connection.execute(m_commandText, m_parameters, where); }

Recordset Command::open(CallLine where) { return m_connection.open(m_commandText, m_parameters, where); }

} // namespace db
