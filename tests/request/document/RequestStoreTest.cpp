// Saving request documents and reading them back: numbers, lines, the site's columns, and a failure at any
// statement leaving everything as it was.
#include "request/document/RequestStore.h"
#include "DocumentServer.h"
#include "app/ClassErrors.h"
#include "request/document/RequestReader.h"
#include "request/document/StoredRows.h"

#include <QDate>
#include <iostream>

namespace {

using namespace request::document;
using requesttest::DocumentServer;

using RequestStore = DocumentServer;

// Gives the current calendar year as text, because the expected RJEP request-order number contains
// it and so cannot be written as a fixed string.
std::string year() { return std::to_string(QDate::currentDate().year()); }

// Every column the save writes to the line table, ordered by document and item so that rowsOf
// gives a stable string; the columns come in the same order as the pipe-separated fields in each
// case's expected lines.
const char* const storedLines = "SELECT DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, LocationID, "
                                "TargetLocationID, UserID, Remarks, LOTNumber, isTOA, isRequest, ApprovingOfficerID, "
                                "DepartmentID, SectionID, Requestedby, VerifiedBy FROM INVENTORY..tbInvWithdrawRequest "
                                "ORDER BY DocumentNumber, ItemID";
// The request-order table's columns, ordered the same way; rows are joined with ';' and an empty
// result compares equal to "".
const char* const storedOrders = "SELECT DocumentNumber, LocationID, TargetLocationID, ItemID, Qty, UnitCost, "
                                 "TotalCost, UserID, Remarks, ReqType, VerifiedBy FROM INVENTORY..tbInvRequestOrder "
                                 "ORDER BY DocumentNumber, ItemID";

// The first save of a document without a number gets "1" and the next one "2"; the read-back then
// checks the header, the stored lines and the columns taken from the item.
TEST_F(RequestStore, aNewRequestGetsTheNextNumberAndReadsBackWithItsLines)
{
    RequestDocument document = requestFor({"1001", "1002"});
    document.lines[1].isADS = "Y";
    document.lines[1].forRetail = "N";
    // The empty last line stands for the grid's blank row: the read-back below expects two lines,
    // not three, so a line with no item is not stored.
    document.lines.push_back({}); // the grid's empty last line
    EXPECT_EQ(saveRequest(document, {}).documentNumber, "1");
    const SavedDocument second = saveRequest(requestFor({"1003"}), {});
    EXPECT_EQ(second.documentNumber, "2");

    const auto read = readRequest(db(), "1");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->documentNumber, "1");
    EXPECT_EQ(read->locationId, "20");
    EXPECT_EQ(read->targetLocationId, "30");
    EXPECT_EQ(read->remarks, "WARD STOCK");
    EXPECT_EQ(read->userId, "0001");
    EXPECT_TRUE(read->isRequest);
    ASSERT_EQ(read->lines.size(), 2u);
    const RequestLine& syringe = read->lines[1];
    EXPECT_EQ(syringe.itemId, "1002");
    EXPECT_EQ(syringe.description, "SYRINGE 5ML");
    EXPECT_EQ(syringe.unitOfMeasure, "PC");
    EXPECT_EQ(syringe.quantity, "2");
    EXPECT_EQ(syringe.unitCost, "1.5");
    // The total is derived rather than stored as typed: quantity 2 times unit cost 1.5 gives 3,
    // read back with four decimals as "3.0000", while the unit cost keeps its text "1.5".
    EXPECT_EQ(syringe.totalCost, "3.0000");
    EXPECT_EQ(syringe.forRetail, "N");
    EXPECT_EQ(syringe.isADS, "Y");
    // Both the unsaved marker "NEW" and a number never drawn ("3") read back as empty, so
    // readRequest reports a missing document by its result, not by throwing.
    EXPECT_FALSE(readRequest(db(), "NEW"));
    EXPECT_FALSE(readRequest(db(), "3"));
}

