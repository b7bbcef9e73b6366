/*
 * Hands out the rest of an open query's rows in chunks: each fetch takes the connection's
 * recursive running lock, then reads through RowReader inside stoppable.
 */
#include "db/embedded/StatementFetcher.h"

namespace db::embedded {

StatementFetcher::StatementFetcher(std::recursive_mutex& running, std::atomic<bool>& stop, sqlite3* handle,
    StatementPtr statement, const std::vector<NamedColumn>& columns)
    : m_running(running)
    , m_stop(stop)
    , m_statement(std::move(statement))
    , m_reader(handle, m_statement.get(), columns)
{
}

std::vector<Recordset::Row> StatementFetcher::fetch(std::size_t count)
{
    std::lock_guard lock(m_running);
    return stoppable(m_stop, [&] { return m_reader.read(count); });
}

} // namespace db::embedded
