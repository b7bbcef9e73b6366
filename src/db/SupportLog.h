#pragma once

#include <exception>
#include <optional>
#include <string>

namespace db {

/** How much the support log records: the failures a user was told of, or also every statement with its time. */
enum class LogLevel { Error, Debug };

/** The level named "error" or "debug"; nothing for any other text. */
std::optional<LogLevel> logLevelNamed(const std::string& name);

/** The log's folder: $XDG_STATE_HOME/inventory-request, or ~/.local/state/inventory-request without it. */
std::string defaultLogFolder();

/** Sends the entries from now on to inventory-request.log in this folder (made, for the user only, when missing),
 *  at this level. The file is rotated at kLogRotateBytes, keeping two older ones (.1, .2). */
void openSupportLog(const std::string& folder, LogLevel level);

/** Stops the log: nothing is written until it is opened again. */
void closeSupportLog();

/** The file entries go to; empty while the log is closed. */
std::string supportLogPath();

/** The employee code the entries name from now on. */
void setLogUser(const std::string& user);

/** Whether statements and their times are logged. */
bool logsStatements();

/** Appends a failure the user was told of (an error box, a refused save, a failed posting): where it happened, the
 *  message and the statement that failed, if any. Passwords of connection strings are masked. */
void logFailure(const std::string& routine, int line, const std::string& message, const std::string& statement = {});

/** The same for a caught error: for a failed statement, its text and the line of its call instead of `line`. */
void logFailure(const std::string& routine, int line, const std::string& message, const std::exception& error);

/** Appends a statement and how long it ran, when the level is Debug. */
void logStatement(const std::string& statement, double milliseconds);

inline constexpr long long kLogRotateBytes = 4 * 1024 * 1024;

} // namespace db
