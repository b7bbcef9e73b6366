#include "db/embedded/EmbeddedConnection.h"

#include "db/Error.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using db::EmbeddedConnection;
using db::Parameter;
using db::ParameterType;
using db::Value;
using db::ValueType;

/** A new, empty server in its own temporary folder, removed afterwards. */
class EmbeddedServer : public ::testing::Test {
protected:
    EmbeddedServer()
        : m_folder(fs::temp_directory_path() / ("invreq-embedded-" + std::to_string(std::random_device{}())))
    {
        EmbeddedConnection::createServer(m_folder.string());
        m_connection = std::make_unique<EmbeddedConnection>(m_folder.string());
    }
    ~EmbeddedServer() override
    {
        m_connection.reset();
        fs::remove_all(m_folder);
    }

    EmbeddedConnection& db() { return *m_connection; }
    std::string singleText(const std::string& sql) { return db().open(sql).at(0, 0).toText(); }

    fs::path m_folder;
    std::unique_ptr<EmbeddedConnection> m_connection;
};

TEST_F(EmbeddedServer, attachesTheFourDatabasesInWriteAheadLogMode)
{
    for (const char* name : {"INVENTORY", "PASSWORD", "PATIENT_DATA", "Build_File"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(m_folder / (std::string(name) + ".db")));
        EXPECT_EQ(singleText(std::string("PRAGMA ") + name + ".journal_mode"), "wal");
    }
    EXPECT_EQ(db().serverName(), m_folder.filename().string());
}

TEST_F(EmbeddedServer, unqualifiedNamesFollowTheDefaultDatabase)
{
    db().execute("CREATE TABLE INVENTORY.tbShared (Source TEXT); INSERT INTO INVENTORY.tbShared VALUES ('inventory');"
                 "CREATE TABLE PASSWORD.tbShared (Source TEXT); INSERT INTO PASSWORD.tbShared VALUES ('password');");
    EXPECT_EQ(db().defaultDatabase(), "INVENTORY");
    EXPECT_EQ(singleText("SELECT Source FROM tbShared"), "inventory");

    db().setDefaultDatabase("password");
    EXPECT_EQ(db().defaultDatabase(), "PASSWORD");
    EXPECT_EQ(singleText("SELECT Source FROM tbShared"), "password");
    EXPECT_EQ(singleText("SELECT Source FROM INVENTORY.tbShared"), "inventory");

    EXPECT_THROW(db().setDefaultDatabase("PAYROLL"), db::Error);
    db().beginTrans();
    EXPECT_THROW(db().setDefaultDatabase("INVENTORY"), db::Error);
    db().rollbackTrans();
    EXPECT_EQ(db().defaultDatabase(), "PASSWORD");
}

TEST_F(EmbeddedServer, objectsAreNotCreatedOutsideTheDatabases)
{
    try {
        db().execute("CREATE TABLE tbLost (A INT)");
        FAIL() << "an unqualified CREATE TABLE was accepted";
    } catch (const db::Error& e) {
        EXPECT_NE(e.description().find("INVENTORY.tbLost"), std::string::npos) << e.description();
    }
}

TEST_F(EmbeddedServer, joinsTablesOfDifferentDatabases)
{
    db().execute("CREATE TABLE INVENTORY.tbItem (ItemID INT, UnitID INT);"
                 "CREATE TABLE Build_File.tbUnit (UnitID INT, Name VARCHAR(20));"
                 "INSERT INTO INVENTORY.tbItem VALUES (1, 7); INSERT INTO Build_File.tbUnit VALUES (7, 'BOX');");
    EXPECT_EQ(singleText("SELECT u.Name FROM INVENTORY.tbItem i JOIN Build_File.tbUnit u ON u.UnitID = i.UnitID"),
              "BOX");
}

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
        {"DATE", "'2024-02-29'", Value(core::DateTime{2024, 2, 29})},
        {"VARCHAR(10)", "'ward'", Value("ward")},
        // A value that does not fit its declared type comes back as it is stored.
        {"INT", "'abc'", Value("abc")},
        {"DATETIME", "'soon'", Value("soon")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.declared) + " " + c.stored);
        db().execute(std::string("DROP TABLE IF EXISTS INVENTORY.tbTyped; CREATE TABLE INVENTORY.tbTyped (V ")
                     + c.declared + "); INSERT INTO INVENTORY.tbTyped VALUES (" + c.stored + ")");
        const db::Recordset rs = db().open("SELECT V FROM tbTyped");
        ASSERT_EQ(rs.recordCount(), 1u);
        EXPECT_EQ(rs.at(0, 0), c.expected);
    }
}

