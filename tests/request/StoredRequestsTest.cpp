// A stored request is never lost, overwritten or silently changed by the screen: sequences of opening, changing,
// another user's work and saving, read back from the server's rows.
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "app/SettingsStore.h"
#include "db/embedded/EmbeddedConnection.h"
#include "request/Saving.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards (Wards.h), two items, and request 12 of ward A: 2 gauze and 3 syringes from the warehouse.
void hospital(FixtureServer& server)
{
    // Both lines of request 12 share one document number and move stock from location 20 to 30,
    // with totals of 2 × 1.5 and 3 × 4.
    requesttest::wards(server);
    server.exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'BOX')");
    // Both items use unit of measure 1 (BOX); the item names give the detail lines their
    // descriptions, which a save needs.
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID) VALUES "
                "('1001', 'GAUZE', '4X4', 1), ('1002', 'SYRINGE', '5ML', 1)");
    server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, "
                "isADS, LocationID, TargetLocationID, TransDate, UserID, Remarks) VALUES "
                "('12', '1001', 2, 1.5, 'Y', 0, '20', '30', '08/14/2024 10:59:00 PM', '1001', 'WARD STOCK'), "
                "('12', '1002', 3, 4, 'Y', 0, '20', '30', '08/14/2024 10:59:00 PM', '1001', 'WARD STOCK')");
}

int listRowOf(const ui::FlexGrid& list, const QString& document)
{
    // Row 0 is the header, so the search starts at row 1 and compares column 1, which holds the
    // document number; -1 means no row matched.
    for (int row = 1; row < list.Rows(); ++row)
        if (list.TextMatrix(row, 1) == document)
            return row;
    return -1;
}

// Chooses the list ("pending", "verified", "approved") and in it document 12.
void chooseRequest12(RunningProgram& program, const QString& list)
{
    // For the pending list nothing is clicked: the list as it stands after start is used.
    if (list == u"verified")
        program.find<QCheckBox>("chkVerified").click();
    if (list == u"approved")
        program.find<QRadioButton>("optOptions(2)").click();
    auto& grid = program.find<ui::FlexGrid>("grdRequestList");
    const int row = listRowOf(grid, "12");
    // Throws rather than returning -1, so a missing document stops the test with the list named
    // instead of selecting an invalid row.
    if (row < 0)
        throw std::runtime_error("Request 12 is not in the " + list.toStdString() + " list.");
    grid.setRow(row);
}

// Tests compare these refusal texts whole, so any change to the wording must be made here too.
const char* const kRefusedChanged
    = "Request 12 was changed by another user since you opened it. Open it again to see the changes.";
const char* const kOnlyShown
    = "Request 12 is only shown here: a request that is looked at, verified, processed or deleted cannot be saved.";

QString rowsOf(const FixtureServer& server, const std::string& sql)
{
    // Opens its own connection to the fixture folder, apart from the program's, so it reads what
    // the server stores rather than what the screen holds.
    db::embedded::EmbeddedConnection connection(server.folder().toStdString());
    const db::Recordset rows = connection.open(sql);
    QStringList texts;
    // Fields are joined with | and rows with ;, so two rows 1001,2 and 1002,8 read 1001|2;1002|8.
    for (std::size_t r = 0; r < rows.recordCount(); ++r) {
        QStringList fields;
        for (std::size_t c = 0; c < rows.fieldCount(); ++c)
            fields << QString::fromStdString(rows.at(r, c).toText());
        texts << fields.join(u'|');
    }
    return texts.join(u';');
}

