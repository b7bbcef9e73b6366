#include "db/Connection.h"

#include "db/Error.h"
#include "db/SupportLog.h"

#include <chrono>

namespace db {

namespace {

// Logs a statement with the time it ran, at the log's debug level.
class TimedStatement {
public:
    explicit TimedStatement(const std::string& sql)
        : m_sql(sql)
    {
    }
    ~TimedStatement()
    {
        if (logsStatements())
            logStatement(m_sql, std::chrono::duration<double, std::milli>(Clock::now() - m_started).count());
    }
    TimedStatement(const TimedStatement&) = delete;
    TimedStatement& operator=(const TimedStatement&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    const std::string& m_sql;
    Clock::time_point m_started = Clock::now();
};

// Runs one statement; a failure names the statement and the line of the caller's call, so that two statements of
// one routine are told apart in the error box and the log.
template <typename Run>
auto atLine(const CallLine& where, const std::string& sql, Run&& run)
{
    TimedStatement timed(sql);
    try {
        return run();
    } catch (Error& error) {
        if (error.line() == 0)
            error.setLine(where.line());
        if (error.statement().empty())
            error.setStatement(sql);
        throw;
    }
}

} // namespace

Recordset Connection::open(const std::string& sql, const std::vector<Parameter>& parameters, CallLine where)
{
    std::lock_guard lock(m_running);
    trace(sql);
    return atLine(where, sql, [&] { return doOpen(sql, parameters); });
}

long Connection::execute(const std::string& sql, const std::vector<Parameter>& parameters, CallLine where)
{
    std::lock_guard lock(m_running);
    trace(sql);
    return atLine(where, sql, [&] { return doExecute(sql, parameters); });
}

std::vector<StatementResult> Connection::openResults(const std::string& sql, CallLine where)
{
    std::lock_guard lock(m_running);
    trace(sql);
    return atLine(where, sql, [&] { return doOpenResults(sql); });
}

Recordset Connection::openFetching(const std::string& sql, std::size_t rows, CallLine where)
{
    std::lock_guard lock(m_running);
    trace(sql);
    return atLine(where, sql, [&] { return doOpenFetching(sql, rows); });
}

Recordset Connection::openReadOnly(const std::string& sql, CallLine where)
{
    std::lock_guard lock(m_running);
    trace(sql);
    return atLine(where, sql, [&] { return doOpenReadOnly(sql); });
}

Recordset Connection::doOpenFetching(const std::string& sql, std::size_t) { return doOpen(sql, {}); }

Recordset Connection::doOpenReadOnly(const std::string& sql) { return doOpen(sql, {}); }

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
