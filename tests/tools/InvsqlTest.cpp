/*
 * Tests invsql's parts and the program as a whole. The parts are ScriptReader splitting scripts
 * into batches, printResult's formats, and parseArguments. The program cases cover runProgram
 * against an embedded server in a temporary folder, --allow-ddl, --check and --create-demo.
 * readScript feeds a script through a ScriptReader whose callback records each batch and fails any
 * batch whose text contains FAIL, which drives the stop-on-error cases. InvsqlOnServer builds an
 * empty server with schema changes allowed so tests can create tables directly. runInvsql runs the
 * program with a string as its input, read when the arguments say -i -.
 */
#include "invsql/ResultPrinter.h"
#include "invsql/ScriptReader.h"
#include "invsql/Shell.h"

#include "db/embedded/EmbeddedConnection.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using db::Value;
using db::ValueType;
using invsql::Batch;

/** The batches a script gives, each with the times it is to run; the messages of the reader in err. */
struct Read {
    std::vector<Batch> batches;
    std::vector<int> times;
    std::string err;
    // True when either feedScript or finish returned Stop.
    bool stopped = false;
};

// stopOnError true reads like a script file, false like the interactive shell; the callback's
// false return marks a batch as failed.
Read readScript(const std::string& script, bool stopOnError = true)
{
    Read read;
    std::ostringstream err;
    invsql::ScriptReader reader(
        [&](const Batch& batch, int times) {
            read.batches.push_back(batch);
            read.times.push_back(times);
            return batch.text.find("FAIL") == std::string::npos;
        },
        err, stopOnError);
    // Preset so that $(Unit) in any script resolves to 'WARD 3' without a :setvar.
    reader.setVariable("Unit", "WARD 3");
    read.stopped = reader.feedScript(script, "s.sql") == invsql::ScriptReader::Next::Stop;
    // finish is called only when feedScript did not already stop; a Stop from either one sets
    // stopped.
    if (!read.stopped)
        read.stopped = reader.finish() == invsql::ScriptReader::Next::Stop;
    read.err = err.str();
    return read;
}