// A new request (at TZRA of the kind chosen with this button of the transaction type) of one line, saved.
void saveNewRequest(RunningProgram& program, const QString& code, int transactionType)
{
    // A negative type queues nothing; otherwise the handler clicks the button of that index in the
    // dialog that New shows.
    if (transactionType >= 0)
        program.runner().queue([transactionType](QDialog& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("cmdInvRequest(%1)").arg(transactionType))->click();
        });
    program.find<QPushButton>("cmdNew").click();
    program.find<ui::DataCombo>("cboLocation").setBoundText("20");
    program.find<ui::DataCombo>("cboTargetLocation").setBoundText("30");
    auto& grid = program.find<ui::FlexGrid>("grdDetails");
    // Three rows: the header in row 0, the one line in row 1 and an empty row 2.
    grid.setRows(3);
    // Ten cells: code, name, blank, quantity 4, unit cost 1.5000, total 6.0000 (4 × 1.5), then Y,
    // N, 0 and a blank.
    const QString cells[] = {code, "ITEM " + code, "", "4", "1.5000", "6.0000", "Y", "N", "0", ""};
    for (int col = 0; col < 10; ++col)
        grid.setTextMatrix(1, col, cells[col]);
    program.find<QLineEdit>("txtRemarks").setText("WARD STOCK");
    // The save goes through the button, the same path a user takes.
    program.find<QPushButton>("cmdSave").click();
}

} // namespace

/** Opening, another user's work and saving, in the orders people use them. */
class StoredRequestsTest : public QObject {
    Q_OBJECT

private slots:
    void aSaveStoresOnlyOverTheDocumentItOpened_data()
    {
        QTest::addColumn<QString>("stored"); // how request 12 stands before the program starts
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("listed"); // what another user does to it once it is listed
        QTest::addColumn<QString>("open"); // the button that opens it
        QTest::addColumn<QString>("meanwhile"); // what another user does to it while it is open
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("message"); // the box of the save; the rows change only after "still needs ..."

        const QString none;
        // The only row that opens editable with nothing changed meanwhile: the edit is stored, and
        // the box says the document still needs verifying.
        QTest::newRow("pending, edited and saved")
            << none << "pending" << none << "cmdEdit" << none << true << "Document #: 12 still needs to be verified ";
        // Opened with Details, even a pending request is only shown, and a forced save is refused.
        QTest::newRow("pending, only looked at")
            << none << "pending" << none << "cmdDetails" << none << false << kOnlyShown;
        QTest::newRow("verified, looked at") << "UPDATE INVENTORY..tbInvWithdrawRequest SET VerifiedBy = '1002', "
                                                "VerifiedDate = '08/15/2024 08:00:00 AM'"
                                             << "verified" << none << "cmdDetails" << none << false << kOnlyShown;
        QTest::newRow("approved, looked at")
            << "UPDATE INVENTORY..tbInvWithdrawRequest SET Status = 'A', ProcessBy = '1002', VerifiedBy = '1002'"
            << "approved" << none << "cmdDetails" << none << false << kOnlyShown;
        // Verified after the list was read but before Edit: opening reads its current state, so
        // the screen opens it read-only.
        QTest::newRow("verified by another user once listed, then edited")
            << none << "pending"
            << "UPDATE INVENTORY..tbInvWithdrawRequest SET VerifiedBy = '1002', VerifiedDate = GETDATE()"
            << "cmdEdit" << none << false << kOnlyShown;
        // Verified after opening: the screen is still editable, but the save compares the rows
        // with what it opened and refuses.
        QTest::newRow("verified by another user meanwhile")
            << none << "pending" << none << "cmdEdit"
            << "UPDATE INVENTORY..tbInvWithdrawRequest SET VerifiedBy = '1002', VerifiedDate = GETDATE()" << true
            << kRefusedChanged;
        QTest::newRow("deleted by another user meanwhile")
            << none << "pending" << none << "cmdEdit"
            << "UPDATE INVENTORY..tbInvWithdrawRequest SET Status = 'D', ProcessBy = '1002'" << true << kRefusedChanged;
        // A change to one line's quantity is enough to refuse the save; a change of status is not
        // needed.
        QTest::newRow("a line changed by another user meanwhile")
            << none << "pending" << none << "cmdEdit"
            << "UPDATE INVENTORY..tbInvWithdrawRequest SET Quantity = 7 WHERE ItemID = '1002'" << true
            << kRefusedChanged;
        QTest::newRow("a line whose item has no description")
            << "DELETE FROM INVENTORY..tbInvMaster WHERE ItemID = '1001'"
            << "pending" << none << "cmdEdit" << none << true
            << "Line 1, item 1001, cannot be stored: it has no description, so its item is missing from the item "
               "master or has no name. Remove the line or have the item mended. Nothing was saved.";
    }

