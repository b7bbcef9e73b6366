/*
 * Checks the support log: the folder it defaults to, what a failure entry holds and masks, and its
 * file mode. It also checks that a closed log writes nothing, that statements and times appear
 * only at the debug level, and that files rotate. The fixture chooses a random temporary folder;
 * each test opens the log there at a level. The destructor closes the log before removing the
 * folder. logged() reads whatever file supportLogPath names.
 */
#include "db/SupportLog.h"

#include "db/Error.h"
#include "db/embedded/EmbeddedConnection.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/** A log opened in a temporary folder for the test, closed and removed afterwards. */
class SupportLog : public ::testing::Test {
protected:
    SupportLog()
        : m_folder(fs::temp_directory_path() / ("invreq-log-" + std::to_string(std::random_device{}())))
    {
    }
    ~SupportLog() override
    {
        // The log is closed before its folder is removed, so no test starts with a log left open
        // by the one before.
        db::closeSupportLog();
        fs::remove_all(m_folder);
    }

    void open(db::LogLevel level) { db::openSupportLog((m_folder / "state").string(), level); }

    static std::string read(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string logged() const { return read(db::supportLogPath()); }

    fs::path m_folder;
};

TEST(SupportLogFolder, isTheUsersStateFolder)
{
    // HOME may be unset; an empty text keeps the expected paths buildable.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string previous = saved ? saved : "";
    // XDG_STATE_HOME is changed in the process, so its earlier value is saved and put back at the
    // end.
    setenv("XDG_STATE_HOME", "/var/tmp/state", 1);
    EXPECT_EQ(db::defaultLogFolder(), "/var/tmp/state/inventory-request");
    // An empty XDG_STATE_HOME is expected to fall back to HOME, the same as an unset one.
    setenv("XDG_STATE_HOME", "", 1);
    EXPECT_EQ(db::defaultLogFolder(), home + "/.local/state/inventory-request");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(db::defaultLogFolder(), home + "/.local/state/inventory-request");
    if (saved)
        setenv("XDG_STATE_HOME", previous.c_str(), 1);
}

TEST_F(SupportLog, aFailureNamesWhoWhereWhatAndTheStatementButNoPassword)
{
    open(db::LogLevel::Error);
    db::setLogUser("1001");
    db::logFailure("frmMain.cmdSave_Click", 42, "The server refused it.\nSecond line",
        "EXEC sp_Connect 'Driver=FreeTDS;UID=inv;PWD=secret99;Server=h'");
    const std::string text = logged();
    EXPECT_NE(text.find(" error user=1001 machine="), std::string::npos) << text;
    EXPECT_NE(text.find(" routine=frmMain.cmdSave_Click line=42\n"), std::string::npos) << text;
    // Continuation lines of a message are indented further than the "message:" line.
    EXPECT_NE(text.find("    message: The server refused it.\n        Second line\n"), std::string::npos) << text;
    // The statement is written with its PWD value masked, so the password never reaches the file.
    EXPECT_NE(text.find("    statement: EXEC sp_Connect 'Driver=FreeTDS;UID=inv;PWD=****;"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret99"), std::string::npos) << text;
    struct stat info { };
    ASSERT_EQ(stat(db::supportLogPath().c_str(), &info), 0);
    // Only the owner may read or write the file (mode 0600).
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SupportLog, aClosedLogWritesNothing)
{
    open(db::LogLevel::Debug);
    const std::string path = db::supportLogPath();
    db::closeSupportLog();
    db::logFailure("frmMain.Form_Load", 1, "lost");
    db::logStatement("SELECT 1", 1.0);
    // The file is expected not to exist at all, so opening the log alone creates no file.
    EXPECT_FALSE(fs::exists(path));
}

// At the debug level each statement is logged with its time, a failed one with the rest; at the error level none.
TEST_F(SupportLog, statementsAndTheirTimesOnlyAtTheDebugLevel)
{
    const std::string server = (m_folder / "server").string();
    fs::create_directories(m_folder);
    db::embedded::EmbeddedConnection::createServer(server);
    db::embedded::EmbeddedConnection connection(server);
    // One connection serves both passes, and only the log level changes between them. At the error
    // level the file may not exist yet, hence the empty text in that case.
    for (const auto level : {db::LogLevel::Error, db::LogLevel::Debug}) {
        open(level);
        connection.open("SELECT 1 AS One");
        try {
            connection.open("SELECT Nothing FROM INVENTORY..tbNoSuchTable");
            FAIL() << "the statement ran";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.statement(), "SELECT Nothing FROM INVENTORY..tbNoSuchTable");
            // The error carries the failed statement and a positive line.
            EXPECT_GT(error.line(), 0);
        }
        const std::string text = fs::exists(db::supportLogPath()) ? logged() : std::string();
        const bool debug = level == db::LogLevel::Debug;
        EXPECT_EQ(text.find(" debug user=") != std::string::npos, debug) << text;
        EXPECT_EQ(text.find(" ms=") != std::string::npos, debug) << text;
        EXPECT_EQ(text.find("    statement: SELECT 1 AS One\n") != std::string::npos, debug) << text;
        EXPECT_EQ(
            text.find("    statement: SELECT Nothing FROM INVENTORY..tbNoSuchTable\n") != std::string::npos, debug)
            << text;
    }
}

// Past kLogRotateBytes the file becomes .1 and the older .1 becomes .2; nothing older is kept.
TEST_F(SupportLog, rotatesAtAFewMegabytesKeepingTwoOldFiles)
{
    open(db::LogLevel::Error);
    const std::string path = db::supportLogPath();
    // Each entry is over half of kLogRotateBytes, so every second entry takes the file past the
    // limit. Seven of them rotate more often than two old files can hold, so .3 must never appear.
    const std::string big(db::kLogRotateBytes / 2 + 1, 'x');
    for (int i = 0; i < 7; ++i)
        db::logFailure("frmMain.loadList", i, big);
    db::logFailure("frmMain.loadList", 99, "the last one");
    EXPECT_LT(fs::file_size(path), static_cast<std::uintmax_t>(db::kLogRotateBytes));
    EXPECT_NE(logged().find("line=99"), std::string::npos);
    // The file rotated into .1 holds the two large entries, so it is at or above the limit.
    EXPECT_GE(fs::file_size(path + ".1"), static_cast<std::uintmax_t>(db::kLogRotateBytes));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));
}

} // namespace
