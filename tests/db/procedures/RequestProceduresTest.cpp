// The pending-request check, the TZRA document counter and the loading of a request document.
#include "ProcedureServer.h"

namespace proceduretest {
namespace {

using db::Value;
using db::ValueType;
using Texts = std::vector<std::string>;

class RequestProcedures : public ProcedureServer { };

// A line counts as pending when its status is NULL or empty, and item codes match in any case and
// despite a trailing space; status 'P', isPosted 1, another unit or another item does not count.
TEST_F(RequestProcedures, checkCurrentRequestFindsAnotherPendingRequestOfTheUnitForTheItem)
{
    const struct {
        const char* rows; // the one request line or request-order line of the case
        bool pending;
    } cases[] = {
        {"tbInvWithdrawRequest (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('7', 'A1', '10', NULL)",
            true},
        {"tbInvWithdrawRequest (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('7', 'a1 ', '10', '')", true},
        {"tbInvWithdrawRequest (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('8', 'A1', '10', NULL)",
            false}, // the document being edited
        {"tbInvWithdrawRequest (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('7', 'A1', '10', 'P')",
            false},
        {"tbInvWithdrawRequest (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('7', 'A1', '11', NULL)",
            false},
        {"tbInvWithdrawRequest (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('7', 'A2', '10', NULL)",
            false},
        {"tbInvRequestOrder (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('RO-2024-1', 'A1', '10', NULL)",
            true},
        {"tbInvRequestOrder (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('RO-2024-2', 'A1', '10', NULL)",
            false}, // the request order being edited
        {"tbInvRequestOrder (DocumentNumber, ItemID, TargetLocationID, Status, isPosted)"
         " VALUES ('RO-2024-1', 'A1', '10', NULL, 1)",
            false},
        {"tbInvRequestOrder (DocumentNumber, ItemID, TargetLocationID, Status) VALUES ('RO-2024-1', 'A1', '10', 'P')",
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // Both tables are emptied each time so a line from an earlier case cannot make a later one
        // pending.
        exec("DELETE FROM INVENTORY.tbInvWithdrawRequest; DELETE FROM INVENTORY.tbInvRequestOrder;"
             "INSERT INTO INVENTORY."
            + std::string(c.rows));
        // Asks for item A1 at unit 10 while request 8 and request order RO-2024-2 are being
        // edited, so lines of those two documents are passed over.
        const db::Recordset result = call("sp_inv_checkCurrentRequest", {"A1", "10", "8", "RO-2024-2"});
        EXPECT_EQ(result.recordCount() > 0, c.pending);
    }
}

TEST_F(RequestProcedures, checkCurrentRequestSaysWhichDocumentHoldsTheItem)
{
    // Status is left NULL, so the line counts as pending; passing NEW for both documents excludes
    // nothing here.
    exec("INSERT INTO INVENTORY.tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, TargetLocationID, TransDate)"
         " VALUES ('7', 'A1', 5, '10', '2024-08-14 22:59:00.000')");
    const db::Recordset result = call("sp_inv_checkCurrentRequest", {"A1", "10", "NEW", "NEW"});
    ASSERT_EQ(result.recordCount(), 1u);
    EXPECT_EQ(field(result, 0, "DocumentNumber"), Value("7"));
    // Kind names the table that held the line, Request for the withdrawal request table.
    EXPECT_EQ(field(result, 0, "Kind"), Value("Request"));
    EXPECT_EQ(field(result, 0, "Quantity"), Value(5.0));
    EXPECT_EQ(field(result, 0, "TransDate"), Value(dateTime(2024, 8, 14, 22, 59)));
}

TEST_F(RequestProcedures, mrisDocNumIsOneAboveTheLastNumberIssued)
{
    const struct {
        const char* setup;
        int64_t docnum;
        int64_t counterAfter; // the caller advances it to the number drawn
    } cases[] = {
        {"", 1, 0}, // no counter row yet: one is made
        {"INSERT INTO INVENTORY.tbInvMRISDocnum VALUES (NULL)", 1, 0},
        {"INSERT INTO INVENTORY.tbInvMRISDocnum VALUES (14)", 15, 14},
        {"INSERT INTO INVENTORY.tbInvMRISDocnum VALUES (14);" // numbers already stored are passed over
         "INSERT INTO INVENTORY.tbInvWithdrawRequest (DocumentNumber) VALUES ('15'), ('16'), ('18')",
            17, 16},
    };
    // On cleared tables: with no counter row one is created at 0 and 1 is drawn, a NULL counter
    // also yields 1, and from 14 the draw is 15 while the counter stays 14.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        exec("DELETE FROM INVENTORY.tbInvMRISDocnum; DELETE FROM INVENTORY.tbInvWithdrawRequest;");
        // The first case's empty setup runs nothing, leaving both tables empty.
        exec(c.setup);
        // With 15, 16 and 18 already stored, 15 and 16 are skipped and 17 is drawn, and the
        // counter is left at 16, one below the number drawn.
        const db::Recordset result = call("sp_inv_getMRISDocNum");
        ASSERT_EQ(result.recordCount(), 1u);
        EXPECT_EQ(result.column(0).name, "Docnum");
        EXPECT_EQ(result.at(0, 0), Value(c.docnum));
        // Exactly one counter row remains after each call, whether or not one existed before.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY.tbInvMRISDocnum"), Value(1));
        EXPECT_EQ(scalar("SELECT SequenceNumber FROM INVENTORY.tbInvMRISDocnum"), Value(c.counterAfter));
    }
}

class RequestDocument : public ProcedureServer {
protected:
    void SetUp() override
    {
        ProcedureServer::SetUp();
        // A2 has no unit of measure and no stock row, A1 has 120 at issuing location 20 and 3 at
        // target 10, and section 101 belongs to department 1.
        exec("INSERT INTO INVENTORY.tbInvLocation (LocationID, Location) VALUES ('20', 'WAREHOUSE'), ('10', 'WARD 3');"
             "INSERT INTO INVENTORY.tbInvUnitOfMeasure VALUES (3, 'BOX', 'A');"
             "INSERT INTO INVENTORY.tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID) VALUES"
             " ('A1', 'GAUZE', '4X4', 3), ('A2', 'SYRINGE', '5ML', NULL);"
             "INSERT INTO INVENTORY.tbInvent (ItemID, LocationID, OnHand) VALUES ('A1', '20', 120), ('A1', '10', 3);"
             "INSERT INTO Build_File.tbCoDepartment VALUES ('1', 'NURSING SERVICE');"
             "INSERT INTO Build_File.tbCoSection VALUES ('101', 'MEDICAL NURSING', '1');");
    }

