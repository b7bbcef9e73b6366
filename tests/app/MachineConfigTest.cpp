/*
 * Checks that readMachineSqlServerLogin uses a file's password only when the file grants no
 * permissions to group or others. Otherwise it throws a runtime_error whose message gives the
 * chmod command for that file and leaves the password out.
 */
#include "app/MachineConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(MachineConfig, usesTheDatabasePasswordOnlyFromAFileItsOwnerAloneCanRead)
{
    // A random number in the name keeps separate runs from sharing the file.
    const fs::path file
        = fs::temp_directory_path() / ("invreq-login-" + std::to_string(std::random_device{}()) + ".ini");
    std::ofstream(file) << "[SqlServer]\nUserID=inventory\nPassword=secret\n";
    const QString path = QString::fromStdString(file.string());
    const struct {
        fs::perms mode;
        bool used;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, true},
        {fs::perms::owner_read, true},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, false},
        {fs::perms::owner_read | fs::perms::others_read, false},
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
    };
    for (const auto& c : cases) {
        // The mode is shown with each failure, so the permission set that failed is known.
        SCOPED_TRACE(static_cast<int>(c.mode));
        fs::permissions(file, c.mode);
        if (c.used) {
            const app::SqlServerLogin login = app::readMachineSqlServerLogin(path);
            EXPECT_EQ(login.userID, "inventory");
            EXPECT_EQ(login.password, "secret");
        } else {
            try {
                app::readMachineSqlServerLogin(path);
                ADD_FAILURE() << "a file others can read was used";
            } catch (const std::runtime_error& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find("chmod 600 " + file.string()), std::string::npos) << message;
                EXPECT_EQ(message.find("secret"), std::string::npos) << message;
            }
        }
    }
    // Once the file is gone, reading gives an empty password instead of throwing.
    fs::remove(file);
    EXPECT_TRUE(app::readMachineSqlServerLogin(path).password.isEmpty());
}

} // namespace
