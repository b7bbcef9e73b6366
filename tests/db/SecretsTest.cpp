/*
 * Checks that passwords are kept out of text. maskPasswords is fed pairs of input and expected
 * output, covering braced and unclosed values and repeated keys. hideSecretArguments overwrites a
 * real char* array built over strings. openServer is given a misspelt scheme and an unknown
 * driver, and neither error text may hold the password.
 */
#include "db/Secrets.h"

#include "db/ConnectionFactory.h"
#include "db/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Secrets, masksEveryPasswordOfAConnectionString)
{
    // PWD matches in any case, as the lowercase pwd case shows, but OLDPWD is not masked: the key
    // itself must be PWD.
    const std::pair<const char*, const char*> cases[] = {
        {"odbc:Driver=FreeTDS;Server=h;UID=u;PWD=secret;TDS_Version=7.4",
            "odbc:Driver=FreeTDS;Server=h;UID=u;PWD=****;TDS_Version=7.4"},
        {"odbc:PWD=secret", "odbc:PWD=****"},
        {"Server=h;pwd=a;b", "Server=h;pwd=****;b"},
        {"Server=h;PWD={se;c}}r=t};UID=u", "Server=h;PWD=****;UID=u"},
        {"Server=h;PWD={unclosed", "Server=h;PWD=****"},
        // Braced values that ODBC's rule and FreeTDS end in different places: the later end is masked.
        {"Server=h;PWD={a}b;c};UID=u", "Server=h;PWD=****;UID=u"},
        {"Server=h;PWD={a}};b};UID=u", "Server=h;PWD=****;UID=u"},
        {"Server=h;PWD={a} b;UID=u", "Server=h;PWD=****"},
        {"Server=h;PWD=;UID=u", "Server=h;PWD=****;UID=u"},
        {"Server=h;OLDPWD=x;UID=u", "Server=h;OLDPWD=x;UID=u"},
        {"Login failed for user 'u'. PWD=x;PWD=y", "Login failed for user 'u'. PWD=****;PWD=****"},
        {"demo-server", "demo-server"},
    };
    for (const auto& [text, masked] : cases)
        EXPECT_EQ(db::maskPasswords(text), masked) << text;
}

TEST(Secrets, hidesPasswordArgumentsInPlace)
{
    std::vector<std::string> texts = {"inventory-request", "--server", "odbc:Server=h;UID=u;PWD=secret;X=1", "--user",
        "1001", "--password", "DEMO1234", "--report", "PWD", "odbc:PWD={a}b;c};X=1"};
    // The char pointers point into the strings' own buffers, so the masking done in place shows up
    // in texts.
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    // Each hidden character becomes one asterisk, so lengths stay the same. For example "secret"
    // becomes six stars, "DEMO1234" eight, and the braced "{a}b;c}" seven. A bare "PWD" after
    // --report is left as it is.
    db::hideSecretArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(texts,
        (std::vector<std::string>{"inventory-request", "--server", "odbc:Server=h;UID=u;PWD=******;X=1", "--user",
            "1001", "--password", "********", "--report", "PWD", "odbc:PWD=*******;X=1"}));
}

TEST(Secrets, aServerThatCannotBeOpenedIsNamedWithoutItsPassword)
{
    // "obdc" is a misspelt scheme, and the second string names a driver that does not exist.
    for (const char* server : {"obdc:Server=h;UID=u;PWD=secret", "odbc:Driver=NoSuchDriver;UID=u;PWD=secret"}) {
        SCOPED_TRACE(server);
        try {
            db::openServer(server);
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description().find("secret"), std::string::npos) << e.description();
            EXPECT_EQ(e.serverMessage().find("secret"), std::string::npos) << e.serverMessage();
        }
    }
}

} // namespace
