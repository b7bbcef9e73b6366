// Results read as they are needed, and statements stopped from another thread, on the embedded server.
#include "db/Error.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/tsql/Functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using db::embedded::EmbeddedConnection;

/** A server holding tbNumber with the numbers 1 to 1000. */
class Fetching : public ::testing::Test {
protected:
    Fetching()
        : m_folder(fs::temp_directory_path() / ("invreq-fetching-" + std::to_string(std::random_device{}())))
    {
        EmbeddedConnection::createServer(m_folder.string());
        m_connection = std::make_unique<EmbeddedConnection>(
            m_folder.string(), db::embedded::tsql::FunctionSettings{}, EmbeddedConnection::SchemaChanges::Allowed);
        db().execute("CREATE TABLE tbNumber (N int)");
        std::string values;
        for (int n = 1; n <= 1000; ++n)
            values += (n > 1 ? ", (" : "(") + std::to_string(n) + ")";
        db().execute("INSERT INTO tbNumber VALUES " + values);
    }
    ~Fetching() override
    {
        m_connection.reset();
        fs::remove_all(m_folder);
    }

    EmbeddedConnection& db() { return *m_connection; }

    fs::path m_folder;
    std::unique_ptr<EmbeddedConnection> m_connection;
};

const char* const kNumbers = "SELECT N FROM tbNumber ORDER BY N";
// About a billion rows to count: seconds of work, so an interrupt always finds it running.
/** Interrupts the connection every tenth of a second while it lives: one interrupt alone may come before the
 *  statement it is meant for has started, and a statement forgets the interrupts that came before it. */
