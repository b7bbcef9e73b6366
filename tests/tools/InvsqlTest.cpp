#include "invsql/Shell.h"

#include "db/embedded/EmbeddedConnection.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using db::Value;
using db::ValueType;
using invsql::Batch;

TEST(InvsqlBatches, splitAtLinesHoldingOnlyGo)
{
    struct Case {
        const char* script;
        std::vector<std::pair<std::string, int>> expected; // text, first line
    };
    const Case cases[] = {
        {"SELECT 1", {{"SELECT 1\n", 1}}},
        {"SELECT 1\nGO\nSELECT 2\ngo\n", {{"SELECT 1\n", 1}, {"SELECT 2\n", 3}}},
        {"SELECT 1\r\n  Go \r\nSELECT 2\r\n", {{"SELECT 1\r\n", 1}, {"SELECT 2\r\n", 3}}},
        {"\n\nSELECT 1\n\nGO\nGO\n   \nGO", {{"SELECT 1\n\n", 3}}},
        {"SELECT 1 GO\nGOTO\n-- GO\nSELECT 'GO'", {{"SELECT 1 GO\nGOTO\n-- GO\nSELECT 'GO'\n", 1}}},
        {"", {}},
        {"GO\n  \n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::vector<Batch> batches = invsql::splitBatches(c.script);
        ASSERT_EQ(batches.size(), c.expected.size());
        for (std::size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(batches[i].text, c.expected[i].first);
            EXPECT_EQ(batches[i].firstLine, c.expected[i].second);
        }
    }
}

TEST(InvsqlBatches, onlyBatchesThatChangeDataOrSchemaReportRowsAffected)
{
    const std::pair<const char*, bool> cases[] = {
        {"SELECT * FROM t", true},
        {"  exec sp_Inv_SearchItem_In_Invent 'A'", true},
        {"WITH x AS (SELECT 1) SELECT * FROM x", true},
        {"-- note\n/* block */ ;insert into t values (1)", false},
        {"Update t SET a = 1", false},
        {"DELETE t WHERE a = 1", false},
        {"CREATE TABLE INVENTORY.t (a INT)", false},
        {"DROP TABLE t", false},
        {"INSERTED", true},
    };
    for (const auto& [batch, rows] : cases)
        EXPECT_EQ(invsql::returnsRows(batch), rows) << batch;
}

TEST(InvsqlPrinting, printsHeaderAndTabSeparatedRowsWithNull)
{
    const db::Recordset result({{"Code", ValueType::Text}, {"", ValueType::Double}, {"Code", ValueType::Boolean},
                                   {"Made", ValueType::DateTime}},
        {{Value("A 1"), Value(2.5), Value(true), Value(core::DateTime{2024, 8, 7, 13, 5, 9, 0})},
            {Value(""), Value(), Value(false), Value()}});
    std::ostringstream out;
    invsql::printRecordset(out, result);
    EXPECT_EQ(out.str(), "Code\t\tCode\tMade\nA 1\t2.5\tTrue\t2024-08-07 13:05:09.000\n\tNULL\tFalse\tNULL\n");

    std::ostringstream empty;
    invsql::printRecordset(empty, db::Recordset({{"N", ValueType::Integer}}, {}));
    EXPECT_EQ(empty.str(), "N\n");
}

/** An empty embedded server in a temporary folder, removed afterwards. */
class InvsqlOnServer : public ::testing::Test {
protected:
    InvsqlOnServer()
        : m_folder(fs::temp_directory_path() / ("invreq-invsql-" + std::to_string(std::random_device{}())))
    {
        db::embedded::EmbeddedConnection::createServer(m_folder.string());
        m_connection = std::make_unique<db::embedded::EmbeddedConnection>(m_folder.string(),
            db::embedded::tsql::FunctionSettings{}, db::embedded::EmbeddedConnection::SchemaChanges::Allowed);
    }
    ~InvsqlOnServer() override
    {
        m_connection.reset();
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
    std::unique_ptr<db::embedded::EmbeddedConnection> m_connection;
};

TEST_F(InvsqlOnServer, runsBatchesInOrderAndStopsAtTheFirstFailure)
{
    const auto batches = invsql::splitBatches("CREATE TABLE INVENTORY..tbUnit (Code varchar(10), Qty int)\n"
                                              "GO\n"
                                              "INSERT INTO tbUnit VALUES ('BOX', 2), ('VIAL', NULL)\n"
                                              "GO\n"
                                              "SELECT Code, Qty FROM tbUnit ORDER BY Code\n"
                                              "GO\n"
                                              "SELECT * FROM tbMissing\n"
                                              "GO\n"
                                              "INSERT INTO tbUnit VALUES ('NEVER', 0)\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(invsql::runBatches(*m_connection, batches, out, err, "setup.sql"), 1);
    EXPECT_EQ(out.str(), "(2 rows affected)\n\nCode\tQty\nBOX\t2\nVIAL\tNULL\n");
    EXPECT_EQ(err.str(), "setup.sql:7: Invalid object name 'tbMissing'. (at 1:15)\n");
    EXPECT_EQ(m_connection->open("SELECT COUNT(*) FROM tbUnit").at(0, 0), Value(int64_t{2}));
}

/** Runs raw SQL on one database file of a server, as a program other than the server would. */
void onFile(const fs::path& file, const std::string& sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

/** Overwrites the type byte of the last page of a database file, as a torn write or a bad disk would. */
void breakLastPage(const fs::path& file)
{
    const auto size = fs::file_size(file);
    ASSERT_GT(size, 4096U * 3);
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>(size - 4096));
    bytes.put('\xFF');
}

TEST_F(InvsqlOnServer, checkSaysASoundFolderIsSoundAndADamagedCopyIsNot)
{
    // Text keys are indexed with the server's own collation, which the check needs to read them.
    m_connection->execute("CREATE TABLE INVENTORY..tbUnit (Code varchar(60) PRIMARY KEY, Qty int)");
    for (int i = 0; i < 400; ++i)
        m_connection->execute("INSERT INTO INVENTORY..tbUnit VALUES ('unit number " + std::to_string(i)
            + " with a longer name', " + std::to_string(i) + ")");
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
        fs::copy(m_folder, copy);
        c.apply(copy);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(invsql::runProgram({"--server", copy.string(), "--check"}, out, err), 1);
        EXPECT_NE((out.str() + err.str()).find(c.said), std::string::npos) << out.str() << err.str();
        EXPECT_EQ(out.str().find("is sound"), std::string::npos) << out.str();
        fs::remove_all(copy);
    }
}

TEST(InvsqlArguments, acceptsTheFiveUsesAndRefusesTheRest)
{
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
    };
    const Case cases[] = {
        {{"--server", "demo", "-Q", "SELECT 1"}, true},
        {{"--server", "odbc:Driver=FreeTDS;Server=h", "-i", "a.sql"}, true},
        {{"--create-server", "new"}, true},
        {{"--help"}, true},
        {{}, false},
        {{"-Q", "SELECT 1"}, false},
        {{"--server", "demo"}, false},
        {{"--server", "demo", "-Q", "SELECT 1", "-i", "a.sql"}, false},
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
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.arguments)
            joined += a + " ";
        SCOPED_TRACE(joined);
        std::string problem;
        EXPECT_EQ(invsql::parseArguments(c.arguments, problem).has_value(), c.accepted);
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
    EXPECT_EQ(invsql::runProgram(create, out, refused), 1);
    EXPECT_NE(refused.str().find("CREATE TABLE permission denied"), std::string::npos) << refused.str();

    std::vector<std::string> allowed = create;
    allowed.push_back("--allow-ddl");
    std::ostringstream err;
    EXPECT_EQ(invsql::runProgram(allowed, out, err), 0) << err.str();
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
    EXPECT_EQ(invsql::runProgram({"--server", folder.string(), "--create-demo"}, out, again), 1);
    EXPECT_FALSE(again.str().empty());
    EXPECT_TRUE(fs::exists(folder / "INVENTORY.db"));
    fs::remove_all(folder);
}

} // namespace
