// Posting an acknowledged transfer: tagged lines into pieces, the issue out of the source, the receipt into the
// target, and all-or-nothing on failure.
#include "ProcedureServer.h"

namespace proceduretest {
namespace {

using db::Value;
using Texts = std::vector<std::string>;

// Transfer 7 from the warehouse 20 to the pharmacy 21: 10 of A1 at 2.00, and 4 boxes of B1 tagged to be received
// as 40 pieces of B1PC.
class PostingProcedures : public ProcedureServer {
protected:
    // Seeds transfer 7 with status 'F' and TransNum 'NEW', stock of A1 and B1 at 20 and of A1 and
    // B1PC at 21, two detail lines, and one item tag turning 4 B1 into 40 B1PC. No kit tag is
    // seeded, so kit lookups find nothing unless a test adds one.
    void SetUp() override
    {
        // Runs first because it rebinds m_context to the open handle; until then the context was
        // built from nullptr and every query or call would use it.
        ProcedureServer::SetUp();
        exec("INSERT INTO INVENTORY.tbInvMaster (ItemID, ItemName, ListCost, AverageCost) VALUES"
             " ('A1', 'GAUZE', 2.5, 2), ('B1', 'GLOVES BOX', 120, 100), ('B1PC', 'GLOVES PAIR', 3, 2.8);"
             "INSERT INTO INVENTORY.tbInvent (ItemID, LocationID, OnHand, AverageCost) VALUES"
             " ('A1', '20', 100, 2), ('B1', '20', 50, 100), ('A1', '21', 5, 4), ('B1PC', '21', 0, 2.8);"
             "INSERT INTO INVENTORY.tbInvWithdrawHeader (RecordNumber, TransNum, TransDate, LocationID,"
             " TargetLocationID, ReleasedBy, Status, UserID) VALUES"
             " (7, 'NEW', '2024-08-14 22:59:00.000', '20', '21', 'E9', 'F', 'E9');"
             "INSERT INTO INVENTORY.tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost) VALUES"
             " (7, 'A1', 10, 2), (7, 'B1', 4, 100);"
             "INSERT INTO INVENTORY.tbInvWDItemTransfer VALUES (7, 'B1', 'B1PC', 4, 40, NULL);");
    }

    // Reads one item's stock at one location as a double; both codes are spliced into the SQL
    // text.
    double onHand(const std::string& location, const std::string& item)
    {
        return scalar(
            "SELECT OnHand FROM INVENTORY.tbInvent WHERE LocationID = '" + location + "' AND ItemID = '" + item + "'")
            .toDouble();
    }

    // Lets a test see that a refused or repeated posting added no ledger row of that TransType.
    long ledgerRows(const std::string& type)
    {
        return static_cast<long>(
            scalar("SELECT COUNT(*) FROM INVENTORY.tbInvLedger WHERE TransType = '" + type + "'").toInt());
    }

    /** The tagged line as the acknowledgement screen passes it on: the fields of the details procedure in the
     *  order of the posting procedure's arguments. */
    std::vector<Value> postingArguments(const db::Recordset& tags, std::size_t row)
    {
        // The thirteen columns must stay in the order the posting procedures take them by
        // position; field throws std::runtime_error for an absent column, so a renamed column
        // fails the test instead of shifting every later argument.
        std::vector<Value> arguments;
        for (const char* name : {"SourceItem", "ReceivingItem", "SourceLocation", "DocumentNo", "Transdate",
                 "QtyTransferred", "QtyReceived", "AveCostSource", "AveCostRec", "ListCostSource", "ListCostRec",
                 "UserID", "TargetLocation"})
            arguments.push_back(field(tags, row, name));
        return arguments;
    }