class Interrupting {
public:
    explicit Interrupting(EmbeddedConnection& connection)
        : m_typing([this, &connection] {
            while (!m_done) {
                connection.interrupt();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        })
    {
    }
    ~Interrupting()
    {
        m_done = true;
        m_typing.join();
    }
    Interrupting(const Interrupting&) = delete;
    Interrupting& operator=(const Interrupting&) = delete;

private:
    std::atomic<bool> m_done = false;
    std::thread m_typing;
};

const char* const kLongCount = "SELECT COUNT(*) FROM tbNumber A, tbNumber B, tbNumber C";

TEST_F(Fetching, readsTheFirstRowsAtOnceAndTheRestOnDemandWhileOtherStatementsRun)
{
    db::Recordset numbers = db().openFetching(kNumbers, 100);
    db::Recordset copy = numbers;
    ASSERT_EQ(numbers.recordCount(), 100u);
    EXPECT_TRUE(numbers.canFetchMore());
    EXPECT_EQ(numbers.column(0).name, "N");

    // The connection stays usable while rows are left: a write in a transaction, then a read of it.
    db().beginTrans();
    db().execute("UPDATE tbNumber SET N = N + 0 WHERE N = 1");
    db().commitTrans();
    EXPECT_EQ(db().open("SELECT COUNT(*) FROM tbNumber").at(0, 0).toText(), "1000");

    EXPECT_EQ(numbers.fetchMore(850), 850u);
    EXPECT_EQ(numbers.fetchMore(100), 50u);
    EXPECT_FALSE(numbers.canFetchMore());
    EXPECT_EQ(numbers.fetchMore(100), 0u);
    ASSERT_EQ(copy.recordCount(), 1000u); // every copy sees the rows read
    for (std::size_t row = 0; row < copy.recordCount(); ++row)
        ASSERT_EQ(copy.at(row, 0).toText(), std::to_string(row + 1));
}

// A result left open holds a read of the database as it was; another program's write since then must neither make
// this connection's writes fail nor hide from its reads after the write.
TEST_F(Fetching, aWriteAfterAnotherProgramWroteSucceedsWhileAResultIsLeftOpen)
{
    db::Recordset numbers = db().openFetching(kNumbers, 100);
    EmbeddedConnection other(
        m_folder.string(), db::embedded::tsql::FunctionSettings{}, EmbeddedConnection::SchemaChanges::Allowed);
    other.execute("INSERT INTO tbNumber VALUES (5000)");

    db().beginTrans();
    db().execute("INSERT INTO tbNumber VALUES (6000)");
    db().commitTrans();
    EXPECT_EQ(db().open("SELECT COUNT(*) FROM tbNumber").at(0, 0).toText(), "1002");
    EXPECT_EQ(numbers.fetchMore(2000), 900u); // the open result ends as it began
    EXPECT_EQ(numbers.at(999, 0).toText(), "1000");
    EXPECT_FALSE(numbers.canFetchMore());
}

// A result left open keeps its own snapshot; the connection's other reads, fetching ones included, see what is
// committed now.
TEST_F(Fetching, aReadSeesAnotherProgramsCommittedRowsWhileAResultIsLeftOpen)
{
    db::Recordset numbers = db().openFetching(kNumbers, 100);
    EmbeddedConnection other(
        m_folder.string(), db::embedded::tsql::FunctionSettings{}, EmbeddedConnection::SchemaChanges::Allowed);
    other.execute("INSERT INTO tbNumber VALUES (5000)");

    EXPECT_EQ(db().open("SELECT COUNT(*) FROM tbNumber").at(0, 0).toText(), "1001");
    db::Recordset fetched = db().openFetching(kNumbers, 10);
    while (fetched.fetchMore(500) > 0) { }
    EXPECT_EQ(fetched.recordCount(), 1001u);

    // Changing the default database opens the readers again; the result left open reads on from its own.
    db().setDefaultDatabase("PASSWORD");
    EXPECT_EQ(numbers.fetchMore(2000), 900u);
    EXPECT_EQ(numbers.at(999, 0).toText(), "1000");
}

// The open result (the rows in the order stored) fails at its 500th row: a write that first read it to the end
// would fail there.
TEST_F(Fetching, aWriteLeavesTheOpenResultUnread)
{
    db::Recordset shares = db().openFetching("SELECT 1000 / (500 - N) FROM tbNumber", 100);
    db().execute("INSERT INTO tbNumber VALUES (6000)");
    db().beginTrans();
    db().execute("DELETE FROM tbNumber WHERE N = 6000");
    db().commitTrans();
    EXPECT_EQ(shares.fetchMore(300), 300u);
    EXPECT_THROW(shares.fetchMore(300), db::Error);
}

TEST_F(Fetching, aFetchingReadInATransactionSeesItsUncommittedRows)
{
    db().beginTrans();
    db().execute("INSERT INTO tbNumber VALUES (7000)");
    db::Recordset numbers = db().openFetching(kNumbers, 100);
    while (numbers.fetchMore(500) > 0) { }
    db().rollbackTrans();
    ASSERT_EQ(numbers.recordCount(), 1001u);
    EXPECT_EQ(numbers.at(1000, 0).toText(), "7000");
}

TEST_F(Fetching, aShortResultOrABatchIsReadWhole)
{
    db::Recordset few = db().openFetching("SELECT N FROM tbNumber WHERE N <= 3", 100);
    EXPECT_EQ(few.recordCount(), 3u);
    EXPECT_FALSE(few.canFetchMore());

    db::Recordset batch
        = db().openFetching("DECLARE @top int SET @top = 500 SELECT N FROM tbNumber WHERE N <= @top", 10);
    EXPECT_EQ(batch.recordCount(), 500u);
    EXPECT_FALSE(batch.canFetchMore());
}

TEST_F(Fetching, aJoinReadAsItIsShownGivesTheRowsOfTheWholeResultInTheirOrder)
{
    // Read as it is shown, the join walks the named table in name order instead of sorting the whole result.
    db().execute("CREATE TABLE tbName (N int PRIMARY KEY, Name varchar(20))");
    db().execute("INSERT INTO tbName SELECT N, CASE WHEN N % 3 = 0 THEN 'C' WHEN N % 3 = 1 THEN 'A' ELSE 'B' END + "
                 "CAST(1000 - N AS varchar(10)) FROM tbNumber");
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open((m_folder / "INVENTORY.db").c_str(), &file), SQLITE_OK);
    db::embedded::tsql::registerFunctions(file); // the collation of the indexed column
    ASSERT_EQ(sqlite3_exec(file, "CREATE INDEX ixName ON tbName (Name)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(file);
    m_connection = std::make_unique<EmbeddedConnection>(m_folder.string());

    const std::string sql = "SELECT T.Name, N.N FROM tbName T INNER JOIN tbNumber N ON N.N = T.N WHERE N.N % 2 = 0 "
                            "ORDER BY T.Name";
    const db::Recordset whole = db().open(sql);
    db::Recordset shown = db().openFetching(sql, 100);
    while (shown.fetchMore(100) > 0) { }
    ASSERT_EQ(whole.recordCount(), 500u);
    EXPECT_EQ(shown.rows(), whole.rows());
}

TEST_F(Fetching, interruptStopsTheRunningStatementFromAnotherThreadAndOnlyThatOne)
{
    // A result left open must not stop the statements after the interrupt.
    db::Recordset open = db().openFetching(kNumbers, 10);
    {
        Interrupting typing(db());
        EXPECT_THROW(db().open(kLongCount), db::Interrupted);
    }

    EXPECT_EQ(db().open("SELECT COUNT(*) FROM tbNumber").at(0, 0).toText(), "1000");
    db().interrupt(); // with nothing running: forgotten by the next statement
    EXPECT_EQ(open.fetchMore(1000), 990u);
    EXPECT_EQ(open.at(999, 0).toText(), "1000");
}

TEST_F(Fetching, interruptStopsAFetchingRead)
{
    {
        Interrupting typing(db());
        EXPECT_THROW(
            db().openFetching("SELECT A.N FROM tbNumber A, tbNumber B, tbNumber C WHERE A.N + B.N + C.N = 0", 10),
            db::Interrupted);
    }
    EXPECT_EQ(db().openFetching(kNumbers, 10).recordCount(), 10u);
}

} // namespace
