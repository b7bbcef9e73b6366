#include "invsql/Shell.h"

#include "db/ConnectionFactory.h"
#include "db/Error.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/tsql/Functions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <ostream>
#include <sstream>

namespace invsql {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\f\v");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\f\v");
    return text.substr(first, last - first + 1);
}

bool isGoLine(std::string_view line)
{
    const std::string_view word = trimmed(line);
    return word.size() == 2 && std::toupper(static_cast<unsigned char>(word[0])) == 'G'
        && std::toupper(static_cast<unsigned char>(word[1])) == 'O';
}

/** The position after blanks, semicolons and comments. */
std::size_t skipToFirstWord(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ';') {
            ++i;
        } else if (text.substr(i, 2) == "--") {
            i = std::min(text.find('\n', i), text.size());
        } else if (text.substr(i, 2) == "/*") {
            const auto end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

std::string errorMessage(const db::Error& error)
{
    return error.serverMessage().empty() ? error.description() : error.serverMessage();
}

/** Runs one batch and prints what it gives; returns whether it printed anything. */
bool runBatch(db::Connection& connection, const Batch& batch, std::ostream& out, bool separate)
{
    if (returnsRows(batch.text)) {
        const db::Recordset result = connection.open(batch.text);
        if (result.fieldCount() == 0)
            return false;
        if (separate)
            out << '\n';
        printRecordset(out, result);
        return true;
    }
    const long affected = connection.execute(batch.text);
    if (affected < 0)
        return false; // the server gives no count, as for CREATE TABLE
    if (separate)
        out << '\n';
    out << '(' << affected << " rows affected)\n";
    return true;
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return text.str();
}

} // namespace

std::vector<Batch> splitBatches(std::string_view script)
{
    std::vector<Batch> batches;
    Batch current;
    bool hasText = false;
    int lineNumber = 0;
    const auto finish = [&] {
        if (hasText)
            batches.push_back(std::move(current));
        current = {};
        hasText = false;
    };
    std::size_t start = 0;
    while (start < script.size()) {
        const auto end = std::min(script.find('\n', start), script.size());
        const std::string_view line = script.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (isGoLine(line)) {
            finish();
            continue;
        }
        if (!hasText && trimmed(line).empty())
            continue; // blank lines before a batch are not part of it
        if (!hasText)
            current.firstLine = lineNumber;
        hasText = true;
        current.text.append(line).append("\n");
    }
    finish();
    return batches;
}

bool returnsRows(std::string_view batch)
{
    const std::size_t start = skipToFirstWord(batch);
    std::size_t end = start;
    std::string word;
    while (end < batch.size() && (std::isalnum(static_cast<unsigned char>(batch[end])) || batch[end] == '_'))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(batch[end++])));
    static const std::array<std::string_view, 8> changing
        = {"INSERT", "UPDATE", "DELETE", "MERGE", "TRUNCATE", "CREATE", "ALTER", "DROP"};
    return std::find(changing.begin(), changing.end(), word) == changing.end();
}

/** A value as SQL Server's own tools show it: date-times as 2024-08-07 13:05:09.000. */
std::string cellText(const db::Value& value)
{
    if (value.isNull())
        return "NULL";
    if (value.type() == db::ValueType::DateTime)
        return value.toDateTime().isoText();
    return value.toText();
}

void printRecordset(std::ostream& out, const db::Recordset& result)
{
    for (std::size_t c = 0; c < result.fieldCount(); ++c)
        out << (c ? "\t" : "") << result.column(c).name;
    out << '\n';
    for (const auto& row : result.rows()) {
        for (std::size_t c = 0; c < row.size(); ++c)
            out << (c ? "\t" : "") << cellText(row[c]);
        out << '\n';
    }
}

int runBatches(db::Connection& connection, const std::vector<Batch>& batches, std::ostream& out, std::ostream& err,
    const std::string& origin)
{
    bool printed = false;
    for (const auto& batch : batches) {
        try {
            printed = runBatch(connection, batch, out, printed) || printed;
        } catch (const db::Error& e) {
            if (!origin.empty())
                err << origin << ':' << batch.firstLine << ": ";
            err << errorMessage(e) << '\n';
            return 1;
        } catch (const std::exception& e) {
            if (!origin.empty())
                err << origin << ':' << batch.firstLine << ": ";
            err << e.what() << '\n';
            return 1;
        }
    }
    return 0;
}