TEST_F(RequestStore, savingAgainRewritesTheLinesAndKeepsTheFirstUser)
{
    saveRequest(requestFor({"1001", "1002"}), {});
    // Logging in as another user makes the later check meaningful: UserID must still be "0001",
    // the user of the first save, not "0002".
    logIn("0002");
    RequestDocument edited = requestFor({"1003"});
    edited.documentNumber = "1";
    // openedRows holds the stored rows as text at the moment of opening; the save compares them
    // inside its transaction, which is how the changed-document refusals in the next tests arise.
    edited.openedRows = readStoredRows(db(), false, "1").text;
    // The apostrophes test quoting: the remark must be stored back exactly, and only if the quotes
    // are handled does the statement run at all.
    edited.remarks = "O'NEIL'S WARD";
    EXPECT_EQ(saveRequest(edited, {}).documentNumber, "1");
    // A single row remains: items 1001 and 1002 were replaced by 1003, not added to.
    EXPECT_EQ(rowsOf("SELECT DocumentNumber, ItemID, UserID, Remarks FROM INVENTORY..tbInvWithdrawRequest"),
        "1|1003|0001|O'NEIL'S WARD");
}

// Each line is checked before anything is deleted: a line that cannot be stored is named, and the stored document
// and the counters stay as they were.
TEST_F(RequestStore, aLineThatCannotBeStoredIsNamedAndNothingIsDeleted)
{
    const struct {
        int line;
        const char* description;
        const char* quantity;
        const char* refusal;
    } cases[] = {
        {0, " ", "2",
            "Line 1, item 1001, cannot be stored: it has no description, so its item is missing from the item master "
            "or has no name. Remove the line or have the item mended. Nothing was saved."},
        {1, "ITEM 1002", "2); DELETE INVENTORY..tbInvMaster; --",
            "Line 2, item 1002, cannot be stored: its quantity \"2); DELETE INVENTORY..tbInvMaster; --\" is not a "
            "number. Nothing was saved."},
    };
    // Document 1 is stored first so that each case edits an existing document; a refusal that came
    // after deleting its lines would show as a changed snapshot.
    saveRequest(requestFor({"1001", "1002"}), {});
    for (const auto& c : cases) {
        RequestDocument edited = requestFor({"1001", "1002"});
        edited.documentNumber = "1";
        edited.openedRows = readStoredRows(db(), false, "1").text;
        edited.lines[c.line].description = c.description;
        edited.lines[c.line].quantity = c.quantity;
        // everyRow takes in the whole server, counters included, so comparing it after the refusal
        // shows that no table changed at all.
        const std::string before = server().everyRow();
        try {
            saveRequest(edited, {});
            // ADD_FAILURE rather than FAIL lets the loop and the snapshot check go on when a case
            // is saved by mistake.
            ADD_FAILURE() << "saved";
        } catch (const SaveRefused& refusal) {
            EXPECT_EQ(std::string(refusal.what()), c.refusal);
        }
        EXPECT_EQ(server().everyRow(), before);
    }
}

// Inside the save's transaction the stored document must still be the one that was opened, and still pending and
// unverified: otherwise nothing is stored.
TEST_F(RequestStore, aSaveOverAChangedOrClosedDocumentIsRefused)
{
    const struct {
        const char* change; // run before the document is opened ("" none)
        const char* meanwhile; // run after
        const char* refusal;
    } cases[] = {
        {"", "UPDATE INVENTORY..tbInvWithdrawRequest SET VerifiedBy = '0002'",
            "Request 1 was changed by another user since you opened it. Open it again to see the changes."},
        {"", "DELETE INVENTORY..tbInvWithdrawRequest WHERE ItemID = '1002'",
            "Request 1 was changed by another user since you opened it. Open it again to see the changes."},
        {"UPDATE INVENTORY..tbInvWithdrawRequest SET Status = 'A'", "",
            "Request 1 is already verified, processed, posted or deleted and can no longer be changed. Nothing was "
            "saved."},
    };
    for (const auto& c : cases) {
        // Removes the previous case's lines so that each case starts from one freshly saved
        // document.
        db().execute("DELETE INVENTORY..tbInvWithdrawRequest");
        saveRequest(requestFor({"1001", "1002"}), {});
        // A change made before opening is already part of openedRows: the status set to 'A' is not
        // seen as a change by another user, so the refusal is the one about the document's state.
        if (*c.change)
            db().execute(c.change);
        RequestDocument edited = requestFor({"1003"});
        edited.documentNumber = "1";
        edited.openedRows = readStoredRows(db(), false, "1").text;
        // A statement run after opening makes the stored rows differ from openedRows: a new
        // verifier and a deleted line are both reported as a change by another user.
        if (*c.meanwhile)
            db().execute(c.meanwhile);
        const std::string before = server().everyRow();
        try {
            saveRequest(edited, {});
            ADD_FAILURE() << "saved";
        } catch (const SaveRefused& refusal) {
            EXPECT_EQ(std::string(refusal.what()), c.refusal);
        }
        EXPECT_EQ(server().everyRow(), before);
    }
}

