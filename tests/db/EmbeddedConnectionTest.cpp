/*
 * Tests a connection that serves a server folder of four SQLite database files through T-SQL. The
 * EmbeddedServer fixture builds a fresh server in a temporary folder and opens a connection that
 * may change the schema; each test shapes its own tables through it. Most tests go through that
 * connection alone. Some open the database files with raw sqlite3 calls to see what is stored on
 * disk. The permission tests use a forking death test and run their check as another account. The
 * last fixture changes the working folder so that file names which look like URIs are taken
 * relative to a known place.
 */
#include "db/embedded/EmbeddedConnection.h"

#include "db/Error.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using db::Parameter;
using db::ParameterType;
using db::Value;
using db::ValueType;
using db::embedded::EmbeddedConnection;

/** A new, empty server in its own temporary folder, removed afterwards. The tests shape their tables through the
 *  connection, so it allows CREATE and DROP. */
class EmbeddedServer : public ::testing::Test {
protected:
    // A random suffix keeps parallel or repeated runs apart. That matters because createServer
    // throws when a server already exists at the path, as the last check of the folder-refusal
    // test shows.
    EmbeddedServer()
        : m_folder(fs::temp_directory_path() / ("invreq-embedded-" + std::to_string(std::random_device{}())))
    {
        // The server is created before any connection opens, since opening a folder that holds no
        // databases is refused.
        EmbeddedConnection::createServer(m_folder.string());
        m_connection = schemaConnection();
    }

    // Passes SchemaChanges::Allowed because a connection built from the folder alone refuses
    // CREATE and DROP. Tests that close the fixture's connection use this again to reopen it.
    std::unique_ptr<EmbeddedConnection> schemaConnection()
    {
        return std::make_unique<EmbeddedConnection>(
            m_folder.string(), db::embedded::tsql::FunctionSettings{}, EmbeddedConnection::SchemaChanges::Allowed);
    }
    // Releases the connection first so its database files are closed before the folder is removed.
    ~EmbeddedServer() override
    {
        m_connection.reset();
        fs::remove_all(m_folder);
    }

    EmbeddedConnection& db() { return *m_connection; }
    // Reads the first column of the first row as text, so counts compare as strings such as "0".
    std::string singleText(const std::string& sql) { return db().open(sql).at(0, 0).toText(); }

    fs::path m_folder;
    std::unique_ptr<EmbeddedConnection> m_connection;
};

// Checks the files on disk rather than what the connection reports. journal_mode is read through a
// read-only handle, so the check cannot change the file. The server's name is the last component
// of the folder path.
TEST_F(EmbeddedServer, attachesTheFourDatabasesInWriteAheadLogMode)
{
    for (const char* name : {"INVENTORY", "PASSWORD", "PATIENT_DATA", "Build_File"}) {
        SCOPED_TRACE(name);
        const fs::path file = m_folder / (std::string(name) + ".db");
        ASSERT_TRUE(fs::is_regular_file(file));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
        sqlite3_finalize(statement);
        sqlite3_close(raw);
    }
    EXPECT_EQ(db().serverName(), m_folder.filename().string());
}

// The fixture's connection is closed before the raw handles open the files. Preparing a SELECT on
// sqlite_stat1 fails when that table does not exist, so a successful prepare shows the statistics
// are stored. After reopening, the schema views must not list SQLite's internal tables.
TEST_F(EmbeddedServer, givesTheQueryPlannerStatisticsOfEveryDatabase)
{
    // Without them SQLite misjudges how many rows an indexed equality finds and picks slow plans.
    m_connection.reset();
    for (const char* name : {"INVENTORY", "PASSWORD", "PATIENT_DATA", "Build_File"}) {
        SCOPED_TRACE(name);
        sqlite3* raw = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2((m_folder / (std::string(name) + ".db")).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, "SELECT 1 FROM sqlite_stat1", -1, &statement, nullptr), SQLITE_OK);
        sqlite3_finalize(statement);
        sqlite3_close(raw);
    }
    m_connection = schemaConnection();
    EXPECT_EQ(singleText("SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME LIKE 'sqlite%'"), "0");
}

