/*
 * Checks that RaiseClassError throws a db::Error carrying the fixed unknown-error number, the
 * caller's source and the unknown-error text, and that GetErrorText gives that same text for 1.
 */
#include "app/ClassErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassErrors, recordClassesRaiseTheUnknownErrorWithTheirSource)
{
    try {
        modInventory::RaiseClassError(9999, "clsItemClass:LoadItemClass Method");
        FAIL() << "no error raised";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.number(), -2147211505);
        EXPECT_EQ(error.source(), "clsItemClass:LoadItemClass Method");
        EXPECT_EQ(error.description(), "An unknown error has occurred!");
    }
    EXPECT_EQ(modInventory::GetErrorText(1), "An unknown error has occurred!");
}

} // namespace
