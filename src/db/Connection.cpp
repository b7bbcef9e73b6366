#include "db/Connection.h"

namespace db {

Recordset Connection::open(const std::string& sql, const std::vector<Parameter>& parameters)
{
    std::lock_guard lock(m_running);
    trace(sql);
    return doOpen(sql, parameters);
}

long Connection::execute(const std::string& sql, const std::vector<Parameter>& parameters)
{
    std::lock_guard lock(m_running);
    trace(sql);
    return doExecute(sql, parameters);
}

Recordset Connection::openFetching(const std::string& sql, std::size_t rows)
{
    std::lock_guard lock(m_running);
    trace(sql);
    return doOpenFetching(sql, rows);
}

Recordset Connection::doOpenFetching(const std::string& sql, std::size_t) { return doOpen(sql, {}); }

void Connection::trace(const std::string& sql) const
{
    if (m_trace)
        m_trace(sql);
}

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    m_connection.beginTrans();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_connection.rollbackTrans();
    } catch (...) {
        // A destructor cannot report; the failed unit of work already reached the caller as its own error.
    }
}

void Transaction::commit()
{
    m_connection.commitTrans();
    m_done = true;
}

} // namespace db