    // Issue arguments: source 20, target 21, a 12-hour date text that must read back as 22:59, the
    // document number 20-7 that the WD ledger keeps as TransNum, user E9, and at index 5 the
    // record number of transfer 7.
    const std::vector<Value> wdArguments{"20", "21", "08/14/2024 10:59:00 PM", "20-7", "E9", 7, "0"};
    // Receipt arguments use their own order: the date comes first and the receiving location 21
    // precedes the source 20, while index 5 again holds the record number.
    const std::vector<Value> rtArguments{"08/14/2024 10:59:00 PM", "21", "20", "E1", "20-7", 7, "0"};
};

TEST_F(PostingProcedures, transDetailsGiveTheUnpostedTaggedLinesWithBothItemsCosts)
{
    // Only the B1 line has a tag, so one row comes back and the A1 line is not part of it.
    const db::Recordset tags = call("sp_Inv_GetWDTransDetails", {7});
    ASSERT_EQ(tags.recordCount(), 1u);
    // DocumentNo is text although the record number was stored as an integer, and quantities and
    // costs compare as doubles, so the Value types are checked along with the numbers.
    const struct {
        const char* column;
        Value value;
    } expected[] = {
        {"SourceItem", "B1"},
        {"ReceivingItem", "B1PC"},
        {"SourceLocation", "20"},
        {"DocumentNo", "7"},
        {"QtyTransferred", 4.0},
        {"QtyReceived", 40.0},
        {"AveCostSource", 100.0},
        {"AveCostRec", 2.8},
        {"ListCostSource", 120.0},
        {"ListCostRec", 3.0},
        {"UserID", "E9"},
        {"TargetLocation", "21"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.column);
        EXPECT_EQ(field(tags, 0, e.column), e.value);
    }
    // The stored date text has to come back as a date-time value, not as text.
    EXPECT_EQ(field(tags, 0, "Transdate").toDateTime(), dateTime(2024, 8, 14, 22, 59));

    // Marking the tag 'P' drops it from the details; the next call also shows the record number is
    // accepted as the text "7" as well as the integer 7.
    exec("UPDATE INVENTORY.tbInvWDItemTransfer SET Status = 'P'");
    EXPECT_EQ(call("sp_Inv_GetWDTransDetails", {"7"}).recordCount(), 0u);
    EXPECT_EQ(call("sp_Inv_GetWDKitTransDetails", {7}).recordCount(), 0u);
}

TEST_F(PostingProcedures, postingAutoReceivesTheTaggedLineAsPiecesAtTheValueTransferred)
{
    const db::Recordset tags = call("sp_Inv_GetWDTransDetails", {7});
    call("sp_Inv_WithdrawalPosting_Auto", postingArguments(tags, 0));
    EXPECT_EQ(onHand("21", "B1PC"), 40.0);
    // 4 boxes at 100.00 make 40 pieces at 10.00; the pieces held before had no stock to weigh.
    EXPECT_EQ(scalar("SELECT AverageCost FROM INVENTORY.tbInvent WHERE LocationID = '21' AND ItemID = 'B1PC'"),
        Value(db::Currency::fromDouble(10)));
    // The TP row carries the header's TransNum 'NEW' and record 7, unlike the WD rows, which take
    // the document number passed in.
    const db::Recordset ledger = query("SELECT LocationID, ItemID, QtyIn, TransNum, RecordNumber, UserID"
                                       " FROM INVENTORY.tbInvLedger WHERE TransType = 'TP'");
    ASSERT_EQ(ledger.recordCount(), 1u);
    EXPECT_EQ(texts(ledger, "ItemID"), (Texts{"B1PC"}));
    EXPECT_EQ(field(ledger, 0, "QtyIn"), Value(40.0));
    EXPECT_EQ(field(ledger, 0, "TransNum"), Value("NEW"));
    EXPECT_EQ(field(ledger, 0, "RecordNumber"), Value(7));

    // The tag is marked posted with the stock, so the same line is refused rather than received twice.
    EXPECT_EQ(scalar("SELECT Status FROM INVENTORY.tbInvWDItemTransfer"), Value("P"));
    // The tags were read before posting, so the same arguments are replayed; after the throw the
    // stock is still 40 and there is one TP row.
    EXPECT_THROW(call("sp_Inv_WithdrawalPosting_Auto", postingArguments(tags, 0)), db::Error);
    EXPECT_EQ(onHand("21", "B1PC"), 40.0);
    EXPECT_EQ(ledgerRows("TP"), 1);
}

TEST_F(PostingProcedures, postingAutoKitReceivesAComponentOfATaggedKit)
{
    // A kit tag on transfer 7 receiving 1 of A1 as 6 B1PC; it exists only in this test.
    exec("INSERT INTO INVENTORY.tbInvWDKitItemTransfer VALUES (7, 'A1', 'B1PC', 1, 6, NULL);");
    const db::Recordset tags = call("sp_Inv_GetWDKitTransDetails", {7});
    ASSERT_EQ(tags.recordCount(), 1u);
    call("sp_Inv_WithdrawalPosting_Auto_Kit", postingArguments(tags, 0));
    EXPECT_EQ(onHand("21", "B1PC"), 6.0);
    // The item procedure does not post kit tags.
    std::vector<Value> arguments = postingArguments(tags, 0);
    // Reusing the kit line's arguments with the item procedure must throw, so those 6 pieces
    // cannot be received again through it.
    EXPECT_THROW(call("sp_Inv_WithdrawalPosting_Auto", arguments), db::Error);
}

// The issue takes 100 - 10 = 90 of A1 and 50 - 4 = 46 of B1 out of location 20; the B1 tag does
// not change the issue, which stays in boxes.
TEST_F(PostingProcedures, withdrawalWdIssuesEveryLineOutOfTheSourceOnce)
{
    call("sp_Inv_Insert_Withdrawal_WD", wdArguments);
    EXPECT_EQ(onHand("20", "A1"), 90.0);
    EXPECT_EQ(onHand("20", "B1"), 46.0);
    // Ordering by rowid gives write order, showing A1 is written before B1 and each Balance is the
    // stock left after that line.
    const db::Recordset ledger = query("SELECT ItemID, LocationID, QtyOut, Balance, TransNum, UserID, TransDate"
                                       " FROM INVENTORY.tbInvLedger WHERE TransType = 'WD' ORDER BY rowid");
    EXPECT_EQ(texts(ledger, "ItemID"), (Texts{"A1", "B1"}));
    EXPECT_EQ(texts(ledger, "Balance"), (Texts{"90", "46"}));
    EXPECT_EQ(field(ledger, 0, "TransNum"), Value("20-7"));
    EXPECT_EQ(field(ledger, 0, "UserID"), Value("E9"));
    EXPECT_EQ(field(ledger, 0, "TransDate"), Value(dateTime(2024, 8, 14, 22, 59)));

    // A repeat call returns without error yet moves no stock and adds no ledger row, so the count
    // stays at two.
    call("sp_Inv_Insert_Withdrawal_WD", wdArguments);
    EXPECT_EQ(onHand("20", "A1"), 90.0) << "a second acknowledgement of the same transfer";
    EXPECT_EQ(ledgerRows("WD"), 2);
}

TEST_F(PostingProcedures, aFailedPieceReceiptLeavesTheTagUnposted)
{
    // The temporary trigger lives only on this connection and aborts any update of the tag table,
    // so the step that marks the tag posted fails.
    exec("CREATE TEMP TRIGGER refuseTag BEFORE UPDATE ON INVENTORY.tbInvWDItemTransfer"
         " BEGIN SELECT RAISE(ABORT, 'tag refused'); END;");
    const db::Recordset tags = call("sp_Inv_GetWDTransDetails", {7});
    EXPECT_THROW(call("sp_Inv_WithdrawalPosting_Auto", postingArguments(tags, 0)), db::Error);
    // With the mark refused, the receipt is gone too: no pieces, no TP row, and the tag is still
    // listed as unposted.
    EXPECT_EQ(onHand("21", "B1PC"), 0.0);
    EXPECT_EQ(ledgerRows("TP"), 0);
    EXPECT_EQ(call("sp_Inv_GetWDTransDetails", {7}).recordCount(), 1u);
}

// The receipt of a posted transfer took the boxes whole; a late piece posting would receive them twice.
TEST_F(PostingProcedures, postingAutoRefusesALineOfAPostedTransfer)
{
    const db::Recordset tags = call("sp_Inv_GetWDTransDetails", {7});
    // The tags are read before the header is marked posted, so the arguments are otherwise valid
    // and only the header status differs.
    exec("UPDATE INVENTORY.tbInvWithdrawHeader SET Status = 'P'");
    EXPECT_THROW(call("sp_Inv_WithdrawalPosting_Auto", postingArguments(tags, 0)), db::Error);
    EXPECT_EQ(onHand("21", "B1PC"), 0.0);
}

TEST_F(PostingProcedures, withdrawalRtReceivesTheLinesNotReceivedAsPiecesAtTheirCost)
{
    // A posted tag stands for pieces already received, so this receipt takes only the A1 line.
    exec("UPDATE INVENTORY.tbInvWDItemTransfer SET Status = 'P'");
    call("sp_Inv_Insert_Withdrawal_RT", rtArguments);
    // The average checked below works out as (5 × 4.00 + 10 × 2.00) / 15 = 40 / 15, expected as
    // the currency 2.6667.
    EXPECT_EQ(onHand("21", "A1"), 15.0);
    // 5 held at 4.00 and 10 received at 2.00.
    EXPECT_EQ(scalar("SELECT AverageCost FROM INVENTORY.tbInvent WHERE LocationID = '21' AND ItemID = 'A1'"),
        Value(db::Currency::fromDouble(2.6667)));
    // LastDeliveryQty holds this receipt's 10, not the new on-hand of 15.
    EXPECT_EQ(scalar("SELECT LastDeliveryQty FROM INVENTORY.tbInvent WHERE LocationID = '21' AND ItemID = 'A1'"),
        Value(10.0));
    EXPECT_EQ(query("SELECT 1 FROM INVENTORY.tbInvent WHERE LocationID = '21' AND ItemID = 'B1'").recordCount(), 0u)
        << "the boxes came as pieces";
    EXPECT_EQ(texts(query("SELECT ItemID FROM INVENTORY.tbInvLedger WHERE TransType = 'RT'"), "ItemID"), (Texts{"A1"}));

    call("sp_Inv_Insert_Withdrawal_RT", rtArguments);
    EXPECT_EQ(onHand("21", "A1"), 15.0) << "a second acknowledgement of the same transfer";
}

TEST_F(PostingProcedures, withdrawalRtReceivesAnUntaggedTransferWhole)
{
    // The tag is left unposted here, and B1 arrives as 4 whole boxes at 21 with its own RT row
    // beside A1's.
    call("sp_Inv_Insert_Withdrawal_RT", rtArguments);
    EXPECT_EQ(onHand("21", "B1"), 4.0);
    EXPECT_EQ(ledgerRows("RT"), 2);
}

TEST_F(PostingProcedures, postingRefusesAnUnknownTransferOrABadDate)
{
    // Index 5 set to 8 names a transfer with no header, and "soon" at index 0 of the receipt
    // arguments cannot be read as a date; neither call leaves a ledger row.
    std::vector<Value> unknown = wdArguments;
    unknown[5] = 8;
    EXPECT_THROW(call("sp_Inv_Insert_Withdrawal_WD", unknown), db::Error);
    std::vector<Value> badDate = rtArguments;
    badDate[0] = "soon";
    EXPECT_THROW(call("sp_Inv_Insert_Withdrawal_RT", badDate), db::Error);
    EXPECT_EQ(ledgerRows("WD") + ledgerRows("RT"), 0);
}

TEST_F(PostingProcedures, aFailedPostingLeavesNothingWrittenInsideAndOutsideATransaction)
{
    // The ledger refuses the second line, after the first line's stock and ledger row were written.
    exec("CREATE TEMP TRIGGER refuseB1 BEFORE INSERT ON INVENTORY.tbInvLedger WHEN NEW.ItemID = 'B1'"
         " BEGIN SELECT RAISE(ABORT, 'ledger refused'); END;");
    // The issue writes A1 before B1, so when B1's ledger row is refused the A1 stock must be back
    // at 100 with no WD row left.
    EXPECT_THROW(call("sp_Inv_Insert_Withdrawal_WD", wdArguments), db::Error);
    EXPECT_EQ(onHand("20", "A1"), 100.0);
    EXPECT_EQ(ledgerRows("WD"), 0);
    // A nonzero autocommit flag means the procedure closed its own transaction instead of leaving
    // it open on the connection.
    EXPECT_NE(sqlite3_get_autocommit(m_handle), 0) << "no transaction left open";

    // Inside a caller's transaction only the procedure's own writes are undone.
    exec("BEGIN; UPDATE INVENTORY.tbInvWithdrawHeader SET Status = 'X';");
    EXPECT_THROW(call("sp_Inv_Insert_Withdrawal_RT", rtArguments), db::Error);
    EXPECT_EQ(sqlite3_get_autocommit(m_handle), 0) << "the caller's transaction stays open";
    exec("COMMIT");
    EXPECT_EQ(onHand("21", "A1"), 5.0);
    EXPECT_EQ(ledgerRows("RT"), 0);
    EXPECT_EQ(scalar("SELECT Status FROM INVENTORY.tbInvWithdrawHeader"), Value("X"));
}

} // namespace
} // namespace proceduretest
