#pragma once

#include "FakeConnection.h"
#include "FakeLogin.h"
#include "LoggedIn.h"
#include "app/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

/** Application values reset, settings in a temporary file, and CurrentUser logged in as 0001 on a fake
 *  connection that the test prepares further through db(). */
class LoggedInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settingsDir.isValid());
        app::useSettingsFile(m_settingsDir.filePath("settings.ini"));
        app::resetState();
        auto connection = loginServer();
        m_db = connection.get();
        ASSERT_EQ(logInOn(std::move(connection)), QString());
    }

    void TearDown() override
    {
        app::resetState();
        app::useSettingsFile({});
    }

    FakeConnection& db() { return *m_db; }

private:
    QTemporaryDir m_settingsDir;
    FakeConnection* m_db = nullptr;
};

} // namespace testing_support
