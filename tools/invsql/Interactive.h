#pragma once

#include "db/Connection.h"
#include "invsql/ScriptReader.h"

#include <filesystem>

namespace invsql {

/** The history file: $XDG_STATE_HOME/invsql/history, else ~/.local/state/invsql/history. */
std::filesystem::path historyFile();

/** The interactive shell on the terminal: a prompt numbered by the line of the batch (`1>`, `2>` …), line editing
 *  and the history of earlier sessions (saved as each line is typed), each line given to the reader until it
 *  stops or the input ends (Ctrl-D). Ctrl-C stops the running statement and keeps the shell; at the prompt it
 *  drops the batch being typed. */
void runInteractive(ScriptReader& reader, db::Connection& connection);

} // namespace invsql
