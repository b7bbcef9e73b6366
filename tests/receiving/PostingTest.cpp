// The posting of an acknowledged transfer without the screen: posted once and all or nothing, tagged lines
// received as pieces among the rest, and the plan reduction.
#include "receiving/Posting.h"

#include "FailingConnection.h"
#include "Transfers.h"
#include "db/embedded/EmbeddedConnection.h"

#include <gtest/gtest.h>

namespace receivingtest {
namespace {

using receiving::HeaderPosting;
using testing_support::FailingConnection;

// Each test gets a fresh fixture with the hospitalWithTransfers rows; postings go through
// m_connection on the server's folder while checks read through m_server.
class Posting : public ::testing::Test {
protected:
    void SetUp() override
    {
        hospitalWithTransfers(m_server);
        m_connection = std::make_unique<db::embedded::EmbeddedConnection>(m_server.folder().toStdString());
    }

    /** Everything a posting may change, as one text. */
    std::string snapshot()
    {
        // Joins every value of stock, headers, item tags and the ledger's row count with
        // separators, so two equal snapshots mean a posting changed none of them.
        std::string all;
        for (const char* sql : {"SELECT LocationID, ItemID, OnHand, AverageCost, PPMP FROM INVENTORY..tbInvent "
                                "ORDER BY LocationID, ItemID",
                 "SELECT RecordNumber, TransNum, Status, PostedBy FROM INVENTORY..tbInvWithdrawHeader ORDER BY 1",
                 "SELECT COUNT(*) FROM INVENTORY..tbInvLedger",
                 "SELECT RecordNumber, Status FROM INVENTORY..tbInvWDItemTransfer"}) {
            const db::Recordset rows = m_server.open(sql);
            for (const auto& row : rows.rows())
                for (const auto& value : row)
                    all += value.toText() + "|";
            all += "\n";
        }
        return all;
    }

    std::string headerField(int record, const std::string& column)
    {
        return scalar(m_server,
            "SELECT " + column + " FROM INVENTORY..tbInvWithdrawHeader WHERE RecordNumber = " + std::to_string(record))
            .toText();
    }

