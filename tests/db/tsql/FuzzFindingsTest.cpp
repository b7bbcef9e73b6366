// Batches the fuzzer (tests/fuzz) found faults with, each now refused with a message naming what is wrong.
#include "BatchRunner.h"

#include "db/embedded/tsql/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace db::embedded::tsql::test {

namespace {

struct Finding {
    const char* what;
    std::string batch;
    std::string message;
};

const Finding findings[] = {
    // Written on into SQLite's text, the NUL ended the statement inside the quoted name.
    {"a NUL in a bracketed name", std::string("SELECT ItemID AS [Item\0Code] FROM tbItem", 40),
        "A name may not hold the character NUL."},
    {"a NUL in a double-quoted name", std::string("SELECT \"Item\0ID\" FROM tbItem", 28),
        "A name may not hold the character NUL."},
};

TEST(FuzzFindings, eachIsRefusedWithItsReason)
{
    BatchRunner runner;
    runner.runSqlite("CREATE TABLE INVENTORY.tbItem (ItemID varchar(10) COLLATE TSQL_CI)");
    for (const Finding& finding : findings) {
        SCOPED_TRACE(finding.what);
        try {
            runner.translator().translate(finding.batch);
            ADD_FAILURE() << "translated";
        } catch (const TranslateError& error) {
            EXPECT_EQ(error.message(), finding.message);
        }
    }
}

} // namespace

} // namespace db::embedded::tsql::test
