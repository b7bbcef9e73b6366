#include "invsql/Interactive.h"

#include <editline/readline.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace invsql {

namespace {

int g_ctrlC[2] = {-1, -1}; // the pipe the signal handler writes to
std::atomic<bool> g_stopped = false; // Ctrl-C came since the prompt was shown

void onCtrlC(int)
{
    g_stopped = true;
    const char stop = 's';
    [[maybe_unused]] const auto written = write(g_ctrlC[1], &stop, 1);
}

/** While it lives, Ctrl-C interrupts the connection's running statement instead of ending the program. The
 *  signal handler only writes to a pipe; a thread reads it and calls Connection::interrupt, which may take locks. */
class CtrlCInterrupts {
public:
    explicit CtrlCInterrupts(db::Connection& connection)
    {
        if (pipe(g_ctrlC) != 0)
            throw std::system_error(errno, std::generic_category(), "invsql: cannot make a pipe for Ctrl-C");
        m_watcher = std::thread([&connection] {
            char byte = 0;
            while (read(g_ctrlC[0], &byte, 1) == 1 && byte == 's')
                connection.interrupt();
        });
        struct sigaction action = {};
        action.sa_handler = onCtrlC;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~CtrlCInterrupts()
    {
        sigaction(SIGINT, &m_previous, nullptr);
        const char quit = 'q';
        [[maybe_unused]] const auto written = write(g_ctrlC[1], &quit, 1);
        m_watcher.join();
        close(g_ctrlC[0]);
        close(g_ctrlC[1]);
    }
    CtrlCInterrupts(const CtrlCInterrupts&) = delete;
    CtrlCInterrupts& operator=(const CtrlCInterrupts&) = delete;

private:
    std::thread m_watcher;
    struct sigaction m_previous = {};
};

} // namespace

std::filesystem::path historyFile()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return std::filesystem::path(state) / "invsql" / "history";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "state" / "invsql" / "history";
}

void runInteractive(ScriptReader& reader, db::Connection& connection)
{
    const std::filesystem::path history = historyFile();
    std::error_code ignored; // without the folder the shell runs on; only the history is not kept
    std::filesystem::create_directories(history.parent_path(), ignored);
    using_history();
    read_history(history.c_str());
    CtrlCInterrupts ctrlC(connection);
    bool historyKept = true;
    for (;;) {
        g_stopped = false;
        const std::string prompt = std::to_string(reader.batchLines() + 1) + "> ";
        char* typed = readline(prompt.c_str());
        if (g_stopped) {
            std::free(typed);
            reader.discard();
            std::cout << '\n';
            continue;
        }
        if (!typed) {
            std::cout << '\n';
            return;
        }
        const std::string line(typed);
        std::free(typed);
        if (line.find_first_not_of(" \t") != std::string::npos) {
            add_history(line.c_str());
            if (write_history(history.c_str()) != 0 && std::exchange(historyKept, false))
                std::cerr << "invsql: cannot write the history to " << history.string() << '\n';
        }
        if (reader.feed(line) == ScriptReader::Next::Stop)
            return;
    }
}

} // namespace invsql
