#include "db/embedded/StatementFetcher.h"

#include <algorithm>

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
    if (m_statement)
        return stoppable(m_stop, [&] { return m_reader.read(count); });
    const auto first = m_kept.begin() + static_cast<std::ptrdiff_t>(m_keptHandedOut);
    const std::size_t taken = std::min(count, m_kept.size() - m_keptHandedOut);
    std::vector<Recordset::Row> rows(
        std::make_move_iterator(first), std::make_move_iterator(first + static_cast<std::ptrdiff_t>(taken)));
    m_keptHandedOut += taken;
    return rows;
}

void StatementFetcher::readToEnd()
{
    std::lock_guard lock(m_running);
    if (!m_statement)
        return;
    constexpr std::size_t kBatch = 1000;
    for (;;) {
        std::vector<Recordset::Row> rows = stoppable(m_stop, [&] { return m_reader.read(kBatch); });
        const bool end = rows.size() < kBatch;
        m_kept.insert(m_kept.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        if (end)
            break;
    }
    m_statement.reset();
}

} // namespace db::embedded
