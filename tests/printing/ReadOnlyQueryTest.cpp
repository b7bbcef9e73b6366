/*
 * Checks printing::readOnlyRefusal against a table of queries. Each query either only reads, so no
 * refusal comes back, or is refused with a message whose start is fixed. SCOPED_TRACE names the
 * query in any failure.
 */
#include "printing/ReadOnlyQuery.h"

#include <gtest/gtest.h>

namespace {

// A report's query may only read: the words and statements that would do more are found outside quoted texts,
// quoted names and comments, and only there.
TEST(ReadOnlyQuery, OneSelectReadsAndNothingElseDoes)
{
    // Each case pairs a query with the opening of its expected refusal. The second case reads
    // because its UPDATE, DELETE and DROP sit inside a line comment, a text with a doubled quote
    // and a nested block comment.
    const struct {
        const char* sql;
        const char* refusal; // "" when it only reads
    } cases[] = {
        {"SELECT Location FROM INVENTORY.dbo.tbInvLocation WHERE LocationID = '30'", ""},
        {"-- the wards; UPDATE none\n;WITH w AS (SELECT Location FROM tbInvLocation) SELECT [Set] FROM w "
         "WHERE Location <> 'x''; DELETE tbInvLocation --' /* DROP /* nested */ TABLE */;",
            ""},
        {"UPDATE tbInvLocation SET Location = 'X'", "A query that only reads begins with SELECT or WITH, not UPDATE."},
        {"SELECT 1; UPDATE tbInvLocation SET Location = 'X'",
            "A query that only reads is one statement; a second one follows the \";\"."},
        {"SELECT Location INTO tbCopy FROM tbInvLocation", "A query that only reads holds no INTO."},
        {"WITH w AS (SELECT 1 AS One) DELETE FROM tbInvLocation", "A query that only reads holds no DELETE."},
        {"EXEC sp_Inv_UserLocation '1001'", "A query that only reads begins with SELECT or WITH, not EXEC."},
        {"SELECT * FROM OPENROWSET('SQLNCLI', 'x', 'y')", "A query that only reads holds no OPENROWSET."},
        {"SELECT 'a' /* ' */; DROP TABLE tbInvLocation", "A query that only reads is one statement; a second one"},
        {"  -- nothing\n", "The query is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto refusal = printing::readOnlyRefusal(c.sql);
        // A refusal is matched by its start: rfind at 0 returns 0 only for a prefix, and
        // value_or("reads") turns a missing refusal into a mismatch rather than a failed
        // dereference.
        if (*c.refusal == '\0')
            EXPECT_FALSE(refusal) << *refusal;
        else
            EXPECT_EQ(refusal.value_or("reads").rfind(c.refusal, 0), 0u) << refusal.value_or("reads");
    }
}

} // namespace
