#include "app/modEncryption.h"
#include "db/embedded/schema/DemoData.h"

#include <gtest/gtest.h>

namespace {

struct PasswordCase {
    const char* plain;
    const char* stored;
};

// The demo server stores its passwords already scrambled; they must be what the login check computes.
TEST(DemoPasswords, storedFormsAreTheScrambledPasswords)
{
    const auto& stored = db::embedded::schema::scrambledPasswords();
    const PasswordCase cases[] = {
        {db::embedded::schema::kDemoPassword, stored.demo},
        {db::embedded::schema::kSupervisorPassword, stored.supervisor},
        {db::embedded::schema::kStaffPassword, stored.staff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(modEncryption::EncryptDecrypt("E", modEncryption::kPasswordKey, c.plain), c.stored);
    }
}

} // namespace
