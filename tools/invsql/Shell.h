#pragma once

#include "db/Connection.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace invsql {

/** One batch of a script and the line of the script it starts on (1-based). */
struct Batch {
    std::string text;
    int firstLine = 1;
};

/** Splits a script at the lines that hold only GO (any case, blanks around); batches of blanks only are dropped. */
std::vector<Batch> splitBatches(std::string_view script);

/** Whether a batch is run for its rows rather than for the count of rows it changes: everything but a batch that
 *  starts with INSERT, UPDATE, DELETE, MERGE, TRUNCATE, CREATE, ALTER or DROP. */
bool returnsRows(std::string_view batch);

/** Writes a result: a line of column names, then one line per row; values tab-separated, NULL for Null. */
void printRecordset(std::ostream& out, const db::Recordset& result);

/** Runs the batches in order, printing each one's rows or "(N rows affected)" to out. Stops at the first failing
 *  batch and writes the server's message to err, prefixed by where the batch starts when `origin` names a file.
 *  Returns 0 when all ran, 1 otherwise. */
int runBatches(db::Connection& connection, const std::vector<Batch>& batches, std::ostream& out, std::ostream& err,
    const std::string& origin = {});

/** What the command line asks for. */
struct Options {
    bool help = false;
    std::string server;
    std::string query;
    std::string inputFile;
    std::string createServer;
    bool createDemo = false; ///< fill a new server at --server with the demo hospital
    bool allowDdl = false; ///< open the embedded server so that CREATE and DROP run
    bool check = false; ///< check the embedded server at --server
    std::string site; ///< the demo's site code; empty for the default
    int scale = 0; ///< the demo's scale; 0 for the default
};

/** Reads the arguments (without the program name); nothing, with the problem set, on bad usage. */
std::optional<Options> parseArguments(const std::vector<std::string>& arguments, std::string& problem);

/** Checks the embedded server in folder and says in plain words on out whether it is sound; returns 0 when it is,
 *  1 when it is not or cannot be opened (the reason on err). */
int checkServer(const std::string& folder, std::ostream& out, std::ostream& err);

/** The help text. */
std::string usage();

/** The whole program: returns the exit code (0 done, 1 a statement or file failed or the checked
 *  folder is not sound, 2 bad usage). */
int runProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace invsql
