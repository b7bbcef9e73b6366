/*
 * Keeps one process-wide log state behind a mutex and appends text entries to a file in a chosen
 * folder. openSupportLog sets the path and level, and each writer returns early while the path is
 * empty. Each entry is a head line (time, level, user, machine, process id) followed by indented
 * fields whose connection passwords are masked. append checks the size and rotates the file before
 * each write.
 */
#include "db/SupportLog.h"

#include "db/Error.h"
#include "db/Secrets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// The public functions that read or change these fields hold mutex while they do; an empty path
// means the log is closed.
struct LogState {
    std::mutex mutex;
    std::string path;
    LogLevel level = LogLevel::Error;
    std::string user;
    // Set after the first failed write, so stderr gets one notice; openSupportLog clears it so a
    // newly opened log can warn again.
    bool warned = false;
};

LogState& logState()
{
    static LogState state;
    return state;
}

std::string machineName()
{
    char name[256] = {};
    // One byte is held back from gethostname, so the zero-filled buffer stays terminated even when
    // the name fills the rest.
    if (gethostname(name, sizeof name - 1) != 0)
        return "?";
    return name;
}

std::string timestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds come from the same instant as the seconds: a count ending in 1234 gives
    // 234, printed as ".234".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32];
    char zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    char text[64];
    std::snprintf(text, sizeof text, "%s.%03d %s", date, static_cast<int>(millis), zone);
    return text;
}

// A field of several lines keeps the entry readable: each of its lines is indented under the entry's head.
std::string field(const char* name, const std::string& value)
{
    std::string text = std::string("    ") + name + ": ";
    // Masking runs on the whole value before the indentation is inserted, so the search sees the
    // text as given.
    for (char c : maskPasswords(value)) {
        text += c;
        if (c == '\n')
            text += "        ";
    }
    return text + '\n';
}

// The file grows to kLogRotateBytes; then it becomes .1, and the .1 before it .2.
void rotate(const std::string& path)
{
    struct stat info { };
    if (stat(path.c_str(), &info) != 0 || info.st_size < kLogRotateBytes)
        return;
    // The old .1 moves to .2 first, replacing any .2, so at most two older files stay beside the
    // current one.
    std::rename((path + ".1").c_str(), (path + ".2").c_str());
    std::rename(path.c_str(), (path + ".1").c_str());
}

// One write of the whole entry to a file opened for appending, so that the programs sharing the log do not
// interleave their entries. A log that cannot be written is said once on stderr; the program goes on.
void append(LogState& state, const std::string& entry)
{
    rotate(state.path);
    // O_APPEND places each write at the current end even when another process wrote meanwhile;
    // 0600 limits a new file to its owner.
    const int file = ::open(state.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    const bool written = file >= 0 && ::write(file, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    if (file >= 0)
        ::close(file);
    if (!written && !state.warned) {
        state.warned = true;
        std::fprintf(stderr, "The log %s cannot be written.\n", state.path.c_str());
    }
}

std::string head(const LogState& state, const char* level)
{
    return timestamp() + ' ' + level + " user=" + (state.user.empty() ? "-" : state.user) + " machine=" + machineName()
        + " pid=" + std::to_string(getpid());
}

} // namespace

std::optional<LogLevel> logLevelNamed(const std::string& name)
{
    if (name == "error")
        return LogLevel::Error;
    if (name == "debug")
        return LogLevel::Debug;
    return std::nullopt;
}

std::string defaultLogFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state)
        return std::string(state) + "/inventory-request";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/state/inventory-request";
}

void openSupportLog(const std::string& folder, LogLevel level)
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    std::error_code ignored;
    // Errors from creating the folder are ignored; a folder that cannot be made shows up later as
    // append's one-time stderr notice.
    std::filesystem::create_directories(folder, ignored);
    ::chmod(folder.c_str(), 0700);
    state.path = folder + "/inventory-request.log";
    state.level = level;
    state.warned = false;
}

void closeSupportLog()
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    // The user is cleared along with the path, so a reopened log names "-" until setLogUser is
    // called again.
    state.path.clear();
    state.user.clear();
}

std::string supportLogPath()
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    return state.path;
}

void setLogUser(const std::string& user)
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    state.user = user;
}

bool logsStatements()
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    return !state.path.empty() && state.level == LogLevel::Debug;
}

void logFailure(const std::string& routine, int line, const std::string& message, const std::string& statement)
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    if (state.path.empty())
        return;
    std::string entry = head(state, "error") + " routine=" + routine + " line=" + std::to_string(line) + '\n';
    entry += field("message", message);
    if (!statement.empty())
        entry += field("statement", statement);
    append(state, entry);
}

void logFailure(const std::string& routine, int line, const std::string& message, const std::exception& error)
{
    const auto* failed = dynamic_cast<const Error*>(&error);
    // Only an Error with a known line (above 0) replaces the caller's line; other exceptions keep
    // the caller's line and log no statement.
    if (failed && failed->line() > 0)
        line = failed->line();
    logFailure(routine, line, message, failed ? failed->statement() : std::string());
}

void logStatement(const std::string& statement, double milliseconds)
{
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    // The time is printed with three decimals, so 12.5 ms appears as "ms=12.500".
    if (state.path.empty() || state.level != LogLevel::Debug)
        return;
    char took[32];
    std::snprintf(took, sizeof took, "%.3f", milliseconds);
    append(state, head(state, "debug") + " ms=" + took + '\n' + field("statement", statement));
}

} // namespace db
