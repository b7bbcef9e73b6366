/*
 * Turns the command-line arguments into one of the shell's jobs and returns its exit code.
 * runProgram parses the options and then tries them in a fixed order: help, integrity check,
 * upgrade, backup, an empty or demo server, and otherwise a connection whose batches print to the
 * screen or to an output file. A server text starting with "odbc:" goes through the connection
 * factory. Any other text is an embedded server folder, opened without upgrading and refusing
 * schema changes unless --allow-ddl. A db::Error escaping any job after the check is printed with
 * its passwords masked and gives exit code 1.
 */
#include "invsql/Shell.h"

#include "db/ConnectionFactory.h"
#include "db/Error.h"
#include "db/Secrets.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"
#include "invsql/BatchRunner.h"
#include "invsql/Interactive.h"
#include "invsql/Options.h"

#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>

namespace invsql {

namespace {

std::string errorMessage(const db::Error& error)
{
    // Prefers the server's own words; an error carrying none falls back to its description.
    return error.serverMessage().empty() ? error.description() : error.serverMessage();
}

int createDemo(const Options& options, std::ostream& out, std::ostream& err)
{
    db::embedded::schema::DemoOptions demoOptions;
    // Only a nonempty site or a nonzero scale overrides the demo defaults, so "" and 0 both mean
    // "keep the default".
    if (!options.site.empty())
        demoOptions.site = options.site;
    if (options.scale != 0)
        demoOptions.scale = options.scale;
    try {
        db::embedded::schema::createDemoServer(
            options.server, demoOptions, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
    } catch (const db::Error&) {
        // Rethrown so runProgram reports it with its passwords masked, rather than through the
        // generic message below.
        throw;
    } catch (const std::exception& e) { // the dialect's registration reports its failure this way
        err << "invsql: " << e.what() << '\n';
        return 1;
    }
    out << "Created a demo hospital in " << options.server << " (site " << demoOptions.site << ", scale "
        << demoOptions.scale << "). Log in as " << db::embedded::schema::kDemoEmployeeCode << " with the password "
        << db::embedded::schema::kDemoPassword << ".\n";
    return 0;
}

using db::embedded::EmbeddedConnection;

/** The embedded server in folder as it is: an administrator's shell neither upgrades it nor changes its schema
 *  unless asked (--upgrade, --allow-ddl). */
std::unique_ptr<EmbeddedConnection> openAsItIs(const std::string& folder,
    EmbeddedConnection::SchemaChanges schemaChanges = EmbeddedConnection::SchemaChanges::Refused)
{
    // Upgrade::Never means opening never moves the schema version; only upgradeServer asks for
    // that explicitly.
    return std::make_unique<EmbeddedConnection>(
        folder, db::embedded::tsql::FunctionSettings{}, schemaChanges, EmbeddedConnection::Upgrade::Never);
}

std::unique_ptr<db::Connection> connect(const Options& options)
{
    // The prefix check is case-sensitive and exact, so a mistyped "obdc:..." falls through and is
    // opened as a folder.
    if (options.server.starts_with("odbc:"))
        return db::openServer(options.server);
    return openAsItIs(options.server,
        options.allowDdl ? EmbeddedConnection::SchemaChanges::Allowed : EmbeddedConnection::SchemaChanges::Refused);
}

int upgradeServer(const std::string& folder, std::ostream& out)
{
    // upgrade() lists the steps it carried out; an empty list means the server was already
    // current, and both outcomes exit 0.
    const auto done = openAsItIs(folder)->upgrade();
    const std::string version = std::to_string(db::embedded::schema::kSchemaVersion);
    if (done.empty()) {
        out << "The server in " << folder << " is at schema version " << version << ": nothing to upgrade.\n";
        return 0;
    }
    out << "Upgraded the server in " << folder << " to schema version " << version << ":\n";
    for (const auto& line : done)
        out << "  " << line << '\n';
    return 0;
}

int backupServer(const std::string& folder, const std::string& copy, std::ostream& out)
{
    // A failed copy throws db::Error up to runProgram, so the message below is printed only after
    // a completed backup.
    openAsItIs(folder)->backup(copy);
    out << "Copied the server in " << folder << " into " << copy
        << ": its four databases as they stood at one moment. To restore it, stop every program using " << folder
        << " and put the copy's files in its place.\n";
    return 0;
}

/** Runs -Q, -i or what the console gives: a script stops at its first failure; the interactive shell goes on
 *  unless -b. */
int runBatches(
    const Options& options, db::Connection& connection, std::ostream& out, std::ostream& err, const Console& console)
{
    // Interactive only when there is no -Q, no -i and stdin is a terminal; a script piped into the
    // program is read as a batch script.
    const bool interactive = options.query.empty() && options.inputFile.empty() && console.inputIsTerminal;
    const bool tableOnScreen = console.outputIsTerminal && options.outputFile.empty();
    // An explicit format wins; otherwise results go as a table only to a terminal with no output
    // file, and as tabs otherwise, e.g. when piped into another program.
    const PrintSettings settings{options.format.value_or(tableOnScreen ? Format::Table : Format::Tabs),
        options.separator, options.trimTrailing, options.headerEvery};
    BatchRunner runner(connection, out, err, settings, options.timing);
    // Every non-interactive run stops at its first failure; the interactive shell stops only under
    // -b.
    ScriptReader reader([&](const Batch& batch, int times) { return runner.run(batch, times); }, err,
        !interactive || options.stopOnError);
    for (const auto& [name, value] : options.variables)
        reader.setVariable(name, value);
    if (interactive) {
        runInteractive(reader, connection);
        // After a failure, an interactive session exits 1 only under -b; otherwise it exits 0.
        return reader.failed() && options.stopOnError ? 1 : 0;
    }
    if (!options.query.empty()) {
        // finish is called only when feedScript answers Next::Read; the file and stdin path below
        // uses the same pattern.
        if (reader.feedScript(options.query, {}) == ScriptReader::Next::Read)
            reader.finish();
        return reader.failed() ? 1 : 0;
    }
    std::string script;
    // Both "-" and an absent -i read the console; a null console input leaves the script empty.
    if (options.inputFile.empty() || options.inputFile == "-") {
        if (console.input)
            script.assign(std::istreambuf_iterator<char>(*console.input), {});
    } else {
        std::ifstream file(options.inputFile, std::ios::binary);
        script.assign(std::istreambuf_iterator<char>(file), {});
        // Checked after reading, because a file that cannot be opened just yields an empty read on
        // a failed stream.
        if (!file || file.bad()) {
            err << "invsql: cannot read " << options.inputFile << '\n';
            return 1;
        }
    }
    // stdin gets an empty origin, while a named file passes its path to the reader.
    const std::string origin = options.inputFile == "-" ? "" : options.inputFile;
    if (reader.feedScript(script, origin) == ScriptReader::Next::Read)
        reader.finish();
    return reader.failed() ? 1 : 0;
}

} // namespace

int checkServer(const std::string& folder, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> problems;
    try {
        // The open happens inside the try because checkServer is public and runs outside
        // runProgram's handler.
        problems = openAsItIs(folder)->checkIntegrity();
    } catch (const db::Error& e) {
        err << "invsql: the server in " << folder << " cannot be opened: " << errorMessage(e) << '\n';
        return 1;
    }
    if (problems.empty()) {
        out << "The server in " << folder << " is sound: its four databases passed SQLite's integrity and "
            << "foreign-key checks.\n";
        return 0;
    }
    out << "The server in " << folder << " is NOT sound. SQLite's checks found " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << ":\n";
    for (const auto& problem : problems)
        out << "  " << problem << '\n';
    out << "Stop every program using it, and restore the folder from its last backup.\n";
    return 1;
}

int runProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, Console console)
{
    std::string problem;
    const auto options = parseArguments(arguments, problem);
    if (!options) {
        err << "invsql: " << problem << "\n\n" << usage();
        return kBadUsage;
    }
    if (options->help) {
        out << usage();
        return 0;
    }
    // Runs before the try: checkServer reports its own open failures and returns 1 for a server
    // that is not sound.
    if (options->check)
        return checkServer(options->server, out, err);
    try {
        if (options->upgrade)
            return upgradeServer(options->server, out);
        if (!options->backupFolder.empty())
            return backupServer(options->server, options->backupFolder, out);
        if (!options->createServer.empty()) {
            db::embedded::EmbeddedConnection::createServer(options->createServer);
            out << "Created an empty server in " << options->createServer << ".\n";
            return 0;
        }
        if (options->createDemo)
            return createDemo(*options, out, err);
        // The output file is opened before connecting, so an unwritable path fails without
        // touching the server.
        std::ofstream file;
        if (!options->outputFile.empty()) {
            file.open(options->outputFile, std::ios::binary | std::ios::trunc);
            if (!file) {
                err << "invsql: cannot write " << options->outputFile << '\n';
                return 1;
            }
        }
        const auto connection = connect(*options);
        // Results go to the file when one is open, and errors always go to err.
        const int code = runBatches(*options, *connection, file.is_open() ? file : out, err, console);
        if (!file.is_open())
            return code;
        // close flushes what is buffered; a failure here means some results were lost, so the exit
        // code is 1 even after every batch succeeded.
        file.close();
        if (file.fail()) {
            err << "invsql: the results could not all be written to " << options->outputFile << '\n';
            return 1;
        }
        return code;
    } catch (const db::Error& e) {
        // A mistyped server text ("obdc:…;PWD=…") is taken for a folder and named in the message.
        err << db::maskPasswords(errorMessage(e)) << '\n';
        return 1;
    }
}

} // namespace invsql
