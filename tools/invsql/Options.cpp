/*
 * Turns the command-line words into an Options value in two steps. parseArguments walks the words
 * once, and flag, formatFlag and takeValue fill the fields as each switch appears; then consistent
 * checks that the filled switches form one of the program's modes. Parsing stops at the first
 * problem, which is written into the caller's problem string and signalled by an empty optional.
 * --help skips the consistency check, so it works beside any other switches.
 */
#include "invsql/Options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace invsql {

namespace {

// Every switch that consumes the next word. parseArguments refuses any word that is neither a
// flag, a format nor one of these, so takeValue only ever sees these eleven.
const std::array<std::string_view, 11> valueSwitches
    = {"--server", "-Q", "-i", "-o", "-s", "-h", "-v", "--create-server", "--site", "--scale", "--backup"};

// Accepts an optional leading minus and one to four digits, so the later std::stoi can never
// overflow: '-1' and '9999' pass, while '-', '12345' and '1.5' fail.
bool isWholeNumber(const std::string& text)
{
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    return text.size() > start && text.size() <= start + 4
        && std::all_of(
            text.begin() + static_cast<long>(start), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

/** The switches that stand alone; null for one that takes a value. */
bool* flag(Options& options, const std::string& argument)
{
    // Giving a flag again just sets it true again, so '-b -b' is accepted.
    return argument == "--help" || argument == "-?" ? &options.help
        : argument == "--check"                     ? &options.check
        : argument == "--upgrade"                   ? &options.upgrade
        : argument == "--create-demo"               ? &options.createDemo
        : argument == "--allow-ddl"                 ? &options.allowDdl
        : argument == "-W"                          ? &options.trimTrailing
        : argument == "--timing"                    ? &options.timing
        : argument == "-b"                          ? &options.stopOnError
                                                    : nullptr;
}

// Each format switch maps to one Format. nullopt tells parseArguments to try the value switches
// next.
std::optional<Format> formatFlag(const std::string& argument)
{
    if (argument == "--csv")
        return Format::Csv;
    if (argument == "--table")
        return Format::Table;
    if (argument == "--tabs")
        return Format::Tabs;
    return std::nullopt;
}

/** Takes the value of a switch that has one; false, with the problem set, when it is bad. */
bool takeValue(Options& options, const std::string& argument, const std::string& value, std::string& problem)
{
    if (argument == "--scale") {
        // scale stays 0 until it is set, and a set value is at least 1, so a nonzero scale means
        // --scale came before. For example, '--scale 5 --scale 5' fails on the second one.
        if (options.scale != 0 || !isWholeNumber(value) || std::stoi(value) < 1) {
            problem = "--scale needs a whole number from 1 to 9999, given once";
            return false;
        }
        options.scale = std::stoi(value);
        return true;
    }
    if (argument == "-h") {
        // isWholeNumber allows a minus, so '-1' passes and '-2' is caught by the bound. Nothing
        // checks for a repeat, so a later -h overrides an earlier one.
        if (!isWholeNumber(value) || std::stoi(value) < -1) {
            problem = "-h needs -1 (no header), 0 (a header per result) or the rows between headers";
            return false;
        }
        options.headerEvery = std::stoi(value);
        return true;
    }
    if (argument == "-v") {
        const auto equals = value.find('=');
        // An equals sign at 0 means an empty name ('=x'). The value may be empty, so 'A=' gives A
        // an empty string. Each -v appends, keeping order and repeats.
        if (equals == 0 || equals == std::string::npos) {
            problem = "-v needs NAME=value";
            return false;
        }
        options.variables.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        return true;
    }
    // By elimination the last choice is --create-server: --scale, -h and -v returned above, and
    // only the entries of valueSwitches reach this function.
    std::string* target = argument == "--site" ? &options.site
        : argument == "--server"               ? &options.server
        : argument == "-Q"                     ? &options.query
        : argument == "-i"                     ? &options.inputFile
        : argument == "-o"                     ? &options.outputFile
        : argument == "-s"                     ? &options.separator
        : argument == "--backup"               ? &options.backupFolder
                                               : &options.createServer;
    // parseArguments refuses empty values, so an empty target means the switch has not been given
    // yet.
    if (!target->empty()) {
        problem = argument + " is given twice";
        return false;
    }
    *target = value;
    return true;
}

/** Whether the switches given go together; the problem set when they do not. */
bool consistent(const Options& options, std::string& problem)
{
    const bool runs = !options.query.empty() || !options.inputFile.empty();
    // The branches are tried in order, and only the first matching mode is checked. Any demo
    // switch selects the demo mode, where --site or --scale without --create-demo is an error.
    if (options.createDemo || !options.site.empty() || options.scale != 0) {
        if (!options.createDemo || options.server.empty() || runs || !options.createServer.empty())
            problem = "--create-demo goes with --server DIR and, optionally, --site and --scale";
    } else if (options.check + options.upgrade + !options.backupFolder.empty() > 1) {
        problem = "give one of --check, --upgrade and --backup";
    } else if (options.check || options.upgrade || !options.backupFolder.empty()) {
        // The maintenance modes need a folder, so an odbc: server is refused even though --server
        // is given.
        if (options.server.empty() || runs || !options.createServer.empty() || options.server.starts_with("odbc:"))
            problem = std::string(options.check ? "--check"
                              : options.upgrade ? "--upgrade"
                                                : "--backup")
                + " goes with --server DIR, the folder of an embedded server";
    } else if (!options.createServer.empty()) {
        if (!options.server.empty() || runs)
            problem = "--create-server goes alone";
    } else if (options.server.empty()) {
        problem = "--server is missing";
    } else if (options.allowDdl && options.server.starts_with("odbc:")) {
        problem = "--allow-ddl is for an embedded server; SQL Server grants schema changes to its own logins";
    } else if (!options.query.empty() && !options.inputFile.empty()) {
        problem = "give either -Q or -i, not both";
    }
    // Success is judged by problem being empty, so the caller's string must come in empty.
    return problem.empty();
}

} // namespace

std::optional<Options> parseArguments(const std::vector<std::string>& arguments, std::string& problem)
{
    Options options;
    // An index loop, because a value switch consumes the following word through ++i.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (bool* on = flag(options, argument)) {
            *on = true;
            continue;
        }
        if (const auto format = formatFlag(argument)) {
            // The same format given twice is accepted; two different formats are refused.
            if (options.format && *options.format != *format) {
                problem = "give one of --csv, --table and --tabs";
                return std::nullopt;
            }
            options.format = format;
            continue;
        }
        if (std::find(valueSwitches.begin(), valueSwitches.end(), argument) == valueSwitches.end()) {
            problem = "unknown argument '" + argument + "'";
            return std::nullopt;
        }
        // A missing or empty next word is refused here. This is what lets takeValue treat an empty
        // field as unset.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            problem = argument + " needs a value";
            return std::nullopt;
        }
        if (!takeValue(options, argument, arguments[++i], problem))
            return std::nullopt;
    }
    // --help returns before the consistency check, so 'invsql --help' needs no --server.
    if (options.help)
        return options;
    if (!consistent(options, problem))
        return std::nullopt;
    return options;
}

