#pragma once

#include "app/AppValues.h"
#include "app/SettingsStore.h"
#include "app/modEncryption.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support {

/** Writes a server with the suite's tables, all empty but for employee 0001 (CRUZ, ANA), who may log into the
 *  program (department code 4) with the password "demo". */
inline void createFixtureServer(const std::string& folder)
{
    schema::createServer(folder, [](sqlite3* handle) { tsql::registerFunctions(handle); });
    db::EmbeddedConnection setup(folder);
    setup.execute("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, Password, LastName, FirstName) VALUES ('0001', '"
        + modEncryption::EncryptDecrypt("E", modEncryption::kPasswordKey, "demo") + "', 'CRUZ', 'ANA')");
    setup.execute("INSERT INTO PASSWORD..tbPasswordAccess (EmployeeID, DeptCode) VALUES ('0001', '4')");
}

/** A fixture server (createFixtureServer) in a temporary folder with employee 0001 logged in on it; each test writes
 *  only the rows it needs through db(), the current user's connection. */
class RecordServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        app::useSettingsFile(m_folder.filePath("settings.ini"));
        modInventory::ResetApplicationValues();
        const std::string server = m_folder.filePath("server").toStdString();
        createFixtureServer(server);
        modInventory::CurrentUser = std::make_unique<Tavrin_User::clsCurrentUser>();
        modInventory::CurrentUser->PasswordDeptCode = "4";
        ASSERT_EQ(modInventory::CurrentUser->attemptLogin({ server, "0001", "demo", "", "" }), QString());
    }

    void TearDown() override
    {
        modInventory::ResetApplicationValues();
        app::useSettingsFile({});
    }

    db::Connection& db() { return modInventory::CurrentConnection(); }

private:
    QTemporaryDir m_folder;
};

} // namespace testing_support
