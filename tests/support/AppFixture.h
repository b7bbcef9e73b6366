#pragma once

#include "FakeConnection.h"
#include "FakeLogin.h"
#include "app/AppValues.h"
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
        modInventory::ResetApplicationValues();
        auto connection = loginServer();
        m_db = connection.get();
        auto holder = std::make_shared<std::unique_ptr<FakeConnection>>(std::move(connection));
        modInventory::CurrentUser = std::make_unique<Tavrin_User::clsCurrentUser>();
        modInventory::CurrentUser->PasswordDeptCode = "4";
        modInventory::CurrentUser->setServerOpener([holder](const std::string&) { return std::move(*holder); });
        ASSERT_EQ(modInventory::CurrentUser->attemptLogin({"fake", "0001", "demo", "", ""}), QString());
    }

    void TearDown() override
    {
        modInventory::ResetApplicationValues();
        app::useSettingsFile({});
    }

    FakeConnection& db() { return *m_db; }

private:
    QTemporaryDir m_settingsDir;
    FakeConnection* m_db = nullptr;
};

} // namespace testing_support
