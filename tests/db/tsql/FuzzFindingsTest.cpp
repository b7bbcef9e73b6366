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

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

const std::string tooDeep
    = "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.";

const Finding findings[] = {
    // Written on into SQLite's text, the NUL ended the statement inside the quoted name.
    {"a NUL in a bracketed name", std::string("SELECT ItemID AS [Item\0Code] FROM tbItem", 40),
        "A name may not hold the character NUL."},
    {"a NUL in a double-quoted name", std::string("SELECT \"Item\0ID\" FROM tbItem", 28),
        "A name may not hold the character NUL."},
    {"a NUL in an alias given as a string", std::string("SELECT 7 / 2 'Half\0Of'", 22),
        "A name may not hold the character NUL."},
    {"a NUL in an alias after AS", std::string("SELECT 7 AS 'Se\0ven'", 20), "A name may not hold the character NUL."},
    // Each nesting was a recursion of the parser, and thousands of them ran out of stack.
    {"parentheses 5000 deep", "EXEC sp_Inv_UserLocation " + repeated("(", 5000) + "1" + repeated(")", 5000), tooDeep},
    {"NOT 5000 times", "SELECT 1 WHERE " + repeated("NOT ", 5000) + "1 = 1", tooDeep},
    {"signs 5000 times", "SELECT " + repeated("- + ", 2500) + "1", tooDeep},
    {"derived tables 500 deep", "SELECT * FROM " + repeated("(SELECT * FROM ", 500) + "tbItem" + repeated(") t", 500),
        tooDeep},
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