std::optional<Options> parseArguments(const std::vector<std::string>& arguments, std::string& problem)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h" || argument == "-?") {
            options.help = true;
            continue;
        }
        if (argument == "--check") {
            options.check = true;
            continue;
        }
        if (argument == "--create-demo") {
            options.createDemo = true;
            continue;
        }
        if (argument == "--allow-ddl") {
            options.allowDdl = true;
            continue;
        }
        std::string scale;
        std::string* target = argument == "--scale" ? &scale
            : argument == "--site"                  ? &options.site
            : argument == "--server"                ? &options.server
            : argument == "-Q"                      ? &options.query
            : argument == "-i"                      ? &options.inputFile
            : argument == "--create-server"         ? &options.createServer
                                                    : nullptr;
        if (!target) {
            problem = "unknown argument '" + argument + "'";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            problem = argument + " needs a value";
            return std::nullopt;
        }
        if (!target->empty()) {
            problem = argument + " is given twice";
            return std::nullopt;
        }
        *target = arguments[++i];
        if (target == &scale) {
            const bool digits
                = std::all_of(scale.begin(), scale.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
            if (options.scale != 0 || !digits || scale.size() > 4 || std::stoi(scale) < 1) {
                problem = "--scale needs a whole number from 1 to 9999, given once";
                return std::nullopt;
            }
            options.scale = std::stoi(scale);
        }
    }
    if (options.help)
        return options;
    if (options.createDemo || !options.site.empty() || options.scale != 0) {
        if (!options.createDemo || options.server.empty() || !options.query.empty() || !options.inputFile.empty()
            || !options.createServer.empty()) {
            problem = "--create-demo goes with --server DIR and, optionally, --site and --scale";
            return std::nullopt;
        }
        return options;
    }
    if (options.check) {
        if (options.server.empty() || !options.query.empty() || !options.inputFile.empty()
            || !options.createServer.empty() || options.server.starts_with("odbc:")) {
            problem = "--check goes with --server DIR, the folder of an embedded server";
            return std::nullopt;
        }
        return options;
    }
    if (!options.createServer.empty()) {
        if (!options.server.empty() || !options.query.empty() || !options.inputFile.empty()) {
            problem = "--create-server goes alone";
            return std::nullopt;
        }
        return options;
    }
    if (options.server.empty()) {
        problem = "--server is missing";
        return std::nullopt;
    }
    if (options.allowDdl && options.server.starts_with("odbc:")) {
        problem = "--allow-ddl is for an embedded server; SQL Server grants schema changes to its own logins";
        return std::nullopt;
    }
    if (options.query.empty() == options.inputFile.empty()) {
        problem = "give either -Q or -i";
        return std::nullopt;
    }
    return options;
}

std::string usage()
{
    return "Usage:\n"
           "  invsql --server SERVER -Q \"STATEMENT\"   run one statement or batch\n"
           "  invsql --server SERVER -i FILE          run a file of batches separated by lines GO\n"
           "  invsql --server DIR --allow-ddl ...     also let the batches CREATE and DROP tables\n"
           "  invsql --create-server DIR              make an empty embedded server in DIR\n"
           "  invsql --server DIR --create-demo [--site CODE] [--scale N]\n"
           "                                          make a server in DIR filled with a demo hospital\n"
           "  invsql --server DIR --check             check the embedded server in DIR: SQLite's integrity and\n"
           "                                          foreign-key checks on its four databases\n"
           "  invsql --help                           show this text\n"
           "\n"
           "SERVER is the folder of an embedded server, or odbc:CONNECTION-STRING for SQL Server through ODBC,\n"
           "e.g. odbc:Driver=FreeTDS;Server=host;Port=1433;UID=user;PWD=secret\n"
           "\n"
           "A batch that starts with INSERT, UPDATE, DELETE, MERGE, TRUNCATE, CREATE, ALTER or DROP prints\n"
           "\"(N rows affected)\" when the server gives a count; any other batch prints its first result: a line of\n"
           "column names, then one line per row, values separated by tabs, NULL for a Null value.\n"
           "A file stops at its first failing batch. The server's message goes to standard error.\n"
           "\n"
           "Exit status: 0 done, 1 a statement or file failed or the checked folder is not sound, 2 bad usage.\n";
}

int checkServer(const std::string& folder, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> problems;
    try {
        db::embedded::EmbeddedConnection connection(folder);
        problems = connection.checkIntegrity();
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

int runProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    std::string problem;
    const auto options = parseArguments(arguments, problem);
    if (!options) {
        err << "invsql: " << problem << "\n\n" << usage();
        return 2;
    }
    if (options->help) {
        out << usage();
        return 0;
    }
    if (options->check)
        return checkServer(options->server, out, err);
    try {
        if (!options->createServer.empty()) {
            db::embedded::EmbeddedConnection::createServer(options->createServer);
            out << "Created an empty server in " << options->createServer << ".\n";
            return 0;
        }
        if (options->createDemo) {
            db::embedded::schema::DemoOptions demoOptions;
            if (!options->site.empty())
                demoOptions.site = options->site;
            if (options->scale != 0)
                demoOptions.scale = options->scale;
            try {
                db::embedded::schema::createDemoServer(options->server, demoOptions,
                    [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
            } catch (const db::Error&) {
                throw;
            } catch (const std::exception& e) { // the dialect's registration reports its failure this way
                err << "invsql: " << e.what() << '\n';
                return 1;
            }
            out << "Created a demo hospital in " << options->server << " (site " << demoOptions.site << ", scale "
                << demoOptions.scale << "). Log in as " << db::embedded::schema::kDemoEmployeeCode
                << " with the password " << db::embedded::schema::kDemoPassword << ".\n";
            return 0;
        }
        std::vector<Batch> batches;
        if (!options->query.empty()) {
            batches.push_back({options->query, 1});
        } else {
            const auto script = readFile(options->inputFile);
            if (!script) {
                err << "invsql: cannot read " << options->inputFile << '\n';
                return 1;
            }
            batches = splitBatches(*script);
        }
        std::unique_ptr<db::Connection> connection;
        if (options->allowDdl) {
            connection = std::make_unique<db::embedded::EmbeddedConnection>(options->server,
                db::embedded::tsql::FunctionSettings{}, db::embedded::EmbeddedConnection::SchemaChanges::Allowed);
        } else {
            connection = db::openServer(options->server);
        }
        return runBatches(*connection, batches, out, err, options->inputFile);
    } catch (const db::Error& e) {
        err << errorMessage(e) << '\n';
        return 1;
    }
}

} // namespace invsql