// A requesting unit of blanks counts as missing; it is refused with a db::Error, not a
// SaveRefused, before any counter is touched.
TEST_F(RequestStore, aDocumentWithoutRequestingUnitIsRefusedBeforeAnyNumberIsDrawn)
{
    RequestDocument document = requestFor({"1001"});
    document.targetLocationId = "  ";
    try {
        saveRequest(document, {});
        FAIL() << "saved";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.description(), "Requesting Unit is required.");
    }
    // RONumber still holds 14, the value it has before any save, which shows that no number was
    // drawn.
    EXPECT_EQ(rowsOf("SELECT RONumber FROM INVENTORY..tbInvCANumber"), "14");
}

// The unit is checked in the save's transaction: for a return it is the returning unit, stored as LocationID.
TEST_F(RequestStore, aSaveForAUnitTheUserDoesNotActForStoresNothing)
{
    const struct {
        const char* name;
        bool isRequest;
        const char* rights; // run before the save
        const char* unit;
    } cases[] = {
        {"a return from the warehouse to the user's ward", false, "", "20"},
        {"a request after the unit was taken from the user", true, "DELETE INVENTORY..tbInvUserLocation", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RequestDocument document = requestFor({"1001"});
        // The message names the unit that is checked: LocationID "20" for the return, the target
        // "30" for the request once the user's rights are deleted.
        document.isRequest = c.isRequest;
        if (!c.isRequest)
            document.locationId = "20";
        if (*c.rights)
            db().execute(c.rights);
        const std::string before = server().everyRow();
        try {
            saveRequest(document, {});
            ADD_FAILURE() << "saved";
        } catch (const SaveRefused& refusal) {
            EXPECT_EQ(std::string(refusal.what()),
                "User not Authorized for this Location. (" + std::string(c.unit) + ") Nothing was saved.");
        }
        EXPECT_EQ(server().everyRow(), before);
    }
}

// What each site and switch adds to a save, read from the rows the server holds afterwards.
TEST_F(RequestStore, theSitesAndSwitchesWriteTheirColumns)
{
    // site and the two flags set tbHospitalInfo and switch 91; lines, orders and counters are the
    // expected rows, with counters written as SequenceNumber then RONumber, CONumber, RJEPNumber
    // and OFNumber joined by '|', the NULL CONumber showing as empty.
    const struct {
        const char* name;
        const char* site;
        bool switch91;
        bool wdEntered;
        bool toa;
        bool isRequest;
        int kind;
        Verification verification;
        std::string lines;
        std::string orders;
        std::string counters;
    } cases[] = {
        {"demo site", "DEMO", false, false, false, true, 0, {}, "8|1001|2|1.5|Y|False|20|30|0001|A'B||||||||", "",
            "40|15||3|7"},
        {"TZRA numbered from the table", "TZRA", false, false, true, true, 0, {true, ""},
            "8|1001|2|1.5|Y|False|20|30|0001|A'B||True||0002|D1|S1|0002|0001", "", "41|15||3|7"},
        {"TZRA numbered by its counter", "TZRA", false, true, false, true, 0, {},
            "41|1001|2|1.5|Y|False|20|30|0001|A'B||||0002|D1|S1|0002|", "", "41|15||3|7"},
        {"Q7XB return with an RJEP order, verified", "Q7XB", true, false, false, false, 2, {true, "0002"},
            "8|1001|2|1.5|Y|False|30|20|0001|A'B|LOT-1001||False|||||0002",
            // A request-order line whose item has no description is kept, as every line with a code.
            "RJEP-" + year() + "-4|20|30|1001|2|1500|3000|0001|AB|2|0002;RJEP-" + year()
                + "-4|20|30|1002|1|1|1|0001|AB|2|0002",
            "40|14||4|7"},
        {"a supervisor who did not confirm", "DEMO", true, false, false, true, 0, {true, ""},
            "8|1001|2|1.5|Y|False|20|30|0001|A'B|LOT-1001||True|||||", "", "40|15||3|7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every table and counter is reset to fixed values on each pass, so the expected counters
        // can be written as absolute numbers.
        db().execute("DELETE INVENTORY..tbInvWithdrawRequest");
        db().execute("DELETE INVENTORY..tbInvRequestOrder");
        db().execute("UPDATE INVENTORY..tbInvMRISDocnum SET SequenceNumber = 40");
        db().execute(
            "UPDATE INVENTORY..tbInvCANumber SET RONumber = 14, CONumber = NULL, RJEPNumber = 3, OFNumber = 7");
        db().execute("DELETE INVENTORY..tbInvSwitch");
        // An extra document '7' with status 'D' exists during the save; it is deleted again before
        // the rows are compared, so it never shows in the expected lines.
        db().execute(
            "INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Status) VALUES ('7', '1001', 'D')");
        db().execute("UPDATE INVENTORY..tbHospitalInfo SET ClientName = '" + std::string(c.site)
            + "', IsWDEntered = " + (c.wdEntered ? "1" : "0"));
        if (c.switch91)
            db().execute("INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue) VALUES ('91', '1')");
        // The site and switch were just written to the tables; loading them here lets this case's
        // save see them and not the previous case's.
        modInventory::LoadHospitalInfo();
        app::state().IsTOA = c.toa;
        db().execute("DELETE INVENTORY..tbInvWithdrawHeader");
        // A header row with TransNum '8' is there during the save; the last check of the loop
        // expects its isTOA to read True only when TOA is on.
        db().execute(
            "INSERT INTO INVENTORY..tbInvWithdrawHeader (RecordNumber, TransNum, Status) VALUES (1, '8', 'F')");

        RequestDocument document = requestFor({"1001"});
        document.lines[0].lotNumber = "LOT-1001";
        document.remarks = "A'B";
        document.isRequest = c.isRequest;
        if (!c.isRequest)
            std::swap(document.locationId, document.targetLocationId);
        // The spaces are trimmed on saving: the expected rows hold "0002".
        document.approvingOfficerId = " 0002 ";
        document.department = "D1";
        document.section = "S1";
        document.requestedBy = "0002";
        document.requestOrderKind = c.kind;
        if (std::string(c.site) == "Q7XB")
            document.requestOrderLines
                = {{"1001", "GAUZE", "", "2", "1,500", "3,000"}, {"1002", "", "", "1", "1", "1"}};
        const SavedDocument saved = saveRequest(document, c.verification);

        db().execute("DELETE INVENTORY..tbInvWithdrawRequest WHERE DocumentNumber = '7'");
        EXPECT_EQ(rowsOf(storedLines), c.lines);
        EXPECT_EQ(rowsOf(storedOrders), c.orders);
        EXPECT_EQ(rowsOf("SELECT SequenceNumber FROM INVENTORY..tbInvMRISDocnum") + "|"
                + rowsOf("SELECT RONumber, CONumber, RJEPNumber, OFNumber FROM INVENTORY..tbInvCANumber"),
            c.counters);
        // The number returned by the save must be the first field of the expected lines, e.g. "41"
        // for the TZRA counter case.
        EXPECT_EQ(saved.documentNumber, c.lines.substr(0, c.lines.find('|')));
        // Verified only when asked on save and either at TZRA or with a supervisor named; the DEMO
        // supervisor case has an empty id and so stays unverified.
        EXPECT_EQ(saved.verified,
            c.verification.onSave && (c.site == std::string("TZRA") || !c.verification.supervisorId.empty()));
        EXPECT_EQ(rowsOf("SELECT isTOA FROM INVENTORY..tbInvWithdrawHeader"), c.toa ? "True" : "");
    }
}

// A document as it was saved by the first user, with request-order lines at Q7XB and lot numbers: every
// statement of saving it again fails in turn, and each time the documents and counters stay as they were.
TEST_F(RequestStore, aFailureAtAnyStatementLeavesTheStoredDocumentAndCountersAsTheyWere)
{
    const struct {
        const char* site;
        bool toa;
        const char* verifier;
    } cases[] = {{"Q7XB", false, "0002"}, {"TZRA", true, "0001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        // IsWDEntered and switch 91 are on for both sites.
        db().execute(
            "UPDATE INVENTORY..tbHospitalInfo SET ClientName = '" + std::string(c.site) + "', IsWDEntered = 1");
        db().execute("DELETE INVENTORY..tbInvSwitch");
        db().execute("INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue) VALUES ('91', '1')");
        modInventory::LoadHospitalInfo();
        app::state().IsTOA = c.toa;
        RequestDocument document = requestFor({"1001", "1002", "1003"});
        document.requestOrderLines = {{"1002", "SYRINGE", "", "5", "2", "10"}};
        const SavedDocument first = saveRequest(document, {});
        document.documentNumber = first.documentNumber;
        document.openedRows = readStoredRows(db(), false, first.documentNumber).text;
        if (c.site == std::string("Q7XB")) {
            document.requestOrderNumber = first.requestOrderNumber; // elsewhere every save draws one
            document.openedRequestOrderRows = readStoredRequestOrder(db(), first.requestOrderNumber).text;
        }
        // The header carries the first save's number, so the retried save meets a header row for
        // its own document.
        db().execute("INSERT INTO INVENTORY..tbInvWithdrawHeader (RecordNumber, TransNum, Status) VALUES (1, '"
            + first.documentNumber + "', 'F')");
        // Dropping item 1003 and changing 1001 to 9 makes the successful save both delete a line
        // and rewrite one: the end state is 1001 with 9 and 1002 with 2.
        document.lines.pop_back();
        document.lines[0].quantity = "9";
        const Verification verification{true, "0002"};

        // The snapshot is taken after the first save, so every failed retry must leave exactly
        // that saved state.
        const std::string before = server().everyRow();
        // Statement 1 fails, then 2, and so on, until a save runs past the last of its statements.
        int failing = 1;
        // Pass n makes statement n fail; each failure must come out as a db::Error with the shared
        // class error number, the save's source and the injected text, and must leave the snapshot
        // unchanged. The loop ends with the first save that runs through, and ASSERT_LT keeps it
        // from running forever.
        for (;; ++failing) {
            ASSERT_LT(failing, 100);
            connection().failAt(failing);
            try {
                saveRequest(document, verification);
                break;
            } catch (const db::Error& error) {
                EXPECT_EQ(error.number(), app::kSharedClassError);
                EXPECT_EQ(error.source(), "prjInventoryRequest.frmMain.saveData");
                EXPECT_NE(error.description().find("injected failure"), std::string::npos);
            }
            EXPECT_EQ(server().everyRow(), before) << "after a failure at " << connection().statements().back();
        }
        // Set back to 0, a value the loop never uses, before the next case's setup statements run.
        connection().failAt(0);
        // The successful pass made statement failing fail, which lies past the save's last one, so
        // the save ran failing - 1 statements.
        std::cout << c.site << ": a save of 2 lines and 1 request-order line runs " << failing - 1 << " statements\n";
        EXPECT_GT(failing, 12);
        EXPECT_NE(server().everyRow(), before);
        // At Q7XB VerifiedBy holds the supervisor "0002", while at TZRA it holds "0001" even
        // though the verification names "0002".
        EXPECT_EQ(
            rowsOf("SELECT ItemID, Quantity, VerifiedBy FROM INVENTORY..tbInvWithdrawRequest WHERE DocumentNumber = '"
                + first.documentNumber + "' ORDER BY ItemID"),
            "1001|9|" + std::string(c.verifier) + ";1002|2|" + c.verifier);
        // Clears the header so that the next case can insert RecordNumber 1 again.
        db().execute("DELETE INVENTORY..tbInvWithdrawHeader");
    }
}

} // namespace