// Unqualified names resolve in the default database, which starts as INVENTORY. setDefaultDatabase
// accepts any case and reports the name in upper case. The same table name in two databases stays
// two tables. An unknown database, or a change inside a transaction, throws and leaves the default
// as it was.
TEST_F(EmbeddedServer, unqualifiedNamesFollowTheDefaultDatabase)
{
    db().execute("CREATE TABLE INVENTORY..tbShared (Source varchar(20))");
    db().execute("INSERT INTO INVENTORY..tbShared VALUES ('inventory')");
    EXPECT_EQ(db().defaultDatabase(), "INVENTORY");
    EXPECT_EQ(singleText("SELECT Source FROM tbShared"), "inventory");

    db().setDefaultDatabase("password");
    EXPECT_EQ(db().defaultDatabase(), "PASSWORD");
    db().execute("CREATE TABLE tbShared (Source varchar(20))");
    db().execute("INSERT INTO tbShared VALUES ('password')");
    EXPECT_EQ(singleText("SELECT Source FROM tbShared"), "password");
    // The three-part name with dbo reaches the same table as INVENTORY..tbShared.
    EXPECT_EQ(singleText("SELECT Source FROM INVENTORY.dbo.tbShared"), "inventory");

    EXPECT_THROW(db().setDefaultDatabase("PAYROLL"), db::Error);
    db().beginTrans();
    EXPECT_THROW(db().setDefaultDatabase("INVENTORY"), db::Error);
    db().rollbackTrans();
    EXPECT_EQ(db().defaultDatabase(), "PASSWORD");
}

// All four databases sit behind one connection, so a single statement can join tables across them.
// A semicolon separates two statements in one batch.
TEST_F(EmbeddedServer, joinsTablesOfDifferentDatabases)
{
    db().execute("CREATE TABLE INVENTORY..tbItem (ItemID int, UnitID int)");
    db().execute("CREATE TABLE Build_File..tbUnit (UnitID int, Name varchar(20))");
    db().execute("INSERT INTO INVENTORY..tbItem VALUES (1, 7); INSERT INTO Build_File..tbUnit VALUES (7, 'BOX')");
    EXPECT_EQ(
        singleText("SELECT u.Name FROM INVENTORY..tbItem i JOIN Build_File..tbUnit u ON u.UnitID = i.UnitID"), "BOX");
}

// Values come back by the column's declared type, not by how SQLite stored them. MONEY and DECIMAL
// become Currency in ten-thousandths: 12.5 gives 125000 and '3.25' gives 32500. BIT accepts the
// text 'False'. DATETIME reads both the ISO form with milliseconds (.120 gives 120) and the US
// form, where 10:59:00 PM gives hour 22.
TEST_F(EmbeddedServer, readsValuesAsTheirDeclaredTypes)
{
    struct Case {
        const char* declared;
        const char* stored;
        Value expected;
    };
    const Case cases[] = {
        {"BIT", "1", Value(true)},
        {"BIT", "'False'", Value(false)},
        {"INT", "42", Value(int64_t{42})},
        {"SMALLINT", "NULL", Value()},
        {"FLOAT", "2", Value(2.0)},
        {"MONEY", "12.5", Value(db::Currency{125000})},
        {"DECIMAL(18,4)", "'3.25'", Value(db::Currency{32500})},
        {"DATETIME", "'2024-08-14 22:59:00.120'", Value(core::DateTime{2024, 8, 14, 22, 59, 0, 120})},
        {"DATETIME", "'08/14/2024 10:59:00 PM'", Value(core::DateTime{2024, 8, 14, 22, 59, 0, 0})},
        {"DATE", "'2024-02-29'", Value(core::DateTime{2024, 2, 29})},
        {"VARCHAR(10)", "'ward'", Value("ward")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.declared) + " " + c.stored);
        // Each case reuses the table name, so the previous table is dropped first.
        db().execute("DROP TABLE IF EXISTS tbTyped");
        db().execute(std::string("CREATE TABLE tbTyped (V ") + c.declared + ")");
        db().execute(std::string("INSERT INTO tbTyped VALUES (") + c.stored + ")");
        // Selecting the column again under an alias shows that the declared type follows through
        // the alias.
        const db::Recordset rs = db().open("SELECT V, V AS Again FROM tbTyped");
        ASSERT_EQ(rs.recordCount(), 1u);
        EXPECT_EQ(rs.at(0, 0), c.expected);
        EXPECT_EQ(rs.at(0, 1), c.expected);
    }
}