    void aSaveStoresOnlyOverTheDocumentItOpened()
    {
        QFETCH(QString, stored);
        QFETCH(QString, list);
        QFETCH(QString, listed);
        QFETCH(QString, open);
        QFETCH(QString, meanwhile);
        QFETCH(bool, editable);
        QFETCH(QString, message);
        FixtureServer server;
        hospital(server);
        // Applied before start, so the program lists request 12 already in that state.
        if (!stored.isEmpty())
            server.exec(stored.toStdString());
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        chooseRequest12(program, list);
        if (!listed.isEmpty())
            server.exec(listed.toStdString());
        // Every way of opening switches to the detail tab and shows both lines, with the syringe
        // in row 2.
        program.find<QPushButton>(open).click();
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
        QCOMPARE(program.find<ui::FlexGrid>("grdDetails").TextMatrix(2, 0), QStringLiteral("1002"));
        // All six controls that change or save the document follow the editable flag together.
        for (const char* control : {"cmdSave", "cmdVerify", "cmdVerified", "txtProdCode", "cmdOK", "txtRemarks"})
            QVERIFY2(program.find<QWidget>(control).isEnabled() == editable, control);
        if (!meanwhile.isEmpty())
            server.exec(meanwhile.toStdString());
        // Snapshot taken after the other user's change, so a refused save must leave the server
        // exactly like this.
        const std::string before = server.everyRow();

        // However the save is reached, with the button or without it.
        program.find<ui::FlexGrid>("grdDetails").setTextMatrix(2, 3, "9");
        // Called directly because cmdSave is disabled in the read-only cases, and a click on a
        // disabled button does nothing.
        program.form().saving().cmdSave_Click();
        QCOMPARE(program.prompter().shownTexts().constLast(), message);
        if (message.startsWith(u"Document #")) {
            // A successful save returns to the list tab.
            QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);
            // Back on the document and saved again: it is still the one this user stored.
            program.find<QTabWidget>("SSTab").setCurrentIndex(1);
            // Quantity 8 replaces the 9 just saved; if the first save had created a new document,
            // more rows would be read back below.
            program.find<ui::FlexGrid>("grdDetails").setTextMatrix(2, 3, "8");
            program.find<QPushButton>("cmdSave").click();
            QCOMPARE(program.prompter().shownTexts().constLast(), message);
            // Two rows only, with 1001 untouched at 2 and 1002 at 8: the second save rewrote
            // document 12 instead of adding another.
            QCOMPARE(rowsOf(server, "SELECT ItemID, Quantity FROM INVENTORY..tbInvWithdrawRequest ORDER BY ItemID"),
                QStringLiteral("1001|2;1002|8"));
            // A successful save writes nothing to the user's log.
            QCOMPARE(program.log(), QString());
        } else {
            QCOMPARE(server.everyRow(), before);
            QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
            // Support finds the refusal in the user's log.
            const QString log = program.log();
            // Each refusal is logged with the user, the routine and the exact message text, so it
            // can be matched to what the user saw.
            QVERIFY2(log.contains(QStringLiteral(" error user=1001 machine=")), qPrintable(log));
            QVERIFY2(log.contains(QStringLiteral(" routine=frmMain.saveData line=")), qPrintable(log));
            QVERIFY2(log.contains(QStringLiteral("    message: ") + message + u'\n'), qPrintable(log));
        }
        QCOMPARE(program.ends(), 0);
    }

    void twoNewRequestsSavedInARowNeverShareANumber_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("stored"); // the highest number stored before
        QTest::addColumn<int>("transactionType"); // at TZRA: 0 an ordinary request, 1 a consolidation
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("numbers"); // the documents of that table afterwards, each with its line

        // Each save takes the highest stored number plus one: 1000000000000001 gives ...002 for
        // item 1001 and then ...003 for item 1002.
        QTest::newRow("beyond what a double counts exactly")
            << "DEMO"
            << "1000000000000001" << -1 << "tbInvWithdrawRequest"
            << "1000000000000001|1002;1000000000000002|1001;1000000000000003|1002";
        // 9999999999999999998 already exceeds the largest signed 64-bit value, and the second save
        // reaches twenty digits; DocumentNumber sorts as text, so 10000000000000000000 comes
        // first.
        QTest::newRow("nineteen digits") << "DEMO"
                                         << "9999999999999999998" << -1 << "tbInvWithdrawRequest"
                                         << "10000000000000000000|1002;9999999999999999998|1002;"
                                            "9999999999999999999|1001";
        // The consolidation table ends up holding only 13 and 14, numbers that continue from the
        // 12 stored in the request table.
        QTest::newRow("TZRA consolidations") << "TZRA"
                                             << "12" << 1 << "tbInvWithdrawRequestConsolidation"
                                             << "13|1001;14|1002";
    }

    void twoNewRequestsSavedInARowNeverShareANumber()
    {
        QFETCH(QString, site);
        QFETCH(QString, stored);
        QFETCH(int, transactionType);
        QFETCH(QString, table);
        QFETCH(QString, numbers);
        FixtureServer server;
        hospital(server);
        server.site(site.toStdString());
        // The 1002 line is renumbered and the 1001 line deleted, which leaves a single stored
        // document that carries the highest number.
        server.exec("UPDATE INVENTORY..tbInvWithdrawRequest SET DocumentNumber = '" + stored.toStdString()
            + "' WHERE ItemID = '1002'");
        server.exec("DELETE FROM INVENTORY..tbInvWithdrawRequest WHERE ItemID = '1001'");
        // Gives user 1001 the consolidation setting that the TZRA consolidation row relies on.
        server.exec("INSERT INTO INVENTORY..tbInvUserSettings (UserID, isConsolidateIR) VALUES ('1001', 1)");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Two saves in one session: the second must not reuse the number the first one took.
        saveNewRequest(program, "1001", transactionType);
        saveNewRequest(program, "1002", transactionType);
        QCOMPARE(
            rowsOf(server,
                "SELECT DocumentNumber, ItemID FROM INVENTORY.." + table.toStdString() + " ORDER BY DocumentNumber"),
            numbers);
        QCOMPARE(program.ends(), 0);
    }

    // At TZRA request 12 and consolidation 12 are two documents: each list opens, saves and deletes its own.
    void aTZRADocumentIsOpenedSavedAndDeletedInTheTableOfItsList_data()
    {
        QTest::addColumn<int>("list"); // the status option: 0 pending requests, 4 consolidations
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("firstItem"); // the line the screen shows first

        QTest::newRow("request") << 0 << "tbInvWithdrawRequest"
                                 << "tbInvWithdrawRequestConsolidation"
                                 << "1001";
        QTest::newRow("consolidation") << 4 << "tbInvWithdrawRequestConsolidation"
                                       << "tbInvWithdrawRequest"
                                       << "1002";
    }

    void aTZRADocumentIsOpenedSavedAndDeletedInTheTableOfItsList()
    {
        QFETCH(int, list);
        QFETCH(QString, table);
        QFETCH(QString, other);
        QFETCH(QString, firstItem);
        FixtureServer server;
        hospital(server);
        server.site("TZRA");
        server.exec("INSERT INTO Build_File..tbCoDepartment (DepartmentID, Department) VALUES ('D1', 'NURSING')");
        server.exec(
            "INSERT INTO Build_File..tbCoSection (SectionID, SectionName, RevenueID) VALUES ('S1', 'WARDS', 'D1')");
        server.exec("UPDATE INVENTORY..tbInvWithdrawRequest SET TransDate = GETDATE(), ApprovingOfficerID = '1002', "
                    "DepartmentID = 'D1', SectionID = 'S1', Requestedby = '1001'");
        // The consolidation copies only the 1002 line, at quantity 6, so both tables hold a
        // document 12 and firstItem tells which one was opened.
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequestConsolidation SELECT * FROM "
                    "INVENTORY..tbInvWithdrawRequest WHERE ItemID = '1002'");
        server.exec("UPDATE INVENTORY..tbInvWithdrawRequestConsolidation SET Quantity = 6");
        // DocumentNumber and TransDate are not among the compared columns; every other listed
        // column must survive an unchanged save.
        const std::string columns = "SELECT ItemID, Quantity, UnitCost, ForRetail, isADS, LocationID, "
                                    "TargetLocationID, UserID, Remarks, ApprovingOfficerID, DepartmentID, SectionID, "
                                    "Requestedby, isTOA, VerifiedBy, Status FROM INVENTORY..";
        const QString stored = rowsOf(server, columns + table.toStdString() + " ORDER BY ItemID");
        const QString otherStored = rowsOf(server, "SELECT * FROM INVENTORY.." + other.toStdString());
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        auto open = [&] {
            program.find<QRadioButton>(QStringLiteral("optOptions(%1)").arg(list)).click();
            // The lists show the document as RIS-12 while the table stores it as 12.
            grid.setRow(listRowOf(grid, "RIS-12"));
            program.find<QPushButton>("cmdEdit").click();
        };

        // Opened, left, opened again and saved unchanged: it stores exactly what it had.
        open();
        QCOMPARE(program.find<ui::FlexGrid>("grdDetails").TextMatrix(1, 0), firstItem);
        QCOMPARE(program.find<QLabel>("lblOfficer").text(), QStringLiteral("REYES, JOSE"));
        // Yes answers the question that Cancel asks before leaving the open document.
        program.prompter().queueAnswer(ui::Answer::Yes);
        program.find<QPushButton>("cmdCancel").click();
        open();
        program.find<QPushButton>("cmdSave").click();
        QCOMPARE(
            program.prompter().shownTexts().constLast(), QStringLiteral("Document #: 12 still needs to be verified "));
        // Opened, cancelled, reopened and saved without changes: its own table's rows come back
        // identical and the other table is untouched.
        QCOMPARE(rowsOf(server, columns + table.toStdString() + " ORDER BY ItemID"), stored);
        QCOMPARE(rowsOf(server, "SELECT * FROM INVENTORY.." + other.toStdString()), otherStored);

        // Deleted from its list: only it is marked.
        program.find<QRadioButton>(QStringLiteral("optOptions(%1)").arg(list)).click();
        grid.setRow(listRowOf(grid, "RIS-12"));
        program.prompter().queueAnswer(ui::Answer::Yes);
        program.find<QPushButton>("cmdDeleteReq").click();
        // Deleting sets Status D on every row of the document instead of removing the rows.
        QCOMPARE(rowsOf(server, "SELECT DISTINCT Status FROM INVENTORY.." + table.toStdString()), QStringLiteral("D"));
        QCOMPARE(rowsOf(server, "SELECT * FROM INVENTORY.." + other.toStdString()), otherStored);
        QCOMPARE(program.ends(), 0);
    }

    void aProcessedConsolidationIsNotDeleted()
    {
        FixtureServer server;
        hospital(server);
        server.site("TZRA");
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequestConsolidation SELECT * FROM "
                    "INVENTORY..tbInvWithdrawRequest");
        // Status P marks the consolidation as processed; the delete is refused even though the
        // confirmation is answered Yes.
        server.exec("UPDATE INVENTORY..tbInvWithdrawRequestConsolidation SET Status = 'P', TransDate = GETDATE()");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QRadioButton>("optOptions(4)").click();
        auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        grid.setRow(listRowOf(grid, "RIS-12"));
        const std::string before = server.everyRow();
        program.prompter().queueAnswer(ui::Answer::Yes);
        program.find<QPushButton>("cmdDeleteReq").click();
        QCOMPARE(program.prompter().shownTexts().constLast(),
            QStringLiteral("Transaction already processed or verified. Deletion is prohibited."));
        QCOMPARE(server.everyRow(), before);
    }

    void aPostedRequestOrderIsNeverDeleted()
    {
        FixtureServer server;
        hospital(server);
        server.site("Q7XB");
        server.exec("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, "
                    "Qty, UnitCost, TotalCost, UserID, TransDate, ReqType, isPosted) VALUES "
                    "('RO-2024-1', '20', '30', '1001', 5, 2, 10, '1001', GETDATE(), 0, 1)");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QRadioButton>("optRequestOrder(0)").click(); // "Stock Transfer"
        program.find<ui::FlexGrid>("grdRequestList").setRow(1);
        const std::string before = server.everyRow();
        program.prompter().queueAnswer(ui::Answer::Yes);
        // An input answer is queued as well, yet the expected texts show only the refusal, and no
        // row changes.
        program.prompter().queueInput("NOT NEEDED");
        program.find<QPushButton>("cmdDeleteReq").click();
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Transaction already posted. Deletion is prohibited."});
        QCOMPARE(server.everyRow(), before);
    }

    void aRequestOrderOfMoreThan99LinesKeepsEveryLine()
    {
        FixtureServer server;
        hospital(server);
        server.site("Q7XB");
        // One request order of 120 lines, with items R1 to R120.
        for (int line = 1; line <= 120; ++line)
            server.exec(
                "INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, "
                "Qty, UnitCost, TotalCost, UserID, TransDate, Remarks, ReqType) VALUES ('RO-2024-1', '20', "
                "'30', 'R"
                + std::to_string(line) + "', 1, 2, 2, '1001', GETDATE(), 'WARD STOCK', 0)");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<ui::FlexGrid>("grdRequestList").setRow(1);
        program.find<QPushButton>("cmdEdit").click();
        const auto& orders = program.find<ui::FlexGrid>("fgRO");
        // Row 0 is the header, so row 120 holding the last line and row 121 being empty shows that
        // all 120 lines were loaded.
        QVERIFY(!orders.TextMatrix(120, 0).isEmpty());
        QVERIFY(orders.TextMatrix(121, 0).isEmpty());
        auto& grid = program.find<ui::FlexGrid>("grdDetails");
        const QString cells[] = {"1001", "GAUZE 4X4", "", "2", "1.5000", "3.0000", "Y", "N", "0", ""};
        for (int col = 0; col < 10; ++col)
            grid.setTextMatrix(1, col, cells[col]);
        // The new request saved from the order gets number 13, after the 12 already stored.
        program.find<QPushButton>("cmdSave").click();
        QCOMPARE(
            program.prompter().shownTexts().constLast(), QStringLiteral("Document #: 13 still needs to be verified "));
        // The order keeps all 120 lines; MIN and MAX compare text, so R99 sorts above R120.
        QCOMPARE(rowsOf(server, "SELECT COUNT(*), MIN(ItemID), MAX(ItemID) FROM INVENTORY..tbInvRequestOrder"),
            QStringLiteral("120|R1|R99"));
        QCOMPARE(program.ends(), 0);
    }

    // PIX's unit rule narrows the sources to what the unit may draw from; the default unit is no source, and the rule
    // holds for every new request.
    void aSourceIsAlwaysOneTheListShowsAtPIX()
    {
        FixtureServer server;
        hospital(server);
        server.site("PIX");
        // Two sources are added with the same flags, plus the ICU, which is assigned to user 1001
        // and stored as the default.
        server.location("21", "MAIN PHARMACY", false, true);
        server.location("94", "OUTPATIENT PHARMACY", false, true);
        server.location("140", "ICU");
        server.assign("1001", "140");
        RunningProgram program;
        app::SaveSetting("Inventory Request", "Settings", "DefaultLocation", "140");
        program.start(server.folder(), "1001", "DEMO1234");
        auto& source = program.find<ui::DataCombo>("cboLocation");
        // Checked once after start and once after New, so the rule also holds for each new
        // request.
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                program.find<QPushButton>("cmdNew").click();
            QCOMPARE(program.find<ui::DataCombo>("cboTargetLocation").BoundText(), QStringLiteral("140"));
            // Only the two sources are offered and none is preselected, since the default unit 140
            // is no source.
            QCOMPARE(source.count(), 2);
            QCOMPARE(source.BoundText(), QString());
            QCOMPARE(source.Text(), QString());
        }
    }

    void leavingAVerifiedRequestOffersNoEditing()
    {
        FixtureServer server;
        hospital(server);
        // Every row of request 12 is marked verified.
        server.exec("UPDATE INVENTORY..tbInvWithdrawRequest SET VerifiedBy = '1002'");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        chooseRequest12(program, "verified");
        program.find<QPushButton>("cmdDetails").click();
        // Yes answers the question that leaving the shown document asks.
        program.prompter().queueAnswer(ui::Answer::Yes);
        program.find<QPushButton>("cmdList").click();
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);
        // Back on the list, the verified request can be neither edited nor deleted.
        QVERIFY(!program.find<QPushButton>("cmdEdit").isEnabled());
        QVERIFY(!program.find<QPushButton>("cmdDeleteReq").isEnabled());
    }
};

QTEST_MAIN(StoredRequestsTest)
#include "StoredRequestsTest.moc"
