/*
 * Runs the invsql program in-process through runProgram on a whole server folder, with string
 * streams standing in for standard output and standard error. Each test gets a fresh folder under
 * the temporary directory, built by createServer with the T-SQL functions registered. The folder
 * and its "-copy" sibling are both removed afterwards. One test shows an upgrade refused by a bad
 * row, the row mended through -Q, the upgrade then run, and a second upgrade finding nothing to
 * do. The other writes rows that are still in the write-ahead log, checks that a backup holds
 * them, and checks that a second backup into the same folder is refused.
 */
#include "invsql/Shell.h"

#include "ServerFiles.h"
#include "db/embedded/EmbeddedConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using db::embedded::EmbeddedConnection;

/** A server with the program's tables in a temporary folder, removed afterwards. */
class InvsqlFolder : public ::testing::Test {
protected:
    // The random_device suffix gives each test object its own folder, so tests run side by side do
    // not share files.
    InvsqlFolder()
        : m_folder(fs::temp_directory_path() / ("invreq-invsql-folder-" + std::to_string(std::random_device{}())))
    {
        // The lambda passes every sqlite3 handle that createServer hands it to registerFunctions,
        // so those functions exist on it while the server is built.
        db::embedded::schema::createServer(
            m_folder, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
    }
    ~InvsqlFolder() override
    {
        fs::remove_all(m_folder);
        // The copy is removed as well because the backup test creates it; remove_all on a path
        // that does not exist removes nothing.
        fs::remove_all(copy());
    }

    // The copy is a sibling named after the folder with "-copy" appended, not a folder inside it,
    // so a backup never lands in the server it copies.
    fs::path copy() const { return m_folder.string() + "-copy"; }
    std::string server() const { return m_folder.string(); }

    /** Runs the program; returns its exit code, standard output and standard error. */
    static std::tuple<int, std::string, std::string> invsql(const std::vector<std::string>& arguments)
    {
        std::ostringstream out;
        std::ostringstream err;
        // No input stream is passed, so every call here drives the program through arguments
        // alone.
        const int code = invsql::runProgram(arguments, out, err);
        return {code, out.str(), err.str()};
    }

    fs::path m_folder;
};

TEST_F(InvsqlFolder, upgradeSaysWhatItAddedOnceAfterTheRowsThatStopItAreMended)
{
    // The folder starts at schema version 0, as the assertion after the refusal confirms, so the
    // upgrade has work to do.
    serverfiles::makeUnversionedVersion1(m_folder);
    // The row's DocumentNumber '$5' is what makes the upgrade refuse; the refusal names the row by
    // its DocumentNumber and ItemID.
    serverfiles::DatabaseFile(m_folder, "INVENTORY")
        .run("INSERT INTO tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('$5', '9000001')");

    const auto [refused, refusedOut, refusal] = invsql({"--server", server(), "--upgrade"});
    EXPECT_EQ(refused, 1);
    EXPECT_NE(refusal.find("(DocumentNumber '$5', ItemID '9000001')"), std::string::npos) << refusal;
    // A refused upgrade leaves the version at 0: nothing is half applied.
    EXPECT_EQ(serverfiles::schemaVersion(m_folder, "INVENTORY"), 0);

    // The shell opens the folder as it is, so the row can be mended.
    const auto [mended, mendedOut, mendedErr] = invsql({"--server", server(), "-Q",
        "UPDATE tbInvWithdrawRequest SET DocumentNumber = '5' WHERE DocumentNumber = '$5'"});
    EXPECT_EQ(mended, 0) << mendedErr;
    // Running a statement with -Q opens the folder without upgrading it, so the version is still
    // 0.
    EXPECT_EQ(serverfiles::schemaVersion(m_folder, "INVENTORY"), 0);

    const auto [code, out, err] = invsql({"--server", server(), "--upgrade"});
    EXPECT_EQ(code, 0) << err;
    // Every database goes from 0 to 2, and only INVENTORY gains indexes, listed in the order they
    // were added.
    EXPECT_EQ(out,
        "Upgraded the server in " + server()
            + " to schema version 2:\n"
              "  INVENTORY: schema version 0 to 2, added ixInvWithdrawRequestStatus on tbInvWithdrawRequest, "
              "ixInvWithdrawRequestNumber on tbInvWithdrawRequest\n"
              "  PASSWORD: schema version 0 to 2, nothing to add\n"
              "  PATIENT_DATA: schema version 0 to 2, nothing to add\n"
              "  Build_File: schema version 0 to 2, nothing to add\n");

    // A second upgrade exits with 0 and reports that there is nothing to upgrade.
    const auto [again, againOut, againErr] = invsql({"--server", server(), "--upgrade"});
    EXPECT_EQ(again, 0) << againErr;
    EXPECT_EQ(againOut, "The server in " + server() + " is at schema version 2: nothing to upgrade.\n");
}

// Committed rows that the write-ahead log still holds, not yet in the database files, are in the copy.
TEST_F(InvsqlFolder, backupCopiesEveryCommittedRowIntoAFolderThatOpensAsAServer)
{
    // The writer stays open for the whole test, and the ASSERT on the WAL file's size proves that
    // some committed rows are still only in the log when the backup runs.
    EmbeddedConnection writer(server());
    for (int i = 0; i < 50; ++i)
        writer.execute("INSERT INTO tbInvDivision (DivisionID, DivisionName) VALUES ('" + std::to_string(i)
            + "', 'DIVISION " + std::to_string(i) + "')");
    // The PASSWORD.. prefix puts this row into another database file, so the backup must copy more
    // than INVENTORY.
    writer.execute("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName) VALUES ('7001', 'REYES')");
    ASSERT_GT(fs::file_size(m_folder / "INVENTORY.db-wal"), 0U);

    const auto [code, out, err] = invsql({"--server", server(), "--backup", copy().string()});
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(out.find("Copied the server in " + server() + " into " + copy().string()), std::string::npos) << out;

    // everyTable is compared whole, so any lost or extra row in any table fails the test; the
    // count of 50 then checks the WAL rows by name.
    const auto copied = serverfiles::everyTable(copy());
    EXPECT_EQ(copied, serverfiles::everyTable(m_folder));
    EXPECT_EQ(copied.at("INVENTORY.tbInvDivision").size(), 50U);
    EmbeddedConnection opened(copy().string());
    // The copy needs no upgrade when opened, so the backup is already at the current schema.
    EXPECT_TRUE(opened.upgradedOnOpen().empty());
    EXPECT_EQ(opened.open("SELECT LastName FROM PASSWORD..tbPasswordMain WHERE EmployeeID = '7001'").at(0, 0).toText(),
        "REYES");

    // A backup never writes over another folder's files.
    const auto [refused, refusedOut, refusal] = invsql({"--server", server(), "--backup", copy().string()});
    // The second backup into the now non-empty copy exits with 1, and the check below shows the
    // copy is unchanged.
    EXPECT_EQ(refused, 1);
    EXPECT_NE(refusal.find("is not empty"), std::string::npos) << refusal;
    EXPECT_EQ(serverfiles::everyTable(copy()), copied);
}

} // namespace
