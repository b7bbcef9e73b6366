// Document and request-order numbers drawn from the stored requests and the counters.
#include "request/document/Numbering.h"
#include "DocumentServer.h"
#include "core/DateTime.h"

#include <QDate>

namespace {

using namespace request::document;
using requesttest::DocumentServer;

using Numbering = DocumentServer;

// The current year, because request-order numbers include it.
std::string year() { return std::to_string(QDate::currentDate().year()); }

TEST_F(Numbering, theNextDocumentNumberIsOneAboveTheHighestNumericNumber)
{
    const struct {
        std::vector<const char*> stored;
        const char* next;
    } cases[] = {
        {{}, "1"},
        {{"A7", "B"}, "1"},
        {{"12", "9", "A7"}, "13"},
        {{"12344", "99"}, "12345"},
        // Exact beyond what a double counts: two numbers that one double holds, and the column's widest numbers.
        {{"1000000000000001"}, "1000000000000002"},
        {{"9007199254740993", "9007199254740992"}, "9007199254740994"},
        {{"9999999999999999999"}, "10000000000000000000"},
        {{" 0042 "}, "43"},
        // A numeric top that is not whole counts as the whole number below it.
        {{"12.5", "12"}, "13"},
        {{"1E3", "999"}, "1001"},
    };
    // Each case empties the table first; non-numeric numbers are ignored ("A7" and "B" give 1), 12
    // beats 9 as a number, blanks and leading zeros do not count (" 0042 " gives 43),
    // 9007199254740993 + 1 is exact where a double would round, 12.5 counts as 12, and "1E3" is
    // read as 1000.
    for (const auto& c : cases) {
        db().execute("DELETE INVENTORY..tbInvWithdrawRequest");
        for (const char* number : c.stored)
            db().execute("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('"
                + std::string(number) + "', '1001')");
        // The expected number is streamed so that a failure shows which case broke.
        EXPECT_EQ(getNewDocNumber(db()), c.next) << c.next;
    }
}

TEST_F(Numbering, aNumberLongerThanTheColumnIsRefused)
{
    // Twenty nines is refused with db::Error; no number is given for it.
    db().execute(
        "INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('99999999999999999999', '1001')");
    EXPECT_THROW(getNewDocNumber(db()), db::Error);
}

TEST_F(Numbering, atTZRAAConsolidationIsNumberedAboveRequestsAndConsolidations)
{
    // Setting the client name and flag in app state switches the site rules without a new login.
    app::state().ClientName = "TZRA";
    app::state().IsWDEntered = false;
    db().execute("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('12', '1001')");
    db().execute(
        "INSERT INTO INVENTORY..tbInvWithdrawRequestConsolidation (DocumentNumber, ItemID) VALUES ('13', '1001')");
    // With true the consolidation table counts too: the highest of 12 and 13 is 13, giving 14;
    // with false only requests count, giving 13.
    EXPECT_EQ(getNewDocNumber(db(), true), "14");
    EXPECT_EQ(getNewDocNumber(db(), false), "13");
}

TEST_F(Numbering, atTZRATheCounterProcedureNumbersWhenWithdrawalsAreEntered)
{
    db().execute("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('7', '1001')");
    app::state().ClientName = "TZRA";
    app::state().IsWDEntered = false;
    EXPECT_EQ(getNewDocNumber(db()), "8");
    app::state().IsWDEntered = true;
    // Once withdrawals are entered, the number comes from the sequence table: the seeded 40 gives
    // 41, whatever requests are stored, and after updateDocumentNumber the table holds 41.
    EXPECT_EQ(getNewDocNumber(db()), "41");
    updateDocumentNumber(db());
    EXPECT_EQ(rowsOf("SELECT SequenceNumber FROM INVENTORY..tbInvMRISDocnum"), "41");
}

TEST_F(Numbering, verifyDocumentNumberFindsTheTrimmedNumber)
{
    // The doubled quote stores O'NEIL; the lookup trims its argument, and "NEIL" shows that the
    // whole number must match, not just part of it.
    db().execute("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('O''NEIL', '1001')");
    EXPECT_TRUE(verifyDocumentNumber(db(), "  O'NEIL "));
    EXPECT_FALSE(verifyDocumentNumber(db(), "NEIL"));
}

TEST_F(Numbering, eachRequestOrderKindDrawsFromItsOwnCounter)
{
    const struct {
        int kind;
        std::string number;
        const char* counters;
    } cases[] = {
        {0, "RO-" + year() + "-15", "15||3|7"},
        {1, "CO-" + year() + "-1", "15|1|3|7"},
        {2, "RJEP-" + year() + "-4", "15|1|4|7"},
        {3, "OF-" + year() + "-8", "15|1|4|8"},
        {9, "RO-" + year() + "-16", "16|1|4|8"},
    };
    // The cases share one counter row and run in order, so each expects the earlier increments: RO
    // 14→15, CO NULL→1, RJEP 3→4, OF 7→8, and the unknown kind 9 falls back to RO, 15→16; NULL
    // shows as empty text in rowsOf.
    for (const auto& c : cases) {
        EXPECT_EQ(getNewRONumber(db(), c.kind), c.number);
        const std::string counters
            = rowsOf("SELECT RONumber, CONumber, RJEPNumber, OFNumber FROM INVENTORY..tbInvCANumber");
        EXPECT_EQ(counters, c.counters) << c.kind;
    }
}

TEST_F(Numbering, anEmptyCounterTableGivesNoRequestOrderNumber)
{
    db().execute("DELETE INVENTORY..tbInvCANumber");
    // With no counter row, the result is an empty number and no row is created.
    EXPECT_EQ(getNewRONumber(db(), 0), "");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM INVENTORY..tbInvCANumber"), "0");
}

} // namespace