    FixtureServer m_server;
    std::unique_ptr<db::embedded::EmbeddedConnection> m_connection;
    // User 1001 acts for pharmacy 21 and ward 30; the site DEMO is not Q7XB, so no posting made
    // with it lowers a plan.
    const receiving::Acknowledger m_user{"1001", "8/16/2024 9:00:00 AM", "DEMO"};
};

TEST_F(Posting, theHeaderIsNumberedIssuedReceivedAndPostedOnce)
{
    // With empty options, transfer 7's tagged boxes are received as B1 and not as pieces:
    // warehouse A1 100−10=90, B1 50−4=46, pharmacy A1 5+10=15 and a new B1 row of 4.
    const receiving::PostedTransfer posted = receiving::postTransfer(*m_connection, "7", {}, m_user);
    EXPECT_EQ(posted.result, HeaderPosting::Posted);
    // The record's 'NEW' number is replaced by the source location and the record, 20-7.
    EXPECT_EQ(posted.transferNumber, "20-7");
    EXPECT_EQ(headerField(7, "TransNum"), "20-7");
    EXPECT_EQ(headerField(7, "Status"), "P");
    EXPECT_EQ(headerField(7, "PostedBy"), "1001");
    EXPECT_EQ(onHand(m_server, "20", "A1"), 90.0);
    EXPECT_EQ(onHand(m_server, "20", "B1"), 46.0);
    EXPECT_EQ(onHand(m_server, "21", "A1"), 15.0);
    EXPECT_EQ(onHand(m_server, "21", "B1"), 4.0) << "the boxes were not taken as pieces";
    EXPECT_EQ(ledgerRows(m_server, "WD", 7), 2);
    EXPECT_EQ(ledgerRows(m_server, "RT", 7), 2);
    EXPECT_EQ(scalar(m_server, "SELECT TransNum FROM INVENTORY..tbInvLedger WHERE RecordNumber = 7").toText(), "20-7")
        << "the procedures receive the new number";

    const std::string after = snapshot();
    // A second posting of the same record is refused and must leave the snapshot taken after the
    // first one unchanged.
    EXPECT_EQ(receiving::postTransfer(*m_connection, "7", {}, m_user).result, HeaderPosting::AlreadyAcknowledged);
    EXPECT_EQ(snapshot(), after);
}

TEST_F(Posting, aMissingHeaderOrTargetOrAHeaderNotWaitingPostsNothing)
{
    const std::string before = snapshot();
    // Three refusals: a record that does not exist, a target location deleted from tbInvLocation,
    // and a header whose status is not 'F'.
    EXPECT_EQ(receiving::postTransfer(*m_connection, "99", {}, m_user).result, HeaderPosting::NotFound);
    m_server.exec("DELETE FROM INVENTORY..tbInvLocation WHERE LocationID = '21'");
    EXPECT_EQ(receiving::postTransfer(*m_connection, "7", {}, m_user).result, HeaderPosting::NotFound);
    m_server.exec("UPDATE INVENTORY..tbInvWithdrawHeader SET Status = 'X' WHERE RecordNumber = 8");
    EXPECT_EQ(receiving::postTransfer(*m_connection, "8", {}, m_user).result, HeaderPosting::NotFound);
    // The status is restored because the snapshot includes it; the deleted location stays deleted,
    // since tbInvLocation is not in the snapshot.
    m_server.exec("UPDATE INVENTORY..tbInvWithdrawHeader SET Status = 'F' WHERE RecordNumber = 8");
    EXPECT_EQ(snapshot(), before);
}

// Transfer 9 waits for the ward 31, which is not the user's; 8 for the ward 30 once it is taken from the user. The
// claim that records who acknowledges is rolled back with the rest.
TEST_F(Posting, aUserWhoDoesNotActForTheTargetPostsNothing)
{
    const std::string before = snapshot();
    // Options {true, true} ask for the piece and kit steps, yet the refusal still leaves every
    // snapshot table as it was.
    EXPECT_EQ(receiving::postTransfer(*m_connection, "9", {true, true}, m_user).result, HeaderPosting::NotAuthorised);
    m_server.exec("DELETE FROM INVENTORY..tbInvUserLocation WHERE LocationID = '30'");
    EXPECT_EQ(receiving::postTransfer(*m_connection, "8", {true, true}, m_user).result, HeaderPosting::NotAuthorised);
    EXPECT_EQ(snapshot(), before);
}

// Transfer 8 brings A1 to the ward on two lines, 3 and 2: the plan loses both.
TEST_F(Posting, thePlanIsLoweredByEveryLineOfAnItemAtQ7XBOnly)
{
    const struct {
        const char* site;
        double planLeft;
    } cases[] = {{"DEMO", 20}, {"Q7XB", 15}, {"Q7XBX", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        // Each case starts with a reset: the header goes back to waiting, the plan back to 20 and
        // the ledger is emptied, so every site posts the same transfer from the same state.
        m_server.exec("UPDATE INVENTORY..tbInvWithdrawHeader SET Status = 'F' WHERE RecordNumber = 8");
        m_server.exec("UPDATE INVENTORY..tbInvent SET PPMP = 20 WHERE LocationID = '30'");
        m_server.exec("DELETE FROM INVENTORY..tbInvLedger");
        receiving::postTransfer(*m_connection, "8", {}, {"1001", "", c.site});
        EXPECT_EQ(scalar(m_server, "SELECT PPMP FROM INVENTORY..tbInvent WHERE LocationID = '30' AND ItemID = 'A1'")
                      .toDouble(),
            c.planLeft);
    }
}

// Transfer 7 with its boxes taken as pieces: every statement of the posting, the piece line's among them, in turn.
TEST_F(Posting, aFailureAtAnyStatementLeavesTheTransferWaitingAndTheStockAsItWas)
{
    // Site Q7XB adds the plan step, so every kind of statement in a posting is among those failed
    // in turn.
    const receiving::Acknowledger q7xb{"1001", "", "Q7XB"};
    const std::string before = m_server.everyRow();
    int failAt = 1;
    // Run n fails at the n-th statement and must leave every row of the server as it was. The
    // first run with no statement left to fail posts and breaks, and the limit of 20 bounds the
    // loop.
    for (;; ++failAt) {
        SCOPED_TRACE(failAt);
        ASSERT_LE(failAt, 20) << "the posting never succeeds";
        FailingConnection failing(*m_connection, failAt);
        try {
            receiving::postTransfer(failing, "7", {true, true}, q7xb);
            break;
        } catch (const db::Error&) {
            EXPECT_EQ(m_server.everyRow(), before);
        }
    }
    // The loop broke at failAt 13, so the posting sent 12 statements.
    EXPECT_EQ(failAt - 1, 12)
        << "claim, header, rights, numbering, item tags, piece line, its tag, kit tags, WD, RT, plan, P";
    EXPECT_EQ(headerField(7, "Status"), "P");
    // The 4 boxes arrive as 40 pairs; the pharmacy gets no B1 row, so onHand gives -1, while the
    // warehouse still issued 4 boxes.
    EXPECT_EQ(onHand(m_server, "21", "B1PC"), 40.0);
    EXPECT_EQ(onHand(m_server, "21", "B1"), -1.0) << "the boxes came as pieces";
    EXPECT_EQ(onHand(m_server, "20", "B1"), 46.0);
    EXPECT_EQ(ledgerRows(m_server, "TP", 7), 1);
}

} // namespace
} // namespace receivingtest
