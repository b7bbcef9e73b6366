#pragma once

#include "db/Connection.h"
#include "db/ConnectionFactory.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

/** A statement log holds one statement a line, its line breaks, tabs and backslashes escaped. */
inline std::string escapedStatement(const std::string& sql)
{
    std::string line;
    for (char c : sql) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default:
            line += c;
        }
    }
    return line;
}

inline std::string unescapedStatement(const std::string& line)
{
    std::string sql;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            sql += line[i];
            continue;
        }
        const char next = line[++i];
        sql += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return sql;
}

/** Every distinct statement the program sends through the connections it opens, written to the file that the
 *  environment's INVREQ_STATEMENT_LOG names (nothing is recorded without it). The file is started afresh by the
 *  first statement of a process. The statement corpus test runs them all on the demo hospital (tests/db/corpus). */
class StatementLog {
public:
    /** Records the statements of every connection opened while it lives, through the connection's trace hook. */
    StatementLog()
    {
        if (!std::getenv("INVREQ_STATEMENT_LOG"))
            return;
        m_installed = true;
        db::setConnectionWrapper([](std::unique_ptr<db::Connection> opened) {
            opened->setTraceHook([](const std::string& sql) { record(sql); });
            return opened;
        });
    }
    ~StatementLog()
    {
        if (m_installed)
            db::setConnectionWrapper({});
    }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    /** Stops recording while it lives, for a statement a test wrote to fail (the corpus runs every recorded one). */
    class Paused {
    public:
        Paused() { paused() = true; }
        ~Paused() { paused() = false; }
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;
    };

    /** Adds a statement to the log unless the process recorded it before. */
    static void record(const std::string& sql)
    {
        if (paused())
            return;
        static std::mutex guard;
        static std::set<std::string> seen;
        static std::ofstream out;
        const std::lock_guard lock(guard); // a search may run off the typing thread
        const std::string line = escapedStatement(sql);
        if (!seen.insert(line).second)
            return;
        if (!out.is_open()) {
            const std::filesystem::path file = std::getenv("INVREQ_STATEMENT_LOG");
            std::filesystem::create_directories(file.parent_path());
            out.open(file, std::ios::trunc);
            if (!out)
                throw std::runtime_error("Cannot write the statement log " + file.string());
        }
        out << line << '\n' << std::flush;
    }

private:
    static std::atomic<bool>& paused()
    {
        static std::atomic<bool> flag = false;
        return flag;
    }

    bool m_installed = false;
};

} // namespace testing_support
