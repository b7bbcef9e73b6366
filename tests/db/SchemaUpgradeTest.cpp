/*
 * Checks that opening an EmbeddedConnection on an older server folder upgrades its databases to
 * kSchemaVersion once, and keeps each table's rows. It also checks that a folder from a newer
 * program, or a new folder, is left as it is. A demo folder is built once per suite. Each test
 * copies it and serverfiles::makeUnversionedVersion1 turns the copy into one without recorded
 * versions. Helpers compare every database's schema version and every table's rows before and
 * after. The cases are one open, two threads opening at once, rows a new index refuses, a newer
 * folder and a new folder.
 */
#include "db/embedded/EmbeddedConnection.h"

#include "ServerFiles.h"
#include "db/Error.h"
#include "db/embedded/schema/DemoData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using db::embedded::EmbeddedConnection;
using db::embedded::schema::kSchemaVersion;
using serverfiles::DatabaseFile;

fs::path uniqueFolder(const std::string& name)
{
    // The random_device suffix keeps the folders of tests and runs apart in the shared temporary
    // directory.
    return fs::temp_directory_path() / ("invreq-upgrade-" + name + "-" + std::to_string(std::random_device{}()));
}

void expectVersion(const fs::path& folder, int version)
{
    // Each database name is streamed with a mismatch, so a failure says which database kept the
    // wrong version.
    for (const auto& database : db::embedded::schema::databaseNames())
        EXPECT_EQ(serverfiles::schemaVersion(folder, database), version) << database;
}

void expectSameRows(const std::map<std::string, std::vector<std::string>>& before, const fs::path& folder)
{
    const auto after = serverfiles::everyTable(folder);
    // Equal sizes plus identical rows for each earlier table mean no table was added, dropped or
    // changed.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [table, rows] : before) {
        ASSERT_TRUE(after.contains(table)) << table;
        EXPECT_EQ(after.at(table), rows) << table;
    }
}

/** A copy of the demo hospital (made once: every table holds rows) as the program made it before it recorded
 *  schema versions. */
class OlderFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The path is held on the heap so it lives across the whole suite. It is set here and
        // freed only in TearDownTestSuite, after the last test.
        s_demo = new fs::path(uniqueFolder("demo"));
        db::embedded::schema::createDemoServer(
            *s_demo, {}, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*s_demo);
        delete s_demo;
    }

    OlderFolder()
        : m_folder(uniqueFolder("old"))
    {
        // Each test works on its own copy, so one test's upgrade or inserts cannot reach another.
        fs::copy(*s_demo, m_folder);
        serverfiles::makeUnversionedVersion1(m_folder);
    }
    ~OlderFolder() override { fs::remove_all(m_folder); }

    static fs::path* s_demo;
    fs::path m_folder;
};

fs::path* OlderFolder::s_demo = nullptr;

TEST_F(OlderFolder, opensUpgradedOnceKeepingEveryRow)
{
    const auto before = serverfiles::everyTable(m_folder);
    // More than 1000 withdraw requests make the new indexes build on a full table, not an empty
    // one.
    ASSERT_GT(before.at("INVENTORY.tbInvWithdrawRequest").size(), 1000U);
    {
        const EmbeddedConnection connection(m_folder.string());
        // Four upgrade messages are expected, each naming one database, with INVENTORY first and
        // PASSWORD second.
        ASSERT_EQ(connection.upgradedOnOpen().size(), 4U);
        EXPECT_EQ(connection.upgradedOnOpen().at(0),
            "INVENTORY: schema version 0 to 2, added ixInvWithdrawRequestStatus on tbInvWithdrawRequest, "
            "ixInvWithdrawRequestNumber on tbInvWithdrawRequest");
        EXPECT_EQ(connection.upgradedOnOpen().at(1), "PASSWORD: schema version 0 to 2, nothing to add");
    }
    expectVersion(m_folder, kSchemaVersion);
    for (const auto& index : serverfiles::kVersion2Indexes) {
        EXPECT_TRUE(serverfiles::holdsIndex(m_folder, index)) << index;
        // The demo keeps statistics: the planner must know how selective the new indexes are.
        EXPECT_EQ(
            DatabaseFile(m_folder, "INVENTORY").text("SELECT count(*) FROM sqlite_stat1 WHERE idx = '" + index + "'"),
            "1")
            << index;
    }
    expectSameRows(before, m_folder);

    // A second open of the now-current folder reports that nothing was upgraded.
    const EmbeddedConnection again(m_folder.string());
    EXPECT_TRUE(again.upgradedOnOpen().empty());
}

