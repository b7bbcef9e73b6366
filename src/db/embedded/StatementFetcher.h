#pragma once

#include "db/Error.h"
#include "db/Recordset.h"
#include "db/embedded/ResultReader.h"
#include "db/embedded/SqliteSupport.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace db::embedded {

/** Runs one call of the connection: clears the stop flag as it starts and reports a statement that the flag
 *  stopped as db::Interrupted. */
template <class Call>
auto stoppable(std::atomic<bool>& stop, Call&& call)
{
    stop = false;
    try {
        return call();
    } catch (const Error& error) {
        if ((error.number() & 0xff) == SQLITE_INTERRUPT)
            throw Interrupted(errorSource);
        throw;
    }
}

/** The rest of a query's rows, read from its open statement as Recordset::fetchMore asks; the statement is
 *  finalized with the fetcher. Each fetch holds the connection's running lock and can be stopped like a statement. */
class StatementFetcher : public RowFetcher {
public:
    StatementFetcher(std::recursive_mutex& running, std::atomic<bool>& stop, sqlite3* handle, StatementPtr statement,
        const std::vector<NamedColumn>& columns);

    std::vector<Recordset::Row> fetch(std::size_t count) override;
    /** The columns, typed as RowReader::columns types them from these rows. */
    std::vector<Column> columns(const std::vector<Recordset::Row>& rows) const { return m_reader.columns(rows); }

private:
    std::recursive_mutex& m_running;
    std::atomic<bool>& m_stop;
    StatementPtr m_statement;
    RowReader m_reader;
};

} // namespace db::embedded
