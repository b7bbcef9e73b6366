/*
 * Runs SQL batches for the command-line shell. run() first checks whether the batch is a SET
 * STATISTICS TIME switch, which it handles itself by changing m_timing without sending anything.
 * Otherwise it calls runOnce() the asked number of times and stops at the first failure. runOnce()
 * sends the batch, prints each result to out, and writes one message to err through report() on an
 * error. m_printed persists across batches, so results from separate batches are still separated
 * by blank lines.
 */
#include "invsql/BatchRunner.h"

#include "db/Error.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <ostream>
#include <sstream>

namespace invsql {

namespace {

/** ON or OFF for a batch that is only `SET STATISTICS TIME ON|OFF` (any case, an optional semicolon); nothing for
 *  any other batch. */
std::optional<bool> statisticsTime(const std::string& batch)
{
    // Joins the words with single spaces, so "set  statistics\ntime on;" becomes "set statistics
    // time on;", and the line below drops the one trailing semicolon.
    std::istringstream words(batch);
    std::string word;
    std::string said;
    while (words >> word)
        said += (said.empty() ? "" : " ") + word;
    if (said.ends_with(';'))
        said.pop_back();
    // The unsigned char parameter keeps toupper defined for bytes above 127.
    std::transform(said.begin(), said.end(), said.begin(), [](unsigned char c) { return std::toupper(c); });
    if (said == "SET STATISTICS TIME ON")
        return true;
    if (said == "SET STATISTICS TIME OFF")
        return false;
    return std::nullopt;
}

} // namespace

BatchRunner::BatchRunner(
    db::Connection& connection, std::ostream& out, std::ostream& err, PrintSettings settings, bool timing)
    : m_connection(connection)
    , m_out(out)
    , m_err(err)
    , m_settings(std::move(settings))
    , m_timing(timing)
{
}

bool BatchRunner::run(const Batch& batch, int times)
{
    // The switch is never sent to the server, and times is ignored for it.
    if (const auto on = statisticsTime(batch.text)) {
        m_timing = *on;
        return true;
    }
    // With times of zero or less nothing runs and the batch counts as succeeded.
    for (int i = 0; i < times; ++i) {
        if (!runOnce(batch))
            return false;
    }
    return true;
}

bool BatchRunner::runOnce(const Batch& batch)
{
    // The clock covers sending the batch and collecting its results, not printing them.
    const auto start = std::chrono::steady_clock::now();
    std::vector<db::StatementResult> results;
    try {
        results = m_connection.openResults(batch.text);
    } catch (const db::Interrupted&) {
        report(batch, "Stopped: the batch was cancelled (Ctrl-C).");
        return false;
    } catch (const db::Error& e) {
        report(batch, e.serverMessage().empty() ? e.description() : e.serverMessage());
        return false;
    } catch (const std::exception& e) {
        report(batch, e.what());
        return false;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    for (const auto& result : results) {
        // Puts a blank line before every result except the first one this runner prints.
        if (m_printed)
            m_out << '\n';
        m_printed = true;
        // A result with no fields printed no rows, so it shows its count instead, e.g. "(3 rows
        // affected)".
        if (result.rows.fieldCount() > 0)
            printResult(m_out, result.rows, m_settings);
        else
            m_out << '(' << result.rowsAffected << " rows affected)\n";
    }
    // Flushing out before writing the time to err keeps the two streams in order on a shared
    // terminal.
    m_out.flush();
    if (m_timing) {
        m_err << "Elapsed time: " << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms.\n";
    }
    return true;
}

void BatchRunner::report(const Batch& batch, const std::string& message)
{
    // A batch from a file is prefixed as "name:firstLine: ", while typed input has an empty origin
    // and gets no prefix.
    if (!batch.origin.empty())
        m_err << batch.origin << ':' << batch.firstLine << ": ";
    m_err << message << '\n';
}

} // namespace invsql
