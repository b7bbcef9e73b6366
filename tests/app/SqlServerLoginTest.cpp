// The database login of the dialog and of the machine's configuration file, through the program's own ODBC path
// (FreeTDS) to a listener that reads the login packet: values arrive as typed, or are refused before connecting.
#include "TdsLoginListener.h"
#include "app/clsCurrentUser.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary directory for the machine login file, a listener that records the
// login packets it receives, and one user object whose attemptLogin is aimed at that listener.
class SqlServerLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // No machine login unless a case writes one.
        setenv("INVREQ_MACHINE_CONFIG", m_dir.filePath("login.ini").toStdString().c_str(), 1);
    }
    // Unset, so later tests do not read this test's machine config path.
    void TearDown() override { unsetenv("INVREQ_MACHINE_CONFIG"); }

    std::string server() const
    {
        // A connection string that points the ODBC driver at the listener's local port, with the
        // database fixed to INVENTORY so each recorded login can be checked for it.
        return "odbc:Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(m_listener.port())
            + ";Database=INVENTORY;TDS_Version=7.4";
    }

    void writeMachineLogin(const std::string& userID, const std::string& password)
    {
        const fs::path file = m_dir.filePath("login.ini").toStdString();
        std::ofstream(file) << "[SqlServer]\nUserID=\"" << userID << "\"\nPassword=\"" << password << "\"\n";
        // Owner-only permissions, because the machine login reader refuses a file that group or
        // others can read.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }

    QTemporaryDir m_dir;
    testing_support::TdsLoginListener m_listener;
    Tavrin_User::clsCurrentUser m_user;
};

const std::string kRefusedByTheServer = "Login failed.";

TEST_F(SqlServerLogin, theDialogsValuesArriveAsTypedOrAreRefusedBeforeConnecting)
{
    // This password would add its own port, database and UID if it were spliced unescaped into the
    // connection string; it must be refused.
    const std::string injection = "secret};Port=14331;Database=master;UID=injected;}";
    const std::string unreadable = "cannot hold '}' together with ';', a leading '{' or a leading or trailing blank";
    const std::string notAscii = "may hold only the letters, digits, blanks and signs of plain ASCII";
    // Accepted values may hold braces, semicolons, equals signs or surrounding blanks and must
    // reach the server exactly as typed; refused values fail with a message naming the field
    // before any packet is sent.
    const struct {
        const char* name;
        std::string userID;
        std::string password;
        std::string refusal; ///< part of the message; empty when the login reaches the server
    } cases[] = {
        {"plain", "inventory", "secret", ""},
        {"a brace", "inventory", "pa}ss}", ""},
        {"a semicolon and an equals sign", "inventory", "a;PWD=b", ""},
        {"braces needed, none closing", "inventory", "{a;b", ""},
        {"blanks around", "inventory", " pass word ", ""},
        {"signs", "inventory", "!\"#$%&'()*+,-./:<=>?@[\\]^_`{|~", ""},
        {"a user ID naming another database", "inv;Database=master", "secret", ""},
        {"the injection", "inventory", injection, "The database password " + unreadable},
        {"a braced value", "inventory", "{secret}", "The database password " + unreadable},
        {"a user ID with both", "inv};UID=sa;", "secret", "The database user ID " + unreadable},
        {"letters beyond ASCII", "inventory", "pässwörd", "The database password " + notAscii},
        {"a control character", "inventory", "pass\tword", "The database password " + notAscii},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting the logins before the attempt shows whether this case reached the listener.
        const std::size_t before = m_listener.logins().size();
        const std::string result = m_user.attemptLogin({server(), "0001", "demo", c.userID, c.password}).toStdString();
        // The listener answers every login with a failure, so even accepted values end
        // unconnected, with its Login failed message.
        EXPECT_FALSE(m_user.Connected());
        const auto logins = m_listener.logins();
        if (!c.refusal.empty()) {
            EXPECT_NE(result.find(c.refusal), std::string::npos) << result;
            EXPECT_EQ(logins.size(), before) << "the driver was called";
            continue;
        }
        EXPECT_NE(result.find(kRefusedByTheServer), std::string::npos) << result;
        ASSERT_EQ(logins.size(), before + 1);
        EXPECT_EQ(logins.back().user, c.userID);
        EXPECT_EQ(logins.back().password, c.password);
        EXPECT_EQ(logins.back().database, "INVENTORY");
    }
}

TEST_F(SqlServerLogin, theMachinesValuesArriveAsWrittenOrAreRefusedNamingTheFile)
{
    // A '}' together with a ';' is refused from the file too, and the message names the file's
    // path.
    writeMachineLogin("inventory", "pa}ss;word");
    std::string result = m_user.attemptLogin({server(), "0001", "demo", "", ""}).toStdString();
    EXPECT_NE(result.find("The database password in " + m_dir.filePath("login.ini").toStdString()
                  + " cannot hold '}' together with ';'"),
        std::string::npos)
        << result;
    EXPECT_TRUE(m_listener.logins().empty());

    // A blank and a semicolon without a brace are allowed, and reach the server as written.
    writeMachineLogin("inventory", "pa ss;word");
    result = m_user.attemptLogin({server(), "0001", "demo", "", ""}).toStdString();
    EXPECT_NE(result.find(kRefusedByTheServer), std::string::npos) << result;
    ASSERT_EQ(m_listener.logins().size(), 1u);
    EXPECT_EQ(m_listener.logins()[0].user, "inventory");
    EXPECT_EQ(m_listener.logins()[0].password, "pa ss;word");
}

} // namespace
