#pragma once

#include "db/Recordset.h"

#include <QObject>
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace db {
class Connection;
}

namespace ui {

/** Runs a screen's search off the typing thread: a worker reads the statement's first rows with
 *  Connection::openFetching, and the result is shown in the screen's thread. A newer search stops the running one
 *  (Connection::interrupt) and its worker waits for that one to return before its statement starts, so the typing
 *  thread never waits, the connection runs one statement at a time and a superseded result is never shown. */
class SearchRunner {
public:
    /** Shows a search's outcome, in the screen's thread: get() gives the rows or throws the search's Error. */
    using Show = std::function<void(std::future<db::Recordset>& result)>;

    SearchRunner();
    ~SearchRunner();
    SearchRunner(const SearchRunner&) = delete;
    SearchRunner& operator=(const SearchRunner&) = delete;

    /** Starts a search of its first `rows` rows, at once; one still running is stopped and its result dropped. */
    void start(db::Connection& connection, std::string sql, std::size_t rows, Show show);
    /** Waits for the running search's first rows and shows them now; does nothing when none runs. */
    void finish();
    /** Stops the running search and waits for its worker to return; its result, or its error, is never shown. */
    void stop();
    /** Whether a search was started and its result not yet shown or dropped. */
    bool running() const { return m_result.valid(); }

    /** Handles the events waiting (a keystroke's search starts) and shows every running search's result, until
     *  none runs: a script that typed into a screen reads the grid of the text it typed, without waiting on time. */
    static void finishAll();

private:
    void deliver(unsigned generation);

    std::unique_ptr<QObject> m_context; // receives the worker's word that a result is ready
    db::Connection* m_connection = nullptr;
    std::future<db::Recordset> m_result;
    std::shared_ptr<std::atomic<bool>> m_superseded = std::make_shared<std::atomic<bool>>(false);
    Show m_show;
    unsigned m_generation = 0;
};

} // namespace ui
