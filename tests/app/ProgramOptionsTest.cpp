/*
 * Checks parseProgramOptions on lists of arguments: an accepted list gives the server, user and
 * smoke path, and a refused one gives no options and a non-empty message. The password falls back
 * to INVREQ_PASSWORD and the log level to INVREQ_LOG_LEVEL; in both, the command line takes
 * precedence, and an unknown level is refused. Each environment variable is set around a call and
 * removed afterwards, so a value does not carry into later cases or tests.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
    QStringList arguments;
    bool accepted;
    QString server;
    QString user;
    QString smoke;
};

TEST(ProgramOptions, readsEachOptionAndRefusesBadUsage)
{
    // --import-request is accepted only with --user, --unit and --source all given; dropping any
    // one of them, or giving --unit alone, is refused.
    const OptionsCase cases[] = {
        {{}, true, "", "", ""},
        {{"--server", "demo", "--user", "0001"}, true, "demo", "0001", ""},
        {{"--server", "odbc:Driver=FreeTDS;Server=h", "--smoke", "/tmp/a.png"}, true, "odbc:Driver=FreeTDS;Server=h",
            "", "/tmp/a.png"},
        {{"--server"}, false, "", "", ""},
        {{"--colour", "red"}, false, "", "", ""},
        {{"--user", "0001", "--import-request", "a.csv", "--unit", "30", "--source", "20"}, true, "", "0001", ""},
        {{"--user", "0001", "--import-request", "a.csv", "--unit", "30"}, false, "", "", ""},
        {{"--import-request", "a.csv", "--unit", "30", "--source", "20"}, false, "", "", ""},
        {{"--unit", "30"}, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QString message;
        const auto options = app::parseProgramOptions(c.arguments, message);
        ASSERT_EQ(options.has_value(), c.accepted);
        if (!options) {
            EXPECT_FALSE(message.isEmpty());
            continue;
        }
        EXPECT_EQ(options->server, c.server);
        EXPECT_EQ(options->user, c.user);
        EXPECT_EQ(options->smokeShotPath, c.smoke);
    }
}

TEST(ProgramOptions, passwordFromTheEnvironmentUnlessGiven)
{
    qputenv("INVREQ_PASSWORD", "fromenv");
    QString message;
    EXPECT_EQ(app::parseProgramOptions({}, message)->password, "fromenv");
    EXPECT_EQ(app::parseProgramOptions({"--password", "given"}, message)->password, "given");
    qunsetenv("INVREQ_PASSWORD");
}

TEST(ProgramOptions, logLevelFromTheCommandLineOrTheEnvironment)
{
    struct LevelCase {
        const char* environment; // nullptr: unset
        QStringList arguments;
        std::optional<db::LogLevel> level; // nothing: refused
    };
    // With no environment value and no option the level defaults to Error; an option overrides the
    // environment; a bad value from either source is refused.
    const LevelCase cases[] = {
        {nullptr, {}, db::LogLevel::Error},
        {"debug", {}, db::LogLevel::Debug},
        {"debug", {"--log-level", "error"}, db::LogLevel::Error},
        {nullptr, {"--log-level", "debug"}, db::LogLevel::Debug},
        {nullptr, {"--log-level", "verbose"}, std::nullopt},
        {"loud", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.environment)
            qputenv("INVREQ_LOG_LEVEL", c.environment);
        QString message;
        const auto options = app::parseProgramOptions(c.arguments, message);
        // Unset right after parsing, before the assertions, so a failing ASSERT cannot leave the
        // variable set for later cases.
        qunsetenv("INVREQ_LOG_LEVEL");
        ASSERT_EQ(options.has_value(), c.level.has_value()) << c.arguments.join(' ').toStdString();
        if (options)
            EXPECT_EQ(options->logLevel, *c.level) << c.arguments.join(' ').toStdString();
        else
            EXPECT_TRUE(message.contains("neither error nor debug")) << message.toStdString();
    }
}

} // namespace
