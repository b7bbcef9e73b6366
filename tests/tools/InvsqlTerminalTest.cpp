// The interactive shell as a person uses it: the program on a pseudo-terminal, lines typed, Ctrl-C pressed.
#include "db/embedded/EmbeddedConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/** invsql on a pseudo-terminal: what it writes is collected, lines are typed into it. */
class Terminal {
public:
    Terminal(const std::vector<std::string>& arguments, const fs::path& stateFolder)
    {
        m_child = forkpty(&m_terminal, nullptr, nullptr, nullptr);
        if (m_child == 0) {
            setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(INVSQL_PROGRAM)};
            for (const auto& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(INVSQL_PROGRAM, argv.data());
            _exit(127);
        }
    }
    ~Terminal()
    {
        if (m_child > 0 && waitpid(m_child, nullptr, WNOHANG) == 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        close(m_terminal);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void type(const std::string& keys) { ASSERT_EQ(write(m_terminal, keys.data(), keys.size()), ssize_t(keys.size())); }

    /** Reads until the screen shows one of texts after what was already waited for, and says which (the one that
     *  comes first on the screen); -1 after `patience` without any. */
    int waitForAny(const std::vector<std::string>& texts, std::chrono::milliseconds patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            std::size_t first = std::string::npos;
            int found = -1;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (const auto at = m_screen.find(texts[i], m_seen); at < first) {
                    first = at;
                    found = static_cast<int>(i);
                }
            }
            if (found >= 0) {
                m_seen = first + texts[static_cast<std::size_t>(found)].size();
                return found;
            }
            if (std::chrono::steady_clock::now() > deadline || !readSome())
                return -1;
        }
    }

    bool waitFor(const std::string& text, std::chrono::milliseconds patience = std::chrono::minutes(1))
    {
        return waitForAny({text}, patience) == 0;
    }

    /** Presses keys every two seconds until the screen shows one of texts, and says which; -1 after a minute
     *  without any. A key pressed before the program reaches the point that reads it may be lost, as when a person
     *  presses Ctrl-C the instant a statement starts. The pause is long so that a press is seldom answered only
     *  after the next one is made: that one would land on what the test types next. */
    int pressUntil(const std::string& keys, const std::vector<std::string>& texts)
    {
        for (int tries = 0; tries < 30; ++tries) {
            type(keys);
            if (const int found = waitForAny(texts, std::chrono::seconds(2)); found >= 0)
                return found;
        }
        return -1;
    }

    /** The exit status once the program ends. */
    int exitStatus()
    {
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& screen() const { return m_screen; }

private:
    /** Adds what the program wrote in the next tenth of a second to the screen; false once the terminal is closed. */
    bool readSome()
    {
        pollfd ready{m_terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            return true;
        char buffer[4096];
        const ssize_t got = read(m_terminal, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        m_screen.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int m_terminal = -1;
    pid_t m_child = -1;
    std::string m_screen;
    std::size_t m_seen = 0;
};

class InvsqlTerminal : public ::testing::Test {
protected:
    InvsqlTerminal()
        : m_folder(fs::temp_directory_path() / ("invreq-invsql-tty-" + std::to_string(std::random_device{}())))
    {
        db::embedded::EmbeddedConnection::createServer((m_folder / "server").string());
        db::embedded::EmbeddedConnection server(
            (m_folder / "server").string(), {}, db::embedded::EmbeddedConnection::SchemaChanges::Allowed);
        server.execute("CREATE TABLE INVENTORY..tbNumber (N int)");
        server.beginTrans();
        for (int n = 0; n < 1000; ++n)
            server.execute("INSERT INTO tbNumber VALUES (" + std::to_string(n) + ")");
        server.commitTrans();
    }
    ~InvsqlTerminal() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(InvsqlTerminal, promptsRunsBatchesAtGoKeepsHistoryAndSurvivesCtrlC)
{
    Terminal terminal({"--server", (m_folder / "server").string()}, m_folder / "state");
    ASSERT_TRUE(terminal.waitFor("1> "));
    terminal.type("SELECT COUNT(*) AS Numbers\r");
    ASSERT_TRUE(terminal.waitFor("2> "));
    terminal.type("FROM tbNumber\r");
    ASSERT_TRUE(terminal.waitFor("3> "));
    terminal.type("GO\r");
    ASSERT_TRUE(terminal.waitFor("Numbers\r\n-------\r\n   1000\r\n\r\n(1 rows affected)\r\n1> ")) << terminal.screen();

    // A trillion rows: Ctrl-C stops the statement, and the shell takes the next one. A Ctrl-C that lands while GO
    // is being read drops the batch before it starts, as at the prompt: then the batch is typed again.
    const std::string stopped = "Stopped: the batch was cancelled (Ctrl-C).\r\n";
    int outcome = 1;
    for (int tries = 1; tries <= 10 && outcome == 1; ++tries) {
        terminal.type("SELECT COUNT(*) FROM tbNumber a, tbNumber b, tbNumber c, tbNumber d\rGO\r");
        ASSERT_TRUE(terminal.waitFor("2> GO\r\n"));
        // The echo comes before the shell has left the prompt; each try gives it longer to start the batch.
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * tries));
        outcome = terminal.pressUntil("\x03", {stopped, "\r\n1> "});
    }
    ASSERT_EQ(outcome, 0) << terminal.screen();
    ASSERT_TRUE(terminal.waitFor("1> ")) << terminal.screen();

    // At the prompt Ctrl-C drops the batch being typed.
    terminal.type("SELECT 'dropped'\r");
    ASSERT_TRUE(terminal.waitFor("2> "));
    ASSERT_EQ(terminal.pressUntil("\x03", {"1> "}), 0) << terminal.screen();
    terminal.type("SELECT 'kept' AS Word\rGO 2\r");
    ASSERT_TRUE(terminal.waitFor("kept\r\n\r\n(1 rows affected)\r\n\r\nWord\r\n----\r\nkept\r\n")) << terminal.screen();
    EXPECT_EQ(terminal.screen().find("dropped\r\n\r\n"), std::string::npos) << terminal.screen();
    terminal.type("exit\r");
    EXPECT_EQ(terminal.exitStatus(), 0);

    std::ifstream history(m_folder / "state" / "invsql" / "history");
    const std::string kept(std::istreambuf_iterator<char>(history), {});
    EXPECT_NE(kept.find("FROM\\040tbNumber"), std::string::npos) << kept;
    EXPECT_NE(kept.find("GO\\0402"), std::string::npos) << kept;

    // The next session finds the history: the up arrow brings back the last line.
    Terminal again({"--server", (m_folder / "server").string()}, m_folder / "state");
    ASSERT_TRUE(again.waitFor("1> "));
    again.type("\x1b[A");
    ASSERT_TRUE(again.waitFor("exit"));
    again.type("\r");
    EXPECT_EQ(again.exitStatus(), 0);
}

TEST_F(InvsqlTerminal, withDashBTheShellEndsAtTheFirstFailingBatch)
{
    Terminal terminal({"--server", (m_folder / "server").string(), "-b"}, m_folder / "state");
    ASSERT_TRUE(terminal.waitFor("1> "));
    terminal.type("SELECT * FROM tbMissing\rGO\r");
    ASSERT_TRUE(terminal.waitFor("Invalid object name 'tbMissing'")) << terminal.screen();
    EXPECT_EQ(terminal.exitStatus(), 1);
}

} // namespace