TEST_F(EmbeddedServer, typesExpressionsByTheirValues)
{
    const db::Recordset rs =
        db().open("SELECT 1, 1.5, 'x', NULL, CAST(NULL AS INT) UNION ALL SELECT 2, NULL, NULL, 3, 4");
    const ValueType expected[] = {ValueType::Integer, ValueType::Double, ValueType::Text, ValueType::Integer,
                                  ValueType::Integer};
    ASSERT_EQ(rs.fieldCount(), 5u);
    for (std::size_t c = 0; c < rs.fieldCount(); ++c)
        EXPECT_EQ(rs.column(c).type, expected[c]) << "column " << c;
    EXPECT_TRUE(rs.at(0, 3).isNull());
    EXPECT_TRUE(rs.at(1, 1).isNull());
}

TEST_F(EmbeddedServer, keepsDuplicateAndEmptyColumnNamesInOrder)
{
    db().execute("CREATE TABLE INVENTORY.tbA (ItemID INT); CREATE TABLE INVENTORY.tbB (ItemID INT);"
                 "INSERT INTO INVENTORY.tbA VALUES (1); INSERT INTO INVENTORY.tbB VALUES (2);");
    const db::Recordset rs = db().open("SELECT a.ItemID, 'x' AS \"\", b.ItemID FROM tbA a, tbB b");
    ASSERT_EQ(rs.fieldCount(), 3u);
    EXPECT_EQ(rs.column(0).name, "ItemID");
    EXPECT_EQ(rs.column(1).name, "");
    EXPECT_EQ(rs.column(2).name, "ItemID");
    EXPECT_EQ(rs.at(0, 2), Value(int64_t{2}));
}

