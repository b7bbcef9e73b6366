/*
 * Shared test fixture for code that needs a logged-in user. loginServer builds a fake connection
 * that answers the two statements the login sends. LoggedInTest points the settings at a temporary
 * file, resets the application values, installs a fresh CurrentUser whose server opener hands over
 * that connection, and logs in. Tests keep reaching the connection through db() and add more
 * answers to it after SetUp. TearDown resets the values and clears the settings file, so the next
 * test starts empty.
 */
#pragma once

#include "FakeConnection.h"
#include "app/AppValues.h"
#include "app/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// Both statements must match what attemptLogin sends, character for character, or the fake has no
// answer for them.
inline const std::string kLoginStatement = "SELECT EmployeeID, LastName, FirstName FROM PASSWORD..tbPasswordMain "
                                           "WHERE EmployeeID = '0001' AND Password = '5BE5 E2BD2'"; // "demo"
inline const std::string kAccessStatement =
    "SELECT EmployeeID FROM PASSWORD..tbPasswordAccess WHERE EmployeeID = '0001' AND DeptCode = '4'";

/** A fake connection that accepts employee 0001 with the password "demo". */
inline std::unique_ptr<FakeConnection> loginServer()
{
    auto connection = std::make_unique<FakeConnection>();
    // One row for 0001 lets the password check pass; the access row for department 4 matches the
    // PasswordDeptCode that SetUp sets.
    connection->answer(kLoginStatement, rows({"EmployeeID", "LastName", "FirstName"}, {{"0001", "Cruz", "Ana"}}));
    connection->answer(kAccessStatement, rows({"EmployeeID"}, {{"0001"}}));
    return connection;
}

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
        // Taken before the move, so db() still reaches the connection once CurrentUser owns it.
        m_db = connection.get();
        // The opener is a copyable lambda, so the unique_ptr rides in a shared holder; the first
        // call moves the connection out, and any later call would get an empty pointer.
        auto holder = std::make_shared<std::unique_ptr<FakeConnection>>(std::move(connection));
        modInventory::CurrentUser = std::make_unique<Tavrin_User::clsCurrentUser>();
        modInventory::CurrentUser->PasswordDeptCode = "4";
        modInventory::CurrentUser->setServerOpener([holder](const std::string&) { return std::move(*holder); });
        // An empty string from attemptLogin means the login succeeded; ASSERT stops the test here
        // if the fake's answers did not match.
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