TEST(InvsqlScript, splitsAtGoLinesRunsGoNTimesAndCarriesOutCommands)
{
    struct Case {
        const char* script;
        // Each tuple holds the batch text, the line it starts on, and the times GO asked for.
        std::vector<std::tuple<std::string, int, int>> expected; // text, first line, times
        const char* err = "";
    };
    const Case cases[] = {
        {"SELECT 1", {{"SELECT 1\n", 1, 1}}},
        {"SELECT 1\nGO\nSELECT 2\ngo\n", {{"SELECT 1\n", 1, 1}, {"SELECT 2\n", 3, 1}}},
        {"SELECT 1\r\n  Go \r\nSELECT 2\r\n", {{"SELECT 1\n", 1, 1}, {"SELECT 2\n", 3, 1}}},
        {"\n\nSELECT 1\n\nGO\nGO\n   \nGO", {{"SELECT 1\n\n", 3, 1}}},
        {"SELECT 1 GO\nGOTO\n-- GO\nSELECT 'GO'", {{"SELECT 1 GO\nGOTO\n-- GO\nSELECT 'GO'\n", 1, 1}}},
        {"", {}},
        {"INSERT t VALUES (1)\nGO 3\nSELECT 1\nGO 1", {{"INSERT t VALUES (1)\n", 1, 3}, {"SELECT 1\n", 3, 1}}},
        {"SELECT 1\nGO 0\nSELECT 2", {}, "s.sql:2: GO takes a count of 1 or more: 'GO 0'.\n"},
        {":setvar Item \"A 1\"\nSELECT '$(Item)', '$(Unit)'", {{"SELECT 'A 1', 'WARD 3'\n", 2, 1}}},
        {"SELECT '$(Nobody)'\nGO\nSELECT 2", {}, "s.sql:1: 'Nobody' scripting variable not defined.\n"},
        {"SELECT 1\nGO\nSELECT 2\nexit\nSELECT 3", {{"SELECT 1\n", 1, 1}}},
        {"SELECT 1\n:QUIT\n", {}},
        {"SELECT 1\n:reset\nSELECT 2", {{"SELECT 2\n", 3, 1}}},
        {":bogus\nSELECT 1", {},
            "s.sql:1: Unknown command ':bogus'. The commands are :r FILE, :setvar NAME VALUE, :reset, :quit and "
            "exit.\n"},
        {"SELECT 'FAIL'\nGO\nSELECT 2", {{"SELECT 'FAIL'\n", 1, 1}}},
        {":r /nowhere/x.sql\nSELECT 1", {}, "s.sql:1: :r cannot read /nowhere/x.sql\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // readScript runs with stopOnError true here, so every error case stops before any later
        // batch is handed over.
        const Read read = readScript(c.script);
        ASSERT_EQ(read.batches.size(), c.expected.size());
        for (std::size_t i = 0; i < read.batches.size(); ++i) {
            EXPECT_EQ(read.batches[i].text, std::get<0>(c.expected[i]));
            EXPECT_EQ(read.batches[i].firstLine, std::get<1>(c.expected[i]));
            EXPECT_EQ(read.times[i], std::get<2>(c.expected[i]));
        }
        EXPECT_EQ(read.err, c.err);
    }
}

TEST(InvsqlScript, aFailureEndsAScriptButNotTheInteractiveShell)
{
    const std::string script = "SELECT 'FAIL'\nGO\n:nothing\nSELECT 2\nGO\n";
    // As a script the FAIL batch stops everything: one batch and a stop.
    EXPECT_TRUE(readScript(script, true).stopped);
    EXPECT_EQ(readScript(script, true).batches.size(), 1U);
    // As the shell the reader goes on past both the failing batch and the unknown :nothing
    // command, so "SELECT 2" still becomes the second batch.
    const Read shell = readScript(script, false);
    EXPECT_FALSE(shell.stopped);
    ASSERT_EQ(shell.batches.size(), 2U);
    EXPECT_EQ(shell.batches[1].text, "SELECT 2\n");
}

TEST(InvsqlScript, readsFilesInWhereTheyAreNamedAndTellsTheirLines)
{
    const fs::path folder = fs::temp_directory_path() / ("invreq-invsql-r-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    std::ofstream(folder / "inner.sql") << "SELECT 'inner'\nGO\n\nSELECT '$(Unit)'\n";
    // loop.sql includes itself, so only the reader's nesting limit ends the reading, as the "nest
    // more than" message shows.
    std::ofstream(folder / "loop.sql") << ":r " << (folder / "loop.sql").string() << "\n";
    const Read read = readScript("SELECT 'before'\nGO\n:r " + (folder / "inner.sql").string() + "\nGO\n");
    ASSERT_EQ(read.batches.size(), 3U);
    EXPECT_EQ(read.batches[1].origin, (folder / "inner.sql").string());
    EXPECT_EQ(read.batches[2].text, "SELECT 'WARD 3'\n");
    EXPECT_EQ(read.batches[2].firstLine, 4);

    const Read looping = readScript(":r " + (folder / "loop.sql").string());
    EXPECT_NE(looping.err.find("nest more than"), std::string::npos) << looping.err;
    fs::remove_all(folder);
}

// Two columns named Code, one with no name, a non-ASCII value and nulls make headers, widths and
// NULL printing show their edge cases.
db::Recordset sample()
{
    return db::Recordset({{"Code", ValueType::Text}, {"", ValueType::Double}, {"Code", ValueType::Boolean},
                             {"Made", ValueType::DateTime}},
        {{Value("A 1"), Value(2.5), Value(true), Value(core::DateTime{2024, 8, 7, 13, 5, 9, 0})},
            {Value("Ωmega"), Value(), Value(false), Value()}});
}

std::string printed(const db::Recordset& result, invsql::PrintSettings settings)
{
    std::ostringstream out;
    invsql::printResult(out, result, settings);
    return out.str();
}

TEST(InvsqlPrinting, eachFormatWithHeadersTrimmingAndSeparators)
{
    using invsql::Format;
    // The settings are the format, a separator, a flag that drops padding, and a header setting.
    // Going by the cases below, 0 prints the headers once, -1 prints none, and 1 repeats them
    // after every row.
    const struct {
        invsql::PrintSettings settings;
        std::string expected;
    } cases[] = {
        {{Format::Tabs, "", false, 0},
            "Code\t\tCode\tMade\nA 1\t2.5\tTrue\t2024-08-07 13:05:09.000\nΩmega\tNULL\tFalse\tNULL\n"},
        {{Format::Tabs, "|", false, -1}, "A 1|2.5|True|2024-08-07 13:05:09.000\nΩmega|NULL|False|NULL\n"},
        {{Format::Tabs, "", false, 1},
            "Code\t\tCode\tMade\nA 1\t2.5\tTrue\t2024-08-07 13:05:09.000\nCode\t\tCode\tMade\n"
            "Ωmega\tNULL\tFalse\tNULL\n"},
        // Numbers to the right, a width counted in characters, not bytes.
        {{Format::Table, "", false, 0},
            "Code       Code  Made                   \n"
            "----- ---- ----- -----------------------\n"
            "A 1    2.5 True  2024-08-07 13:05:09.000\n"
            "Ωmega NULL False NULL                   \n"
            "\n(2 rows affected)\n"},
        {{Format::Table, "", true, 0},
            "Code  Code Made\n----  ---- ----\nA 1 2.5 True 2024-08-07 13:05:09.000\nΩmega NULL False NULL\n"
            "\n(2 rows affected)\n"},
        {{Format::Table, " | ", false, -1},
            "A 1   |  2.5 | True  | 2024-08-07 13:05:09.000\nΩmega | NULL | False | NULL                   \n"
            "\n(2 rows affected)\n"},
        {{Format::Csv, "", false, 0}, "Code,,Code,Made\r\nA 1,2.5,True,2024-08-07 13:05:09.000\r\nΩmega,,False,\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(printed(sample(), c.settings), c.expected);
    }
    // An empty result in tab format prints only its header line, with no rows-affected line.
    EXPECT_EQ(printed(db::Recordset({{"N", ValueType::Integer}}, {}), {Format::Tabs, "", false, 0}), "N\n");
}

TEST(InvsqlPrinting, csvQuotesCommasQuotesAndLineBreaks)
{
    const db::Recordset result({{"Say, \"it\"", ValueType::Text}, {"Plain", ValueType::Text}},
        {{Value("a,b"), Value("x")}, {Value("He said \"no\""), Value("")}, {Value("line 1\nline 2"), Value("cr\r")}});
    // The header is quoted like any field, and inner quotes are doubled. A lone CR is quoted too,
    // and a line break inside a field stays a bare LF while each record ends with CRLF.
    EXPECT_EQ(printed(result, {invsql::Format::Csv, "", false, 0}),
        "\"Say, \"\"it\"\"\",Plain\r\n\"a,b\",x\r\n\"He said \"\"no\"\"\",\r\n\"line 1\nline 2\",\"cr\r\"\r\n");
}

/** An empty embedded server in a temporary folder, removed afterwards. */
class InvsqlOnServer : public ::testing::Test {
protected:
    // SchemaChanges::Allowed lets tests create tables on this connection without going through
    // --allow-ddl.
    InvsqlOnServer()
        : m_folder(fs::temp_directory_path() / ("invreq-invsql-" + std::to_string(std::random_device{}())))
    {
        db::embedded::EmbeddedConnection::createServer(m_folder.string());
        m_connection = std::make_unique<db::embedded::EmbeddedConnection>(m_folder.string(),
            db::embedded::tsql::FunctionSettings{}, db::embedded::EmbeddedConnection::SchemaChanges::Allowed);
    }
    ~InvsqlOnServer() override
    {
        // The connection is closed before its folder is deleted.
        m_connection.reset();
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
    std::unique_ptr<db::embedded::EmbeddedConnection> m_connection;
};

/** Runs the program; returns its exit code, standard output and standard error. */
std::tuple<int, std::string, std::string> runInvsql(std::vector<std::string> arguments, const std::string& input = {})
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    // The string stream stands for the program's input; the two flags are left false.
    const int code = invsql::runProgram(arguments, out, err, {&in, false, false});
    return {code, out.str(), err.str()};
}

TEST_F(InvsqlOnServer, printsEveryResultOfABatchInOrderAndStopsAScriptAtItsFirstFailure)
{
    m_connection->execute("CREATE TABLE INVENTORY..tbUnit (Code varchar(10), Qty int)");
    const std::string server = m_folder.string();
    const auto [code, out, err] = runInvsql({"--server", server, "-i", "-"},
        "INSERT INTO tbUnit VALUES ('BOX', 2), ('VIAL', NULL)\n"
        "SELECT Code FROM tbUnit WHERE Qty IS NULL\n"
        "UPDATE tbUnit SET Qty = 1 WHERE Qty IS NULL\n"
        "SELECT Code, Qty FROM tbUnit ORDER BY Code\n"
        "GO\n"
        "SELECT * FROM tbMissing\n"
        "GO\n"
        "INSERT INTO tbUnit VALUES ('NEVER', 0)\n");
    EXPECT_EQ(code, 1);
    // Results of one batch appear in order, separated by blank lines. INSERT and UPDATE print only
    // their counts, and the tab-format SELECTs print headers and rows with no count.
    EXPECT_EQ(out, "(2 rows affected)\n\nCode\nVIAL\n\n(1 rows affected)\n\nCode\tQty\nBOX\t2\nVIAL\t1\n");
    EXPECT_EQ(err, "Invalid object name 'tbMissing'. (at 1:15)\n");
    // Two rows show that the INSERT after the failing batch never ran.
    EXPECT_EQ(m_connection->open("SELECT COUNT(*) FROM tbUnit").at(0, 0), Value(int64_t{2}));
}

TEST_F(InvsqlOnServer, writesResultsToTheFileOfDashO)
{
    const fs::path file = m_folder / "out.tsv";
    const auto [code, out, err] = runInvsql({"--server", m_folder.string(), "-o", file.string(), "-W", "--table", "-h",
        "-1", "-Q", "SELECT 'A' AS Code, 10 AS Qty UNION ALL SELECT 'LONGER', 5 ORDER BY Qty"});
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(out, "");
    std::ifstream written(file);
    // -W drops the padding, leaving "LONGER 5" with a single space, and -h -1 drops the headers.
    // The table format still adds its rows-affected line, and nothing reaches standard output.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "LONGER 5\nA 10\n\n(2 rows affected)\n");

    const auto [failed, failedOut, message]
        = runInvsql({"--server", m_folder.string(), "-o", (m_folder / "no" / "x").string(), "-Q", "SELECT 1"});
    EXPECT_EQ(failed, 1);
    EXPECT_NE(message.find("cannot write"), std::string::npos) << message;
}

TEST_F(InvsqlOnServer, printsDecimalsAndMoneyWithEveryPlaceOfTheirType)
{
    m_connection->execute("CREATE TABLE INVENTORY..tbPrice (Cost money, Rate decimal(6,3), Whole decimal(12,0))");
    m_connection->execute("INSERT INTO tbPrice VALUES (45, 1.5, 123456789012), (-0.5, 0, -7)");
    const struct {
        const char* select;
        const char* printed;
    } cases[] = {
        // decimal(10,2) / int is decimal(21,13): thirteen places, not the four of money.
        {"SELECT CAST(0.20 AS decimal(10,2)) / 7", "0.0285714285714\n"},
        {"SELECT CAST(10 AS decimal(10,2)) / 4", "2.5000000000000\n"},
        {"SELECT CAST(45 AS money) / 4, CAST(2 AS money), 7.0 / 2, 7.0 / 2.0",
            "11.2500\t2.0000\t3.500000000000\t3.500000\n"},
        {"SELECT Cost, Rate, Whole FROM tbPrice ORDER BY Cost DESC",
            "45.0000\t1.500\t123456789012\n-0.5000\t0.000\t-7\n"},
        {"SELECT 7 / 2, CAST(1.5 AS float), NULL", "3\t1.5\tNULL\n"},
    };
    for (const auto& c : cases) {
        const auto [code, out, err] = runInvsql({"--server", m_folder.string(), "-h", "-1", "-Q", c.select});
        EXPECT_EQ(code, 0) << err;
        // Each value prints with the places of its result type: money with four, decimal with its
        // scale, and int / int as a whole number, so 7 / 2 prints 3.
        EXPECT_EQ(out, c.printed) << c.select;
    }
}

/** Runs raw SQL on one database file of a server, as a program other than the server would. */
void onFile(const fs::path& file, const std::string& sql)
{
    // A plain sqlite3 connection bypasses the server's own, so the change is made below any rules
    // the server keeps.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // EXPECT rather than ASSERT lets the handle be closed even when the SQL fails.
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

/** Overwrites the type byte of the last page of a database file, as a torn write or a bad disk would. */
void breakLastPage(const fs::path& file)
{
    // Requiring more than three 4096-byte pages keeps the broken page clear of the first pages of
    // the file.
    const auto size = fs::file_size(file);
    ASSERT_GT(size, 4096U * 3);
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // size - 4096 is the first byte of the last page: for a 20480-byte file the byte at 16384 is
    // overwritten.
    bytes.seekp(static_cast<std::streamoff>(size - 4096));
    bytes.put('\xFF');
}

TEST_F(InvsqlOnServer, checkSaysASoundFolderIsSoundAndADamagedCopyIsNot)
{
    // Text keys are indexed with the server's own collation, which the check needs to read them.
    m_connection->execute("CREATE TABLE INVENTORY..tbUnit (Code varchar(60) PRIMARY KEY, Qty int)");
    // 400 rows with long keys grow INVENTORY.db past the size that breakLastPage requires.
    for (int i = 0; i < 400; ++i)
        m_connection->execute("INSERT INTO INVENTORY..tbUnit VALUES ('unit number " + std::to_string(i)
            + " with a longer name', " + std::to_string(i) + ")");
    // The connection is closed before the check runs and before the folder is copied.
    m_connection.reset();

    std::ostringstream soundOut;
    std::ostringstream soundErr;
    EXPECT_EQ(invsql::runProgram({"--server", m_folder.string(), "--check"}, soundOut, soundErr), 0) << soundErr.str();
    EXPECT_NE(soundOut.str().find("is sound"), std::string::npos) << soundOut.str();

    const struct {
        const char* damage;
        std::function<void(const fs::path&)> apply;
        const char* said;
    } cases[] = {
        {"a row refers to a missing row",
            [](const fs::path& folder) {
                // A child row points at parent 7, which never exists, so the check must report a
                // broken reference by table and rowid.
                onFile(folder / "PASSWORD.db",
                    "CREATE TABLE tbParent (ID INTEGER PRIMARY KEY);"
                    "CREATE TABLE tbChild (ParentID INTEGER REFERENCES tbParent (ID));"
                    "INSERT INTO tbChild VALUES (7);");
            },
            "PASSWORD: a row of tbChild (rowid 1) refers to a row of tbParent that does not exist"},
        {"a page is overwritten", [](const fs::path& folder) { breakLastPage(folder / "INVENTORY.db"); }, "INVENTORY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const fs::path copy = m_folder.string() + "-damaged";
        // Each damage is applied to a fresh copy, so the sound folder stays sound for the next
        // case.
        fs::copy(m_folder, copy);
        c.apply(copy);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(invsql::runProgram({"--server", copy.string(), "--check"}, out, err), 1);
        // Out and err are searched together, since the finding may be written to either.
        EXPECT_NE((out.str() + err.str()).find(c.said), std::string::npos) << out.str() << err.str();
        EXPECT_EQ(out.str().find("is sound"), std::string::npos) << out.str();
        fs::remove_all(copy);
    }
}

TEST(InvsqlArguments, acceptsTheUsesAndRefusesTheRest)
{
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
    };
    // Going by the cases, --server is needed except with --create-server and --help. -Q and -i
    // exclude each other, and -h takes -1 but not -2. --scale must be a single count of 1 or more.
    // --allow-ddl, --check and --upgrade are refused on an odbc: server.
    const Case cases[] = {
        {{"--server", "demo", "-Q", "SELECT 1"}, true},
        {{"--server", "odbc:Driver=FreeTDS;Server=h", "-i", "a.sql"}, true},
        {{"--create-server", "new"}, true},
        {{"--help"}, true},
        {{}, false},
        {{"-Q", "SELECT 1"}, false},
        {{"--server", "demo"}, true},
        {{"--server", "demo", "-Q", "SELECT 1", "-i", "a.sql"}, false},
        {{"--server", "demo", "--csv", "-W", "-h", "-1", "-s", ";", "-o", "out.csv", "-v", "A=1", "-b"}, true},
        {{"--server", "demo", "-h", "-2"}, false},
        {{"--server", "demo", "-h", "x"}, false},
        {{"--server", "demo", "-v", "=1"}, false},
        {{"--server", "demo", "--csv", "--table"}, false},
        {{"--server", "demo", "-o"}, false},
        {{"--server", "demo", "--server", "other", "-Q", "SELECT 1"}, false},
        {{"--server"}, false},
        {{"--create-server", "new", "-Q", "SELECT 1"}, false},
        {{"--colour", "red"}, false},
        {{"--server", "new", "--create-demo"}, true},
        {{"--create-demo", "--site", "Q7XB", "--scale", "50", "--server", "new"}, true},
        {{"--create-demo"}, false},
        {{"--server", "demo", "--site", "Q7XB", "-Q", "SELECT 1"}, false},
        {{"--server", "new", "--create-demo", "-Q", "SELECT 1"}, false},
        {{"--server", "new", "--create-demo", "--scale", "0"}, false},
        {{"--server", "new", "--create-demo", "--scale", "2x"}, false},
        {{"--server", "new", "--create-demo", "--scale", "2", "--scale", "3"}, false},
        {{"--server", "demo", "--allow-ddl", "-Q", "CREATE TABLE t (a int)"}, true},
        {{"--server", "odbc:Driver=FreeTDS;Server=h", "--allow-ddl", "-Q", "SELECT 1"}, false},
        {{"--server", "demo", "--check"}, true},
        {{"--check"}, false},
        {{"--server", "odbc:Driver=FreeTDS;Server=h", "--check"}, false},
        {{"--server", "demo", "--check", "-Q", "SELECT 1"}, false},
        {{"--server", "demo", "--upgrade"}, true},
        {{"--upgrade"}, false},
        {{"--server", "odbc:Driver=FreeTDS;Server=h", "--upgrade"}, false},
        {{"--server", "demo", "--backup", "copy"}, true},
        {{"--server", "demo", "--backup"}, false},
        {{"--server", "demo", "--backup", "copy", "-Q", "SELECT 1"}, false},
        {{"--server", "demo", "--backup", "copy", "--upgrade"}, false},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.arguments)
            joined += a + " ";
        SCOPED_TRACE(joined);
        std::string problem;
        EXPECT_EQ(invsql::parseArguments(c.arguments, problem).has_value(), c.accepted);
        // A refusal must always come with a message, and an accepted line with none.
        EXPECT_EQ(problem.empty(), c.accepted);
    }
}

TEST(InvsqlSchemaChanges, runOnlyWithAllowDdl)
{
    const fs::path folder = fs::temp_directory_path() / ("invreq-invsql-ddl-" + std::to_string(std::random_device{}()));
    db::embedded::EmbeddedConnection::createServer(folder.string());
    const std::vector<std::string> create
        = {"--server", folder.string(), "-Q", "CREATE TABLE INVENTORY..tbNew (a int)"};
    std::ostringstream out;
    std::ostringstream refused;
    // Without --allow-ddl, CREATE TABLE is refused with exit code 1 and a permission message.
    EXPECT_EQ(invsql::runProgram(create, out, refused), 1);
    EXPECT_NE(refused.str().find("CREATE TABLE permission denied"), std::string::npos) << refused.str();

    std::vector<std::string> allowed = create;
    allowed.push_back("--allow-ddl");
    std::ostringstream err;
    EXPECT_EQ(invsql::runProgram(allowed, out, err), 0) << err.str();
    // A later run without --allow-ddl can select from tbNew, so the table created under
    // --allow-ddl was kept.
    EXPECT_EQ(invsql::runProgram({"--server", folder.string(), "-Q", "SELECT COUNT(*) FROM tbNew"}, out, err), 0)
        << err.str();
    fs::remove_all(folder);
}

TEST(InvsqlDemo, createsTheDemoHospitalOnceInANewFolder)
{
    const fs::path folder
        = fs::temp_directory_path() / ("invreq-invsql-demo-" + std::to_string(std::random_device{}()));
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(invsql::runProgram({"--server", folder.string(), "--create-demo", "--site", "Q7XB"}, out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find("1001"), std::string::npos) << out.str();
    EXPECT_TRUE(fs::exists(folder / "INVENTORY.db"));

    // A second run would overwrite a live server: refused, and the server stays.
    std::ostringstream again;
    // The second run exits with 1 and says why, and the folder's INVENTORY.db is still there.
    EXPECT_EQ(invsql::runProgram({"--server", folder.string(), "--create-demo"}, out, again), 1);
    EXPECT_FALSE(again.str().empty());
    EXPECT_TRUE(fs::exists(folder / "INVENTORY.db"));
    fs::remove_all(folder);
}

} // namespace