// Expressions that have no declared column are typed the way SQL Server types them. CAST to BIT
// gives Boolean and CAST to MONEY gives Currency. A NULL cast to INT keeps the Integer type. 'x' +
// 'y' concatenates to Text "xy". The bound parameter 4 plus 1 gives Integer 5.
TEST_F(EmbeddedServer, typesExpressionsAsTheServerTypesThem)
{
    const db::Recordset rs = db().open("SELECT 1, CAST(1 AS BIT), CAST('2024-08-14' AS DATETIME), CAST(2 AS MONEY), "
                                       "CAST(NULL AS INT), 'x' + 'y', ? + 1",
        {{"n", ParameterType::Integer, 0, Value(int64_t{4})}});
    const ValueType expected[] = {ValueType::Integer, ValueType::Boolean, ValueType::DateTime, ValueType::Currency,
        ValueType::Integer, ValueType::Text, ValueType::Integer};
    ASSERT_EQ(rs.fieldCount(), std::size(expected));
    for (std::size_t c = 0; c < rs.fieldCount(); ++c)
        EXPECT_EQ(rs.column(c).type, expected[c]) << "column " << c;
    EXPECT_EQ(rs.at(0, 1), Value(true));
    EXPECT_TRUE(rs.at(0, 4).isNull());
    EXPECT_EQ(rs.at(0, 5), Value("xy"));
    EXPECT_EQ(rs.at(0, 6), Value(int64_t{5}));
}

// The bracketed alias loses its brackets, "Total = 3" is the T-SQL alias form, and an unnamed
// literal gets an empty name. a.* expands to tbA's columns. Duplicate names stay separate columns:
// column 2 holds b's ItemID, 2, not a's 1.
TEST_F(EmbeddedServer, namesColumnsAsTheServerNamesThem)
{
    db().execute("CREATE TABLE tbA (ItemID int, Name varchar(10))");
    db().execute("CREATE TABLE tbB (ItemID int)");
    db().execute("INSERT INTO tbA VALUES (1, 'a'); INSERT INTO tbB VALUES (2)");
    const db::Recordset rs = db().open("SELECT a.ItemID, 'x', b.ItemID, a.Name AS [Item Name], Total = 3, a.* "
                                       "FROM tbA a, tbB b");
    const char* expected[] = {"ItemID", "", "ItemID", "Item Name", "Total", "ItemID", "Name"};
    ASSERT_EQ(rs.fieldCount(), std::size(expected));
    for (std::size_t c = 0; c < rs.fieldCount(); ++c)
        EXPECT_EQ(rs.column(c).name, expected[c]) << "column " << c;
    EXPECT_EQ(rs.at(0, 2), Value(int64_t{2}));
}

