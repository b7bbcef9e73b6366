#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace invsql {

/** How results are printed: an aligned table with a header rule, tab-separated lines, or RFC 4180 CSV. */
enum class Format { Table, Tabs, Csv };

/** What the command line asks for. */
struct Options {
    bool help = false;
    std::string server;
    std::string query; ///< -Q: the batch to run
    std::string inputFile; ///< -i: the script to run; "-" for standard input
    std::string outputFile; ///< -o: where results go instead of standard output
    std::string createServer;
    bool createDemo = false; ///< fill a new server at --server with the demo hospital
    bool allowDdl = false; ///< open the embedded server so that CREATE and DROP run
    bool check = false; ///< check the embedded server at --server
    bool upgrade = false; ///< upgrade the embedded server at --server to this program's schema version
    std::string backupFolder; ///< --backup: copy the embedded server at --server into this new folder
    std::string site; ///< the demo's site code; empty for the default
    int scale = 0; ///< the demo's scale; 0 for the default
    std::optional<Format> format; ///< unset: a table on a terminal, tabs otherwise
    std::string separator; ///< -s: between columns; empty for the format's own
    bool trimTrailing = false; ///< -W: no padding after values
    int headerEvery = 0; ///< -h: 0 a header once per result, -1 none, n a header every n rows
    bool timing = false; ///< --timing: the time of each batch on standard error
    bool stopOnError = false; ///< -b: the interactive shell ends at the first failing batch
    std::vector<std::pair<std::string, std::string>> variables; ///< -v NAME=value
};

/** Reads the arguments (without the program name); nothing, with the problem set, on bad usage. */
std::optional<Options> parseArguments(const std::vector<std::string>& arguments, std::string& problem);

/** The help text. */
std::string usage();

/** The exit status for bad usage, as BSD's sysexits names it (EX_USAGE). */
constexpr int kBadUsage = 64;

} // namespace invsql
