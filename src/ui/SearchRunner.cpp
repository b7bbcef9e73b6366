#include "ui/SearchRunner.h"

#include "db/Connection.h"
#include "db/Error.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <vector>

namespace ui {

namespace {

// The runners of the screens open now; touched in the screens' thread only.
std::vector<SearchRunner*>& runners()
{
    static std::vector<SearchRunner*> all;
    return all;
}

// An interrupt that arrives before the statement starts stops nothing (each call clears the request as it starts),
// so stop() repeats it this often until the worker returns.
constexpr std::chrono::milliseconds kInterruptAgain(1);

} // namespace

SearchRunner::SearchRunner()
    : m_context(std::make_unique<QObject>())
{
    runners().push_back(this);
}

SearchRunner::~SearchRunner()
{
    stop();
    std::erase(runners(), this);
}

void SearchRunner::start(db::Connection& connection, std::string sql, std::size_t rows, Show show)
{
    // The search still running is told to stop, and the new one waits for it on its own worker: the typing thread
    // does not wait, and the connection still runs one statement at a time.
    std::future<db::Recordset> before = std::move(m_result);
    if (before.valid()) {
        m_superseded->store(true);
        m_connection->interrupt();
    }
    m_superseded = std::make_shared<std::atomic<bool>>(false);
    m_connection = &connection;
    m_show = std::move(show);
    const unsigned generation = ++m_generation;
    m_result = std::async(std::launch::async,
        [this, &connection, before = std::move(before), superseded = m_superseded, sql = std::move(sql), rows,
            context = m_context.get(), generation]() mutable {
            // Posted however the search ends; a result superseded meanwhile is dropped by its generation.
            struct Notify {
                SearchRunner* runner;
                QObject* context;
                unsigned generation;
                ~Notify()
                {
                    QMetaObject::invokeMethod(
                        context, [r = runner, g = generation] { r->deliver(g); }, Qt::QueuedConnection);
                }
            } notify{this, context, generation};
            if (before.valid()) {
                before.wait();
                before = {}; // releases the search before, its worker and its rows, so no chain of them builds up
            }
            if (*superseded) // stopped before it began: the interrupt would have found nothing running
                throw db::Interrupted("SearchRunner");
            return connection.openFetching(sql, rows);
        });
}

void SearchRunner::finish()
{
    if (running())
        deliver(m_generation);
}

void SearchRunner::stop()
{
    if (!running())
        return;
    m_superseded->store(true);
    ++m_generation;
    do
        m_connection->interrupt();
    while (m_result.wait_for(kInterruptAgain) != std::future_status::ready);
    // Dropped unread: the outcome of a search the user no longer waits for, its Interrupted error included.
    m_result = {};
}

void SearchRunner::deliver(unsigned generation)
{
    if (generation != m_generation || !running())
        return;
    std::future<db::Recordset> result = std::move(m_result);
    result.wait();
    m_show(result);
}

void SearchRunner::finishAll()
{
    for (;;) {
        QCoreApplication::processEvents();
        const auto& all = runners();
        const auto busy = std::find_if(all.begin(), all.end(), [](const SearchRunner* r) { return r->running(); });
        if (busy == all.end())
            return;
        (*busy)->finish();
    }
}

} // namespace ui