    // Writes two lines of one document into the named table, A2 then A1, both with isTOA 1 and
    // isRequest NULL; only A1 has a lot number, and the table and document are spliced into the
    // SQL.
    void insertLines(const std::string& table, const std::string& document)
    {
        exec("INSERT INTO INVENTORY." + table
            + " (DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, isADS,"
              " LocationID, TargetLocationID, TransDate, UserID, Remarks, LOTNumber, isTOA, isRequest,"
              " ApprovingOfficerID, DepartmentID, SectionID, Requestedby) VALUES"
              " ('"
            + document
            + "', 'A2', 10, 4.5, 'N', 0, '20', '10', '2024-08-14 22:59:00.000', 'E1', 'WARD USE',"
              " NULL, 1, NULL, '100', '1', '101', '102'),"
              " ('"
            + document
            + "', 'A1', 2, 50, 'Y', 1, '20', '10', '2024-08-14 22:59:00.000', 'E1', 'WARD USE',"
              " 'LOT-9', 1, NULL, '100', '1', '101', '102')");
    }
};

TEST_F(RequestDocument, loadWithdrawalRequestGivesEveryLineWithTheHeaderInSavedOrder)
{
    insertLines("tbInvWithdrawRequest", "12");
    const db::Recordset result = call("sp_Inv_LoadWithdrawalRequest", {"12"});
    ASSERT_EQ(result.recordCount(), 2u);
    // Lines keep the order they were saved, A2 before A1, not item order; Description joins name
    // and description with a space.
    EXPECT_EQ(texts(result, "ItemID"), (Texts{"A2", "A1"}));
    EXPECT_EQ(texts(result, "Description"), (Texts{"SYRINGE 5ML", "GAUZE 4X4"}));
    EXPECT_EQ(texts(result, "OnHand"), (Texts{"0", "120"})) << "at the issuing location";
    // A2's NULL lot reads as empty text.
    EXPECT_EQ(texts(result, "LotNumber"), (Texts{"", "LOT-9"}));
    // Checked on row 1, A1's line: Docnum reads TOA-12 for document 12, UnitCost comes back as
    // Currency, the flags as booleans and the NULL isRequest as an empty Value.
    const struct {
        const char* column;
        Value value;
    } header[] = {
        {"DocumentNumber", "12"},
        {"Docnum", "TOA-12"},
        {"TransDate", dateTime(2024, 8, 14, 22, 59)},
        {"LocationID", "20"},
        {"Location", "WAREHOUSE"},
        {"TargetLocationID", "10"},
        {"TargetLocation", "WARD 3"},
        {"Remarks", "WARD USE"},
        {"isTOA", true},
        {"isRequest", Value()},
        {"ApprovingOfficerID", "100"},
        {"RequestedBy", "102"},
        {"Department", "NURSING SERVICE"},
        {"Section", "MEDICAL NURSING"},
        {"UnitOfMeasure", "BOX"},
        {"Quantity", 2.0},
        {"UnitCost", db::Currency::fromDouble(50)},
        {"ForRetail", "Y"},
        {"isADS", true},
    };
    for (const auto& h : header) {
        SCOPED_TRACE(h.column);
        EXPECT_EQ(field(result, 1, h.column), h.value);
    }
}

TEST_F(RequestDocument, loadWithdrawalRequestOfNewGivesTheColumnsAndNoRow)
{
    insertLines("tbInvWithdrawRequest", "NEW"); // even a stored document called NEW
    // "new" in lowercase is taken as a new document: no rows, but the columns are still described;
    // an unknown number also gives no rows.
    const db::Recordset result = call("sp_Inv_LoadWithdrawalRequest", {"new"});
    EXPECT_EQ(result.recordCount(), 0u);
    EXPECT_TRUE(result.hasField("DocumentNumber"));
    EXPECT_TRUE(result.hasField("isRequest"));
    EXPECT_EQ(call("sp_Inv_LoadWithdrawalRequest", {"404"}).recordCount(), 0u);
}

TEST_F(RequestDocument, loadWithdrawalRequestFallsBackToTheConsolidations)
{
    // The document exists only in the consolidation table, and both of its lines are still found
    // there.
    insertLines("tbInvWithdrawRequestConsolidation", "30");
    EXPECT_EQ(call("sp_Inv_LoadWithdrawalRequest", {"30"}).recordCount(), 2u);
}

} // namespace
} // namespace proceduretest