// execute returns the rows touched by the last data-changing statement of the batch, or -1 when
// the batch changed no data. Trace: rows 1 to 3, then 4 and 5 are inserted (2), and the delete of
// N > 3 removes them (2). The full UPDATE then touches the remaining 3, and the SELECT after it
// does not reset that count. DROP after the one-row UPDATE leaves 1. DECLARE and SET do not count,
// so deleting N = 2 gives 1.
TEST_F(EmbeddedServer, countsRowsOfTheLastDataChangingStatement)
{
    db().execute("CREATE TABLE tbLine (N int)");
    db().execute("CREATE TABLE tbOther (N int)");
    db().execute("INSERT INTO tbLine VALUES (1), (2), (3)");
    struct Case {
        const char* sql;
        long expected;
    };
    const Case cases[] = {
        {"INSERT INTO tbLine VALUES (4), (5)", 2},
        {"UPDATE tbLine SET N = N WHERE N > 100", 0},
        {"DELETE FROM tbLine WHERE N > 3", 2},
        {"SELECT * FROM tbLine", -1},
        {"CREATE TABLE tbNew (N int)", -1},
        {"UPDATE tbLine SET N = N; SELECT COUNT(*) FROM tbLine", 3},
        {"UPDATE tbLine SET N = N WHERE N = 1; DROP TABLE tbOther", 1},
        {"DECLARE @n int; SET @n = 2; DELETE tbLine WHERE N IN (SELECT @n)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db().execute(c.sql), c.expected);
    }
}

// A connection opened without SchemaChanges::Allowed checks the whole batch before running any of
// it. The messages follow SQL Server's wording.
TEST_F(EmbeddedServer, theProgramsConnectionRefusesSchemaChangesBeforeAnyStatementOfTheBatchRuns)
{
    db().execute("CREATE TABLE tbLedger (N int)");
    db().execute("INSERT INTO tbLedger VALUES (1)");
    // Opened alongside the fixture's connection on the same folder.
    EmbeddedConnection program(m_folder.string());
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT 1; DROP TABLE INVENTORY..tbLedger", "Cannot drop the table 'tbLedger'"},
        {"DELETE FROM tbLedger; DROP TABLE tbLedger", "Cannot drop the table 'tbLedger'"},
        {"CREATE TABLE tbNew (N int)", "CREATE TABLE permission denied in database 'INVENTORY'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            program.execute(c.sql);
            ADD_FAILURE() << "the batch ran";
        } catch (const db::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The row is still there, so the DELETE placed before the refused DROP never ran.
    EXPECT_EQ(program.open("SELECT COUNT(*) FROM tbLedger").at(0, 0), Value(int64_t{1}));
}

// openReadOnly refuses any batch that writes, whether the write comes before or after a read, and
// refuses CREATE too. It does so in and out of a transaction, and the connection can write again
// straight after.
TEST_F(EmbeddedServer, aReadOnlyQueryWritesNothingAndTheConnectionWritesAgainAfterIt)
{
    db().execute("CREATE TABLE tbLedger (N int)");
    db().execute("INSERT INTO tbLedger VALUES (1)");
    EXPECT_EQ(db().openReadOnly("SELECT N FROM tbLedger").at(0, 0), Value(int64_t{1}));
    for (bool inTransaction : {false, true}) {
        if (inTransaction)
            db().beginTrans();
        for (const char* sql : {"UPDATE tbLedger SET N = 2", "SELECT N FROM tbLedger; DELETE FROM tbLedger",
                 "INSERT INTO tbLedger VALUES (3); SELECT N FROM tbLedger", "CREATE TABLE tbNew (N int)"}) {
            SCOPED_TRACE(std::string(sql) + (inTransaction ? " in a transaction" : ""));
            try {
                db().openReadOnly(sql);
                ADD_FAILURE() << "the query wrote";
            } catch (const db::Error& e) {
                EXPECT_NE(e.description().find("it may only read"), std::string::npos) << e.what();
            }
        }
        // N is still 1, so none of the refused batches changed the row.
        EXPECT_EQ(singleText("SELECT COUNT(*) FROM tbLedger WHERE N = 1"), "1");
        // Returns 1 because the row matches, even though N is already 1.
        EXPECT_EQ(db().execute("UPDATE tbLedger SET N = 1"), 1) << "the handle writes again";
        if (inTransaction)
            db().commitTrans();
    }
    // tbNew was never created, as seen through the sys.tables catalog view.
    EXPECT_EQ(singleText("SELECT COUNT(*) FROM sys.tables WHERE name = 'tbNew'"), "0");
}

// @@ROWCOUNT carries over from one batch to the next. After the three-row INSERT, a later batch
// reads 3. Within a batch it reads the previous statement's count, here 2. A SELECT returning 2
// rows sets it to 2. The identity functions are NULL because no identity value has been made.
TEST_F(EmbeddedServer, rowCountIsTheLastStatementsRowsFromBatchToBatch)
{
    db().execute("CREATE TABLE tbLine (N int)");
    EXPECT_TRUE(db().open("SELECT @@IDENTITY, SCOPE_IDENTITY()").at(0, 1).isNull()) << "no identity made yet";
    db().execute("INSERT INTO tbLine VALUES (1), (2), (3)");
    EXPECT_EQ(singleText("SELECT @@ROWCOUNT"), "3");
    EXPECT_EQ(singleText("UPDATE tbLine SET N = N WHERE N > 1; SELECT @@ROWCOUNT"), "2");
    EXPECT_EQ(db().open("SELECT N FROM tbLine WHERE N < 3").recordCount(), 2u);
    EXPECT_EQ(singleText("SELECT @@ROWCOUNT"), "2");
}

// open runs every statement but returns only the first result set, so 'second' is discarded. A
// batch with no SELECT still runs and returns a recordset with no fields.
TEST_F(EmbeddedServer, openRunsTheWholeBatchAndReturnsItsFirstResult)
{
    db().execute("CREATE TABLE tbNew (N int)");
    const db::Recordset rs = db().open("INSERT INTO tbNew VALUES (7); SELECT N FROM tbNew; SELECT 'second'");
    ASSERT_EQ(rs.recordCount(), 1u);
    EXPECT_EQ(rs.at(0, 0), Value(int64_t{7}));
    EXPECT_EQ(db().open("UPDATE tbNew SET N = 8").fieldCount(), 0u);
    EXPECT_EQ(singleText("SELECT N FROM tbNew"), "8");
}

// After the table is dropped and recreated with another column, SELECT * must see two columns, so
// cached translations cannot outlive the schema they were built for.
TEST_F(EmbeddedServer, aSchemaChangeRefreshesTranslations)
{
    db().execute("CREATE TABLE tbGrow (A int)");
    db().execute("INSERT INTO tbGrow VALUES (1)");
    EXPECT_EQ(db().open("SELECT * FROM tbGrow").fieldCount(), 1u);
    db().execute("DROP TABLE tbGrow");
    db().execute("CREATE TABLE tbGrow (A int, B bit)");
    db().execute("INSERT INTO tbGrow VALUES (1, 'True')");
    const db::Recordset rs = db().open("SELECT * FROM tbGrow");
    ASSERT_EQ(rs.fieldCount(), 2u);
    EXPECT_EQ(rs.at(0, 1), Value(true));
}

// '?' markers are bound in order across the whole batch: the first six parameters go to the first
// INSERT and the last two to the second. Each value is converted to its parameter type. The text
// "12" becomes Integer 12. 1.23456 rounds to Currency 12346. An empty Value stores NULL. The
// US-format text becomes 01:00 on 15 August. The quote in O'Brien is bound, not spliced into the
// SQL. execute returns 1, the last INSERT's count.
TEST_F(EmbeddedServer, bindsParametersInOrderAcrossTheBatch)
{
    db().execute(
        "CREATE TABLE tbRow (Code varchar(10), Active bit, Qty int, Cost money, Price float, Posted datetime)");
    const core::DateTime posted{2024, 8, 14, 22, 59, 0, 0};
    const std::vector<Parameter> parameters = {
        {"code", ParameterType::Text, 10, Value("O'Brien")},
        {"active", ParameterType::Boolean, 0, Value(true)},
        {"qty", ParameterType::Integer, 0, Value("12")},
        {"cost", ParameterType::Currency, 0, Value(1.23456)},
        {"price", ParameterType::Double, 0, Value()},
        {"posted", ParameterType::DateTime, 0, Value(posted)},
        {"code2", ParameterType::Text, 10, Value("B")},
        {"posted2", ParameterType::DateTime, 0, Value("08/15/2024 01:00:00 AM")},
    };
    EXPECT_EQ(db().execute("INSERT INTO tbRow VALUES (?, ?, ?, ?, ?, ?);"
                           "INSERT INTO tbRow (Code, Posted) VALUES (?, ?)",
                  parameters),
        1);

    const db::Recordset rs = db().open("SELECT Code, Active, Qty, Cost, Price, Posted FROM tbRow "
                                       "WHERE Posted > ? ORDER BY Posted",
        {{"after", ParameterType::DateTime, 0, Value(core::DateTime{2024, 8, 1})}});
    ASSERT_EQ(rs.recordCount(), 2u);
    const db::Recordset::Row expected
        = {Value("O'Brien"), Value(true), Value(int64_t{12}), Value(db::Currency{12346}), Value(), Value(posted)};
    EXPECT_EQ(rs.rows()[0], expected);
    EXPECT_EQ(rs.at(1, 0), Value("B"));
    EXPECT_EQ(rs.at(1, 5), Value(core::DateTime{2024, 8, 15, 1, 0, 0, 0}));
}

// A missing parameter, an extra parameter, or one that cannot convert to its type ("soon" as
// DateTime) throws before any statement runs. The table stays empty even when the first INSERT had
// its value.
TEST_F(EmbeddedServer, refusesParametersThatDoNotMatchTheMarkersBeforeRunning)
{
    db().execute("CREATE TABLE tbCode (Code varchar(10))");
    const Parameter one{"a", ParameterType::Text, 0, Value("a")};
    EXPECT_THROW(db().execute("INSERT INTO tbCode VALUES (?); INSERT INTO tbCode VALUES (?)", {one}), db::Error);
    EXPECT_THROW(db().execute("INSERT INTO tbCode VALUES (?)", {one, one}), db::Error);
    EXPECT_THROW(
        db().execute("INSERT INTO tbCode VALUES (?)", {{"d", ParameterType::DateTime, 0, Value("soon")}}), db::Error);
    EXPECT_EQ(singleText("SELECT COUNT(*) FROM tbCode"), "0");
}

// A transaction spans databases: the rollback undoes rows in both INVENTORY and PATIENT_DATA. A
// nested beginTrans throws but leaves the outer transaction open, which is why the rollback after
// it succeeds. commitTrans or rollbackTrans with no transaction open throws.
TEST_F(EmbeddedServer, transactionsCommitRollBackAndDoNotNest)
{
    db().execute("CREATE TABLE tbDoc (N int)");
    db().execute("CREATE TABLE PATIENT_DATA..tbLog (N int)");

    db().beginTrans();
    db().execute("INSERT INTO tbDoc VALUES (1); INSERT INTO PATIENT_DATA..tbLog VALUES (1)");
    EXPECT_THROW(db().beginTrans(), db::Error);
    db().rollbackTrans();
    EXPECT_EQ(singleText("SELECT (SELECT COUNT(*) FROM tbDoc) + (SELECT COUNT(*) FROM PATIENT_DATA..tbLog)"), "0");

    {
        // The guard's commit makes both inserts permanent before it leaves scope.
        db::Transaction transaction(db());
        db().execute("INSERT INTO tbDoc VALUES (2); INSERT INTO PATIENT_DATA..tbLog VALUES (2)");
        transaction.commit();
    }
    EXPECT_EQ(singleText("SELECT (SELECT COUNT(*) FROM tbDoc) + (SELECT COUNT(*) FROM PATIENT_DATA..tbLog)"), "2");

    EXPECT_THROW(db().commitTrans(), db::Error);
    EXPECT_THROW(db().rollbackTrans(), db::Error);
}

// A second connection on the same folder sees tables created after it opened. While the writer's
// transaction is open, the reader sees the last committed value, 5.
TEST_F(EmbeddedServer, twoConnectionsShareTheFolder)
{
    EmbeddedConnection other(m_folder.string());
    EXPECT_THROW(other.open("SELECT Qty FROM tbStock"), db::Error);
    db().execute("CREATE TABLE tbStock (Qty int)");
    db().execute("INSERT INTO tbStock VALUES (5)");
    EXPECT_EQ(other.open("SELECT Qty FROM tbStock").at(0, 0), Value(int64_t{5}));

    // A reader sees the last committed state while a writer is busy, and the writer's work once committed.
    db().beginTrans();
    db().execute("UPDATE tbStock SET Qty = 6");
    EXPECT_EQ(other.open("SELECT Qty FROM tbStock").at(0, 0), Value(int64_t{5}));
    db().commitTrans();
    EXPECT_EQ(other.open("SELECT Qty FROM tbStock").at(0, 0), Value(int64_t{6}));
}

TEST_F(EmbeddedServer, failedStatementsCarryTheServerMessage)
{
    db().execute("CREATE TABLE tbKey (K int PRIMARY KEY)");
    db().execute("INSERT INTO tbKey VALUES (1)");
    struct Case {
        const char* sql;
        const char* message;
        int code;
    };
    const Case cases[] = {
        {"SELECT FROM tbKey", "Incorrect syntax near 'FROM'. (at 1:8)", SQLITE_ERROR},
        {"SELECT K\n  FROM tbKey WITH (FORCESEEK)", "Unsupported construct: the table hint FORCESEEK. (at 2:20)",
            SQLITE_ERROR},
        {"SELECT * FROM tbMissing", "Invalid object name 'tbMissing'. (at 1:15)", SQLITE_ERROR},
        {"SELEC 1", "Could not find stored procedure 'SELEC'.", SQLITE_ERROR},
        {"EXEC INVENTORY..sp_Nothing 'a'", "Could not find stored procedure 'sp_Nothing'.", SQLITE_ERROR},
        {"SELECT K / 0 FROM tbKey", "Divide by zero error encountered.", SQLITE_ERROR},
        {"INSERT INTO tbKey VALUES (1)", "UNIQUE constraint failed: tbKey.K", SQLITE_CONSTRAINT_PRIMARYKEY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db().execute(c.sql);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
            EXPECT_EQ(e.serverMessage(), e.description());
            EXPECT_EQ(e.source(), "EmbeddedConnection");
            EXPECT_EQ(e.number(), c.code);
        }
    }
}

// What a person is told when a folder is not a server, and that such a folder is left exactly as it was.
TEST_F(EmbeddedServer, refusesWhatIsNotAServerInPlainWordsAndWritesNothing)
{
    // The fixture's connection is closed because each case deletes and rebuilds the folder.
    m_connection.reset();
    // A file inside the server folder serves as a path that is a file, not a folder. It is
    // rewritten each round because remove_all deletes it.
    const fs::path notAFolder = m_folder / "notes.txt";
    std::ofstream(notAFolder) << "server";
    struct Case {
        const char* name;
        std::function<void()> spoil;
        fs::path opened;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no such folder", [] {}, m_folder / "nowhere",
            "The server folder '" + (m_folder / "nowhere").string() + "' does not exist."},
        {"a file, not a folder", [] {}, notAFolder, "'" + notAFolder.string() + "' is a file, not a server folder"},
        {"a database missing", [&] { fs::remove(m_folder / "PATIENT_DATA.db"); }, m_folder,
            "The database PATIENT_DATA is missing: there is no file '" + (m_folder / "PATIENT_DATA.db").string()},
        {"a folder named as a database",
            [&] {
                fs::remove(m_folder / "PATIENT_DATA.db");
                fs::create_directory(m_folder / "PATIENT_DATA.db");
            },
            m_folder, "'" + (m_folder / "PATIENT_DATA.db").string() + "' is a folder, not the database PATIENT_DATA."},
        {"an empty file", [&] { fs::resize_file(m_folder / "INVENTORY.db", 0); }, m_folder,
            "The file '" + (m_folder / "INVENTORY.db").string() + "' is empty: it is not the database INVENTORY, so '"
                + m_folder.string() + "' is not a server folder."},
        {"a text file", [&] { std::ofstream(m_folder / "PASSWORD.db") << "employee codes\n"; }, m_folder,
            "The file '" + (m_folder / "PASSWORD.db").string() + "' is not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is removed first because createServer refuses a path that already holds a
        // server.
        fs::remove_all(m_folder);
        EmbeddedConnection::createServer(m_folder.string());
        std::ofstream(notAFolder) << "server";
        c.spoil();
        // Records each entry's size, with 0 for folders. Comparing before and after shows that a
        // refused open created no file, such as a journal or a new empty database, and changed no
        // size.
        std::map<fs::path, std::uintmax_t> before;
        for (const auto& entry : fs::directory_iterator(m_folder))
            before[entry.path()] = entry.is_regular_file() ? entry.file_size() : 0;
        try {
            EmbeddedConnection connection(c.opened.string());
            ADD_FAILURE() << "opened " << c.opened;
        } catch (const db::Error& e) {
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
        }
        std::map<fs::path, std::uintmax_t> after;
        for (const auto& entry : fs::directory_iterator(m_folder))
            after[entry.path()] = entry.is_regular_file() ? entry.file_size() : 0;
        EXPECT_EQ(after, before);
    }

    // Making a server where one already is would overwrite it.
    EXPECT_THROW(EmbeddedConnection::createServer(m_folder.string()), db::Error);
}

/** Runs a check as an account without rights to the root's files (the tests may run as root, whom no permission
 *  stops) and exits with 0 when it held; for EXPECT_EXIT. */
[[noreturn]] void asAnotherAccount(const std::function<bool()>& check)
{
    // 65534 is the usual uid and gid of the unprivileged account nobody. The group is dropped
    // first because, once the uid is no longer root, setgid would be refused. Exit code 2 keeps
    // "could not switch" apart from 1, "the check failed".
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::cerr << "cannot become nobody";
        std::_Exit(2);
    }
    // std::_Exit ends the forked child at once, without destructors or atexit handlers, so the
    // child never runs the fixture's cleanup on the shared folder.
    std::_Exit(check() ? 0 : 1);
}

// Opens the server and says on stderr what happened.
bool refusedSaying(const fs::path& folder, const std::string& words)
{
    // Returns true only when opening throws with the expected words. Whatever happened is written
    // to stderr so EXPECT_EXIT can match it.
    try {
        EmbeddedConnection connection(folder.string());
        std::cerr << "opened";
        return false;
    } catch (const db::Error& e) {
        std::cerr << e.description();
        return e.description().find(words) != std::string::npos;
    }
}

TEST_F(EmbeddedServer, saysWhenTheFolderOrADatabaseCannotBeRead)
{
    // The fast style forks the test process directly rather than re-running the binary.
    GTEST_FLAG_SET(death_test_style, "fast");
    m_connection.reset();
    // With no permission bits set, nobody cannot read PASSWORD.db, while the folder itself stays
    // readable.
    fs::permissions(m_folder / "PASSWORD.db", fs::perms::none);
    EXPECT_EXIT(
        asAnotherAccount([&] { return refusedSaying(m_folder, "cannot be read: this account has no permission"); }),
        testing::ExitedWithCode(0), "PASSWORD.db' cannot be read");
    // Read access returns to the database file so the second case fails on the folder alone, which
    // only its owner may now list or enter.
    fs::permissions(m_folder / "PASSWORD.db", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::permissions(m_folder, fs::perms::owner_all);
    EXPECT_EXIT(
        asAnotherAccount([&] { return refusedSaying(m_folder, "cannot be read: this account has no permission"); }),
        testing::ExitedWithCode(0), "The server folder '.*' cannot be read");
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
}

// A folder this account may not write (a copy on read-only media, another account's server) is read as it stands,
// whether or not a program that writes it has it open; a change is refused in plain words and nothing is written.
TEST_F(EmbeddedServer, aReadOnlyFolderOpensForReading)
{
    // The folder keeps full rights for its owner but gives others only read and enter, so it is
    // read-only only for the nobody account the check runs as.
    GTEST_FLAG_SET(death_test_style, "fast");
    db().execute("CREATE TABLE tbNote (Note varchar(20))");
    db().execute("INSERT INTO INVENTORY..tbNote (Note) VALUES ('kept')");
    const auto readOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
        | fs::perms::others_exec;
    fs::permissions(m_folder, readOnly);
    const auto readAndRefuseAChange = [&] {
        EmbeddedConnection connection(m_folder.string());
        // The stored note must be readable first. The insert must then fail with the read-only
        // message, and the check returns false if the insert succeeded.
        if (connection.open("SELECT Note FROM INVENTORY..tbNote").at(0, 0).toText() != "kept")
            return false;
        try {
            connection.execute("INSERT INTO INVENTORY..tbNote (Note) VALUES ('lost')");
        } catch (const db::Error& e) {
            std::cerr << e.description();
            return e.description().find("is read-only for this account") != std::string::npos;
        }
        return false;
    };
    // The fixture's own connection is a writer with the folder open.
    EXPECT_EXIT(asAnotherAccount(readAndRefuseAChange), testing::ExitedWithCode(0), "read-only");
    // The second run repeats the check with no writer holding the folder open.
    m_connection.reset();
    EXPECT_EXIT(asAnotherAccount(readAndRefuseAChange), testing::ExitedWithCode(0), "read-only");
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
}

// A folder is a plain file name whatever it holds: SQLite's URI forms ("file:x", a query, a fragment, escapes)
// name the folder itself, relative to the working folder, never another folder or an in-memory database.
class ServerFolderNames : public ::testing::Test {
protected:
    // Members initialise before the constructor body, in declaration order. m_before therefore
    // records the old working folder, and m_work exists, before the switch.
    ServerFolderNames() { fs::current_path(m_work); }
    ~ServerFolderNames() override
    {
        fs::current_path(m_before);
        fs::remove_all(m_work);
    }

    const fs::path m_before = fs::current_path();
    const fs::path m_work = [] {
        const fs::path work = fs::temp_directory_path() / ("invreq-names-" + std::to_string(std::random_device{}()));
        fs::create_directories(work);
        return work;
    }();
};

// Each name that SQLite could read as a URI must instead make a folder of exactly that name under
// the working folder. The last name starts with "file:", so it is relative: it yields a folder
// named "file:" with the whole absolute path beneath it. The folder "srv" must never appear, since
// only a URI reading would reach it.
TEST_F(ServerFolderNames, nameTheFolderItselfNeverAUri)
{
    for (const std::string& name : std::vector<std::string>{"file:srv", "file:srv?mode=memory", "file:srv?mode=ro",
             "srv#x", "100%", "%73rv", "file:" + (m_work / "srv").string()}) {
        SCOPED_TRACE(name);
        EmbeddedConnection::createServer(name);
        {
            // Scoped so the writing connection closes before the folder is reopened.
            EmbeddedConnection server(
                name, db::embedded::tsql::FunctionSettings{}, EmbeddedConnection::SchemaChanges::Allowed);
            server.execute("CREATE TABLE tbNote (Note varchar(60))");
            server.execute("INSERT INTO INVENTORY..tbNote (Note) VALUES ('" + name + "')");
        }
        EXPECT_TRUE(fs::exists(m_work / name / "INVENTORY.db"));
        EXPECT_FALSE(fs::exists(m_work / "srv")) << "the folder a URI names was written";
        // Reopened without schema rights, it must read back the note stored under the same name.
        EmbeddedConnection again(name);
        EXPECT_EQ(again.open("SELECT Note FROM INVENTORY..tbNote").at(0, 0).toText(), name);
    }
}

} // namespace