TEST_F(EmbeddedServer, countsRowsOfTheLastDataChangingStatement)
{
    db().execute("CREATE TABLE INVENTORY.tbLine (N INT); INSERT INTO tbLine VALUES (1), (2), (3)");
    struct Case {
        const char* sql;
        long expected;
    };
    const Case cases[] = {
        {"INSERT INTO tbLine VALUES (4), (5)", 2},
        {"UPDATE tbLine SET N = N WHERE N > 100", 0},
        {"DELETE FROM tbLine WHERE N > 3", 2},
        {"SELECT * FROM tbLine", -1},
        {"CREATE TABLE INVENTORY.tbOther (N INT)", -1},
        {"UPDATE tbLine SET N = N; SELECT COUNT(*) FROM tbLine", 3},
        {"UPDATE tbLine SET N = N WHERE N = 1; DROP TABLE INVENTORY.tbOther", 1},
        {"WITH big AS (SELECT 2 AS M) DELETE FROM tbLine WHERE N IN (SELECT M FROM big)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db().execute(c.sql), c.expected);
    }
}

TEST_F(EmbeddedServer, openRunsTheWholeBatchAndReturnsItsFirstResult)
{
    const db::Recordset rs = db().open("CREATE TABLE INVENTORY.tbNew (N INT); INSERT INTO tbNew VALUES (7);"
                                       "SELECT N FROM tbNew; SELECT 'second'");
    ASSERT_EQ(rs.recordCount(), 1u);
    EXPECT_EQ(rs.at(0, 0), Value(int64_t{7}));
    EXPECT_EQ(db().open("UPDATE tbNew SET N = 8").fieldCount(), 0u);
    EXPECT_EQ(singleText("SELECT N FROM tbNew"), "8");
}

TEST_F(EmbeddedServer, bindsParametersInOrderAcrossTheBatch)
{
    db().execute("CREATE TABLE INVENTORY.tbRow (Code VARCHAR(10), Active BIT, Qty INT, Cost MONEY, Price FLOAT, "
                 "Posted DATETIME)");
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

    const db::Recordset rs = db().open("SELECT Code, Active, Qty, Cost, Price, Posted, typeof(Posted) FROM tbRow "
                                       "WHERE Posted > ? ORDER BY Posted",
                                       {{"after", ParameterType::DateTime, 0, Value(core::DateTime{2024, 8, 1})}});
    ASSERT_EQ(rs.recordCount(), 2u);
    const db::Recordset::Row expected = {Value("O'Brien"), Value(true), Value(int64_t{12}), Value(db::Currency{12346}),
                                         Value(), Value(posted), Value("text")};
    EXPECT_EQ(rs.rows()[0], expected);
    EXPECT_EQ(rs.at(1, 0), Value("B"));
    EXPECT_EQ(singleText("SELECT Posted || '' FROM tbRow WHERE Code = 'B'"), "2024-08-15 01:00:00.000");
}

TEST_F(EmbeddedServer, refusesParametersThatDoNotMatchTheMarkers)
{
    db().execute("CREATE TABLE INVENTORY.tbCode (Code TEXT)");
    const Parameter one{"a", ParameterType::Text, 0, Value("a")};
    EXPECT_THROW(db().execute("INSERT INTO tbCode VALUES (?); INSERT INTO tbCode VALUES (?)", {one}), db::Error);
    EXPECT_THROW(db().execute("INSERT INTO tbCode VALUES (?)", {one, one}), db::Error);
    EXPECT_THROW(db().execute("INSERT INTO tbCode VALUES (?)", {{"d", ParameterType::DateTime, 0, Value("soon")}}),
                 db::Error);
    // The first statement of the short batch ran; the one with too many parameters did not.
    EXPECT_EQ(singleText("SELECT COUNT(*) FROM tbCode"), "1");
}

TEST_F(EmbeddedServer, transactionsCommitRollBackAndDoNotNest)
{
    db().execute("CREATE TABLE INVENTORY.tbDoc (N INT); CREATE TABLE PATIENT_DATA.tbLog (N INT)");

    db().beginTrans();
    db().execute("INSERT INTO tbDoc VALUES (1); INSERT INTO PATIENT_DATA.tbLog VALUES (1)");
    EXPECT_THROW(db().beginTrans(), db::Error);
    db().rollbackTrans();
    EXPECT_EQ(singleText("SELECT (SELECT COUNT(*) FROM tbDoc) + (SELECT COUNT(*) FROM PATIENT_DATA.tbLog)"), "0");

    {
        db::Transaction transaction(db());
        db().execute("INSERT INTO tbDoc VALUES (2); INSERT INTO PATIENT_DATA.tbLog VALUES (2)");
        transaction.commit();
    }
    EXPECT_EQ(singleText("SELECT (SELECT COUNT(*) FROM tbDoc) + (SELECT COUNT(*) FROM PATIENT_DATA.tbLog)"), "2");

    EXPECT_THROW(db().commitTrans(), db::Error);
    EXPECT_THROW(db().rollbackTrans(), db::Error);
}

TEST_F(EmbeddedServer, twoConnectionsShareTheFolder)
{
    EmbeddedConnection other(m_folder.string());
    db().execute("CREATE TABLE INVENTORY.tbStock (Qty INT); INSERT INTO tbStock VALUES (5)");
    EXPECT_EQ(other.open("SELECT Qty FROM tbStock").at(0, 0), Value(int64_t{5}));

    // A reader sees the last committed state while a writer is busy, and the writer's work once committed.
    db().beginTrans();
    db().execute("UPDATE tbStock SET Qty = 6");
    EXPECT_EQ(other.open("SELECT Qty FROM tbStock").at(0, 0), Value(int64_t{5}));
    db().commitTrans();
    EXPECT_EQ(other.open("SELECT Qty FROM tbStock").at(0, 0), Value(int64_t{6}));
}

TEST_F(EmbeddedServer, failedStatementsCarrySqliteMessageAndCode)
{
    db().execute("CREATE TABLE INVENTORY.tbKey (K INT PRIMARY KEY); INSERT INTO tbKey VALUES (1)");
    struct Case {
        const char* sql;
        const char* message;
        int code;
    };
    const Case cases[] = {
        {"SELEC 1", "syntax error", SQLITE_ERROR},
        {"SELECT * FROM tbMissing", "no such table: tbMissing", SQLITE_ERROR},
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

TEST_F(EmbeddedServer, refusesMissingFoldersAndFiles)
{
    const auto expectErrorNaming = [](const std::string& folder, const std::string& named) {
        try {
            EmbeddedConnection connection(folder);
            ADD_FAILURE() << "opened " << folder;
        } catch (const db::Error& e) {
            EXPECT_NE(e.description().find(named), std::string::npos) << e.description();
        }
    };
    expectErrorNaming((m_folder / "nowhere").string(), "nowhere");

    fs::remove(m_folder / "PATIENT_DATA.db");
    expectErrorNaming(m_folder.string(), "PATIENT_DATA.db");

    // Making a server where one already is would overwrite it.
    EXPECT_THROW(EmbeddedConnection::createServer(m_folder.string()), db::Error);
}

} // namespace