// Whichever takes the write lock first upgrades; the other finds the folder current once it gets the lock.
TEST_F(OlderFolder, twoProgramsOpeningItAtOnceUpgradeItOnce)
{
    const auto before = serverfiles::everyTable(m_folder);
    // The latch releases both threads together, so the two opens contend for the folder at once.
    std::latch start(2);
    std::vector<std::size_t> upgraded(2);
    std::vector<std::string> failures(2);
    auto open = [&](std::size_t program) {
        start.arrive_and_wait();
        try {
            // The connection is a temporary: it is destroyed as soon as its count is read.
            upgraded[program] = EmbeddedConnection(m_folder.string()).upgradedOnOpen().size();
        } catch (const db::Error& e) {
            failures[program] = e.description();
        }
    };
    std::thread first(open, 0);
    std::thread second(open, 1);
    first.join();
    second.join();
    // Both failure texts must stay empty: neither open may throw while the other upgrades.
    EXPECT_EQ(failures, std::vector<std::string>(2));
    // Together the two opens report the four upgrades a lone open does. Since one of them reports
    // none, the work was not done twice.
    EXPECT_EQ(upgraded[0] + upgraded[1], 4U);
    EXPECT_TRUE(upgraded[0] == 0 || upgraded[1] == 0);
    expectVersion(m_folder, kSchemaVersion);
    expectSameRows(before, m_folder);
}

// '$5' and '1,000' pass ISNUMERIC, so the number-draw index takes them, but no float reads them.
TEST_F(OlderFolder, rowsANewIndexCannotTakeStopTheUpgradeNamedAndNothingChanges)
{
    // '77' reads as a number, so only the two other rows must be named in the refusal.
    DatabaseFile(m_folder, "INVENTORY")
        .run("INSERT INTO tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('$5', '9000001'), ('1,000', "
             "'9000003'), ('77', '9000001')");
    const auto before = serverfiles::everyTable(m_folder);
    try {
        EmbeddedConnection connection(m_folder.string());
        FAIL() << "opened";
    } catch (const db::Error& e) {
        const std::string message = e.description();
        for (const char* said : {"cannot be upgraded to schema version 2", "ixInvWithdrawRequestNumber",
                 "(DocumentNumber '$5', ItemID '9000001')", "(DocumentNumber '1,000', ItemID '9000003')",
                 "Nothing was changed"})
            EXPECT_NE(message.find(said), std::string::npos) << said << " in: " << message;
        EXPECT_EQ(message.find("'77'"), std::string::npos) << message;
    }
    // A refused upgrade must leave version 0 and no new index anywhere, with every row unchanged.
    expectVersion(m_folder, 0);
    for (const auto& index : serverfiles::kVersion2Indexes)
        EXPECT_FALSE(serverfiles::holdsIndex(m_folder, index)) << index;
    expectSameRows(before, m_folder);

    // The administrator's way: the folder opened as it is, the numbers mended, then the upgrade.
    auto asItIs = std::make_unique<EmbeddedConnection>(m_folder.string(), db::embedded::tsql::FunctionSettings{},
        EmbeddedConnection::SchemaChanges::Refused, EmbeddedConnection::Upgrade::Never);
    asItIs->execute("UPDATE tbInvWithdrawRequest SET DocumentNumber = '5' WHERE DocumentNumber = '$5'");
    asItIs->execute("UPDATE tbInvWithdrawRequest SET DocumentNumber = '1000' WHERE DocumentNumber = '1,000'");
    EXPECT_EQ(asItIs->upgrade().size(), 4U);
    expectVersion(m_folder, kSchemaVersion);
}

TEST(NewerFolder, isRefusedNamingBothVersionsAndStaysAsItIs)
{
    const fs::path folder = uniqueFolder("newer");
    EmbeddedConnection::createServer(folder.string());
    // Only PASSWORD is raised past kSchemaVersion, which is enough for the whole folder to be
    // refused.
    DatabaseFile(folder, "PASSWORD").run("PRAGMA user_version = " + std::to_string(kSchemaVersion + 1));
    // Both upgrade modes are expected to refuse, with the same message naming both versions.
    for (const auto upgrade : {EmbeddedConnection::Upgrade::OnOpen, EmbeddedConnection::Upgrade::Never}) {
        try {
            EmbeddedConnection connection(folder.string(), db::embedded::tsql::FunctionSettings{},
                EmbeddedConnection::SchemaChanges::Refused, upgrade);
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            const std::string said = "made by a newer version of the program: its database PASSWORD is at schema "
                                     "version "
                + std::to_string(kSchemaVersion + 1) + ", and this program knows versions up to "
                + std::to_string(kSchemaVersion);
            EXPECT_NE(e.description().find(said), std::string::npos) << e.description();
        }
    }
    // The versions are read again afterwards to show that the refusals wrote nothing.
    EXPECT_EQ(serverfiles::schemaVersion(folder, "PASSWORD"), kSchemaVersion + 1);
    EXPECT_EQ(serverfiles::schemaVersion(folder, "INVENTORY"), kSchemaVersion);
    fs::remove_all(folder);
}

// A new folder is current: nothing to upgrade, so a test's own tables in an empty server get no index.
TEST(NewFolder, recordsThisProgramsSchemaVersion)
{
    const fs::path empty = uniqueFolder("empty");
    const fs::path tables = uniqueFolder("tables");
    EmbeddedConnection::createServer(empty.string());
    // This folder is made by schema::createServer rather than the connection. Both kinds are
    // expected to come out current and need no upgrade on open.
    db::embedded::schema::createServer(tables, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
    for (const auto& folder : {empty, tables}) {
        expectVersion(folder, kSchemaVersion);
        EXPECT_TRUE(EmbeddedConnection(folder.string()).upgradedOnOpen().empty());
        fs::remove_all(folder);
    }
}

} // namespace