// The help text also lists the exit statuses; kBadUsage in Options.h is the 64 named here.
std::string usage()
{
    return "Usage:\n"
           "  invsql --server SERVER                  an interactive shell on a terminal; otherwise runs the\n"
           "                                          script read from standard input\n"
           "  invsql --server SERVER -Q \"STATEMENT\"   run one statement or batch\n"
           "  invsql --server SERVER -i FILE          run a file of batches separated by lines GO (- for stdin)\n"
           "  invsql --server DIR --allow-ddl ...     also let the batches CREATE and DROP tables\n"
           "  invsql --create-server DIR              make an empty embedded server in DIR\n"
           "  invsql --server DIR --create-demo [--site CODE] [--scale N]\n"
           "                                          make a server in DIR filled with a demo hospital\n"
           "  invsql --server DIR --check             check the embedded server in DIR: SQLite's integrity and\n"
           "                                          foreign-key checks on its four databases\n"
           "  invsql --server DIR --upgrade           bring the embedded server in DIR up to this program's schema\n"
           "                                          version, and say what was added\n"
           "  invsql --server DIR --backup COPY       copy the embedded server in DIR into the new folder COPY,\n"
           "                                          consistent while programs use it\n"
           "  invsql --help                           show this text\n"
           "\n"
           "SERVER is the folder of an embedded server, or odbc:CONNECTION-STRING for SQL Server through ODBC,\n"
           "e.g. odbc:Driver=FreeTDS;Server=host;Port=1433;UID=user;PWD=secret\n"
           "\n"
           "Results:\n"
           "  -o FILE          write the results to FILE (messages stay on standard error)\n"
           "  --table          an aligned table under a header rule (the default on a terminal)\n"
           "  --tabs           values separated by tabs (the default otherwise)\n"
           "  --csv            comma-separated values, quoted as RFC 4180 asks\n"
           "  -s CHARS         the column separator of --table and --tabs\n"
           "  -W               no blanks after values\n"
           "  -h N             -1 no header line, 0 one per result (the default), N one every N rows\n"
           "  --timing         the time of each batch on standard error (also SET STATISTICS TIME ON)\n"
           "  -v NAME=VALUE    a variable, $(NAME) in the batches\n"
           "  -b               the interactive shell ends at the first failing batch\n"
           "\n"
           "Every result of a batch is printed in order: rows under their column names (NULL for a Null value),\n"
           "\"(N rows affected)\" for each statement that changes rows. A line GO [N] ends a batch (and runs it N\n"
           "times); :r FILE reads a file in; :setvar NAME VALUE sets $(NAME); :quit or exit ends the shell. A\n"
           "script stops at its first failing batch; the server's message goes to standard error. Ctrl-C stops\n"
           "the running statement.\n"
           "\n"
           "The program upgrades a folder of an older schema version as it opens it; invsql opens a folder as it\n"
           "is, so that rows which stop an upgrade can be mended first.\n"
           "\n"
           "Exit status: 0 done, 1 a batch failed, the checked folder is not sound or the upgrade or backup\n"
           "failed, 64 bad usage.\n";
}

} // namespace invsql
