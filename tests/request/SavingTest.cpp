// Saving and opening requests on the main screen, as a person does it, read back from the server's rows.
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "db/embedded/EmbeddedConnection.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards (Wards.h) with two items to request.
void hospital(FixtureServer& server)
{
    // Both items use unit of measure 1, BOX. RONumber 0 makes the first saved request number 1.
    requesttest::wards(server);
    server.exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'BOX')");
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID) VALUES "
                "('1001', 'GAUZE', '4X4', 1), ('1002', 'SYRINGE', '5ML', 1)");
    server.exec("INSERT INTO INVENTORY..tbInvCANumber (RONumber) VALUES (0)");
}

// Reads through its own embedded connection to the server folder, not the program's. Fields are
// joined with | and rows with ;, so a whole result compares as one string, and no rows give an
// empty string.
QString rowsOf(const FixtureServer& server, const std::string& sql)
{
    db::embedded::EmbeddedConnection connection(server.folder().toStdString());
    const db::Recordset rows = connection.open(sql);
    QStringList texts;
    for (std::size_t r = 0; r < rows.recordCount(); ++r) {
        QStringList fields;
        for (std::size_t c = 0; c < rows.fieldCount(); ++c)
            fields << QString::fromStdString(rows.at(r, c).toText());
        texts << fields.join(u'|');
    }
    return texts.join(u';');
}

/** The request on the details tab: its locations, the lines as item entry leaves them in the grid (an empty last
 *  line), and its purpose. */
void enterRequest(RunningProgram& program, const QStringList& codes, const QString& remarks)
{
    program.find<ui::DataCombo>("cboLocation").setBoundText("20");
    program.find<ui::DataCombo>("cboTargetLocation").setBoundText("30");
    auto& grid = program.find<ui::FlexGrid>("grdDetails");
    // One row per code plus the header and the empty last row. Row n gets quantity n + 1 (2, 3, …)
    // at unit cost 1.5000, with the total cell set to 3.0000 for every row.
    grid.setRows(static_cast<int>(codes.size()) + 2);
    for (int row = 1; row <= codes.size(); ++row) {
        const QString cells[] = {codes[row - 1], "ITEM " + codes[row - 1], "", QString::number(row + 1), "1.5000",
            "3.0000", "Y", "N", "0", ""};
        for (int col = 0; col < 10; ++col)
            grid.setTextMatrix(row, col, cells[col]);
    }
    program.find<QLineEdit>("txtRemarks").setText(remarks);
}

// Searches below the header for the row whose second column holds this document number. Returns −1
// when it is absent, which the callers' checks then catch.
int listRowOf(const ui::FlexGrid& list, const QString& document)
{
    for (int row = 1; row < list.Rows(); ++row)
        if (list.TextMatrix(row, 1) == document)
            return row;
    return -1;
}

} // namespace

/** The main screen's saving and opening: a request saved and opened again, the checks of saving, the kinds of a
 *  new document, cancelling, and a failed save that keeps the stored document. */
class SavingTest : public QObject {
    Q_OBJECT

private slots:
    void aNewRequestSavedAndOpenedAgainShowsTheSameLines()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // New opens the details tab with the number NEW, read-only. The real number appears only
        // after the save.
        program.find<QPushButton>("cmdNew").click();
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
        QCOMPARE(program.find<QLineEdit>("txtDocNum").text(), QStringLiteral("NEW"));
        QVERIFY(program.find<QLineEdit>("txtDocNum").isReadOnly());
        enterRequest(program, {"1001", "1002"}, "O'NEIL'S WARD STOCK");
        program.find<QPushButton>("cmdSave").click();

        // The save shows a single box saying document 1 still needs verifying, then returns to the
        // list.
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Document #: 1 still needs to be verified "});
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);
        // The apostrophes in the remarks come back unchanged here, unlike the backticks RJEP
        // remarks are stored with.
        QCOMPARE(rowsOf(server,
                     "SELECT DocumentNumber, ItemID, Quantity, UnitCost, ForRetail, LocationID, TargetLocationID, "
                     "UserID, Remarks FROM INVENTORY..tbInvWithdrawRequest ORDER BY ItemID"),
            QStringLiteral(
                "1|1001|2|1.5|Y|20|30|1001|O'NEIL'S WARD STOCK;1|1002|3|1.5|Y|20|30|1001|O'NEIL'S WARD STOCK"));

        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        const int row = listRowOf(list, "1");
        QVERIFY(row > 0);
        list.setRow(row);
        // Reopening shows the stored number, remarks and locations. The source location is locked.
        program.find<QPushButton>("cmdEdit").click();
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
        QCOMPARE(program.find<QLineEdit>("txtDocNum").text(), QStringLiteral("1"));
        QVERIFY(program.find<QLineEdit>("txtDocNum").isReadOnly());
        QCOMPARE(program.find<QLineEdit>("txtRemarks").text(), QStringLiteral("O'NEIL'S WARD STOCK"));
        QCOMPARE(program.find<ui::DataCombo>("cboLocation").BoundText(), QStringLiteral("20"));
        QCOMPARE(program.find<ui::DataCombo>("cboTargetLocation").BoundText(), QStringLiteral("30"));
        QVERIFY(!program.find<ui::DataCombo>("cboLocation").isEnabled());
        const auto& grid = program.find<ui::FlexGrid>("grdDetails");
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("1001"));
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("GAUZE 4X4"));
        QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("2"));
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("1002"));
        // The total is recomputed from the stored line: 3 × 1.5 = 4.5000, not the 3.0000 typed at
        // entry.
        QCOMPARE(grid.TextMatrix(2, 5), QStringLiteral("4.5000"));

        // Saved again: the lines are rewritten under the same number.
        program.find<ui::FlexGrid>("grdDetails").setTextMatrix(1, 3, "9");
        program.find<QPushButton>("cmdSave").click();
        // Still document 1 with two rows; only the first line's quantity changed, to 9.
        QCOMPARE(rowsOf(server,
                     "SELECT DocumentNumber, ItemID, Quantity FROM INVENTORY..tbInvWithdrawRequest ORDER BY "
                     "ItemID"),
            QStringLiteral("1|1001|9;1|1002|3"));
        QCOMPARE(program.ends(), 0);
    }

    // So that VIEW / PRINT act on it: after a save the list selects the saved document, after a deletion the row
    // that took the deleted one's place.
    void theListSelectsTheDocumentJustHandled()
    {
        FixtureServer server;
        hospital(server);
        // Two stored documents, 5 and 6, so the list holds them and the new request.
        for (const char* document : {"5", "6"})
            server.exec(std::string("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, "
                                    "UnitCost, LocationID, TargetLocationID, TransDate, UserID, Remarks) VALUES ('")
                + document + "', '1001', 1, 1, '20', '30', '01/0" + document + "/2026 09:00:00 AM', '1001', 'OLD')");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QPushButton>("cmdNew").click();
        enterRequest(program, {"1001"}, "WARD STOCK");
        program.find<QPushButton>("cmdSave").click();
        const QString saved = program.find<QLineEdit>("txtDocNum").text();
        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        // The header plus three documents makes four rows, and the current row is the one just
        // saved.
        QCOMPARE(list.Rows(), 4);
        QCOMPARE(list.TextMatrix(list.Row(), 1), saved);

        list.setRow(listRowOf(list, "6"));
        program.prompter().queueAnswer(ui::Answer::Yes);
        // The deletion is confirmed with Yes. Document 6 is kept with Status D but leaves the
        // list, and the current row again holds the saved document.
        program.find<QPushButton>("cmdDeleteReq").click();
        QCOMPARE(rowsOf(server, "SELECT Status FROM INVENTORY..tbInvWithdrawRequest WHERE DocumentNumber = '6'"),
            QStringLiteral("D"));
        QCOMPARE(list.Rows(), 3);
        QCOMPARE(list.TextMatrix(list.Row(), 1), saved);
        QCOMPARE(program.ends(), 0);
    }

    void theChecksOfSavingStopBeforeAnythingIsStored_data()
    {
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("message");
        // Each row names what is wrong on the screen and the one box the save must show.
        QTest::newRow("no requesting unit") << "unit"
                                            << "Source location required.";
        QTest::newRow("no number") << "number"
                                   << "Document number required.";
        QTest::newRow("no purpose") << "purpose"
                                    << "Purpose/Justification required.";
        QTest::newRow("a typed number already stored") << "taken"
                                                       << "Document Number already exists.";
    }

    void theChecksOfSavingStopBeforeAnythingIsStored()
    {
        QFETCH(QString, wrong);
        QFETCH(QString, message);
        FixtureServer server;
        hospital(server);
        // Document 77 is stored first, giving the taken row a number to collide with and the final
        // checks a known table content.
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('77', '1001')");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QPushButton>("cmdNew").click();
        // Blank spaces count as no purpose; likewise a single space counts as no number below.
        enterRequest(program, {"1001"}, wrong == u"purpose" ? "  " : "WARD STOCK");
        auto& number = program.find<QLineEdit>("txtDocNum");
        if (wrong == u"unit")
            program.find<ui::DataCombo>("cboTargetLocation").setText({});
        if (wrong == u"number")
            number.setText(" ");
        if (wrong == u"taken") {
            // The number is read-only on a new document, so it is unlocked to type one already
            // stored.
            number.setReadOnly(false);
            number.setText("77");
        }
        program.find<QPushButton>("cmdSave").click();
        QCOMPARE(program.prompter().shownTexts(), QStringList{message});
        // The screen stays on the details tab, the table still holds only 77 and the RO counter is
        // still 0. Each check stops the save before a number is drawn or a row written.
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
        QCOMPARE(rowsOf(server, "SELECT DocumentNumber FROM INVENTORY..tbInvWithdrawRequest"), QStringLiteral("77"));
        QCOMPARE(rowsOf(server, "SELECT RONumber FROM INVENTORY..tbInvCANumber"), QStringLiteral("0"));
    }

    void aFailedSaveKeepsTheStoredDocumentAndEndsWithTheErrorBox()
    {
        FixtureServer server;
        hospital(server);
        // At site Q7XB a save also draws a request-order number, which the dropped table below
        // makes fail.
        server.site("Q7XB");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QPushButton>("cmdNew").click();
        enterRequest(program, {"1001", "1002"}, "WARD STOCK");
        program.find<QPushButton>("cmdSave").click();
        // Snapshot of every request row after a good save, compared with the table after the
        // failed one.
        const QString stored = rowsOf(server, "SELECT * FROM INVENTORY..tbInvWithdrawRequest");
        QCOMPARE(program.ends(), 0);

        program.find<ui::FlexGrid>("grdRequestList").setRow(1);
        program.find<QPushButton>("cmdEdit").click();
        program.find<ui::FlexGrid>("grdDetails").setTextMatrix(1, 3, "9");
        // A request-order number is drawn, and checked free in the request-order table, before anything is written.
        server.dropTable("INVENTORY", "tbInvRequestOrder");
        program.find<QPushButton>("cmdSave").click();
        QCOMPARE(program.ends(), 1);
        const QString box = program.prompter().shownTexts().constLast();
        QVERIFY2(box.contains("in prjInventoryRequest.frmMain.saveData at line 3\n"), qPrintable(box));
        QVERIFY2(box.contains("in prjInventoryRequest.frmMain.cmdSave_Click"), qPrintable(box));
        QCOMPARE(rowsOf(server, "SELECT * FROM INVENTORY..tbInvWithdrawRequest"), stored);
    }

    void aConsolidationOpenedFromItsListIsSavedBackIntoItsTable()
    {
        FixtureServer server;
        hospital(server);
        // At site TZRA the consolidation list is available.
        server.site("TZRA");
        // The consolidation list shows consolidated documents that the request table holds too.
        for (const char* table : {"tbInvWithdrawRequest", "tbInvWithdrawRequestConsolidation"})
            server.exec("INSERT INTO INVENTORY.." + std::string(table)
                + " (DocumentNumber, ItemID, Quantity, UnitCost, LocationID, TargetLocationID, TransDate, UserID, "
                  "Remarks) VALUES ('12', '1001', 2, 1, '20', '30', GETDATE(), '1001', 'MONTHLY')");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // optOptions(4) shows the consolidation list, where document 12 is listed as RIS-12.
        program.find<QRadioButton>("optOptions(4)").click();
        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        list.setRow(listRowOf(list, "RIS-12"));
        program.find<QPushButton>("cmdEdit").click();
        program.find<ui::FlexGrid>("grdDetails").setTextMatrix(1, 3, "5");
        program.find<QPushButton>("cmdSave").click();
        // The new quantity 5 reaches only the consolidation table; the request table keeps its 2.
        QCOMPARE(rowsOf(server,
                     "SELECT DocumentNumber, ItemID, Quantity, Remarks FROM "
                     "INVENTORY..tbInvWithdrawRequestConsolidation"),
            QStringLiteral("12|1001|5|MONTHLY"));
        QCOMPARE(rowsOf(server, "SELECT DocumentNumber, ItemID, Quantity FROM INVENTORY..tbInvWithdrawRequest"),
            QStringLiteral("12|1001|2"));
        QCOMPARE(program.ends(), 0);
    }

    void newAsksForTheKindOfDocument()
    {
        FixtureServer server;
        hospital(server);
        server.switchOn(91);
        server.assign("1001", "20"); // a return is listed under the location it goes to
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.runner().queue([](QDialog&) {}); // closed without a choice
        program.find<QPushButton>("cmdNew").click();
        // With no choice made, New stays on the list tab.
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);

        // cmdInvRequest(1) picks the return, which relabels the screen's labels.
        program.runner().queue(
            [](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("cmdInvRequest(1)"))->click(); });
        program.find<QPushButton>("cmdNew").click();
        // The login, then the type dialog once for each New click.
        QCOMPARE(program.runner().shownDialogs(), (QStringList{"frmLogin", "frmRequestType", "frmRequestType"}));
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
        QCOMPARE(program.find<QLabel>("lblInvRequest").text(), QStringLiteral("Inventory Return"));
        QCOMPARE(program.find<QLabel>("lblRequestingUnit").text(), QStringLiteral("Returning Unit"));
        QCOMPARE(program.find<QLabel>("lblSourceLocation").text(), QStringLiteral("Target Location"));

        // A return moves stock from the unit back to the warehouse: the stored locations are swapped.
        enterRequest(program, {"1001"}, "EXCESS STOCK");
        program.find<QPushButton>("cmdSave").click();
        // Entered as 20 and 30, stored as 30 and 20 with isRequest False. On reopening the screen
        // shows 20 and 30 again, so loading undoes the swap.
        QCOMPARE(rowsOf(server, "SELECT LocationID, TargetLocationID, isRequest FROM INVENTORY..tbInvWithdrawRequest"),
            QStringLiteral("30|20|False"));
        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        list.setRow(listRowOf(list, "1"));
        program.find<QPushButton>("cmdEdit").click();
        QCOMPARE(program.find<QLabel>("lblInvRequest").text(), QStringLiteral("Inventory Return"));
        QCOMPARE(program.find<ui::DataCombo>("cboLocation").BoundText(), QStringLiteral("20"));
        QCOMPARE(program.find<ui::DataCombo>("cboTargetLocation").BoundText(), QStringLiteral("30"));
    }

    void atTZRANewAsksForTheTransactionType()
    {
        FixtureServer server;
        hospital(server);
        server.site("TZRA");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Starts true so that a false result proves the handler ran and found cmdInvRequest(1)
        // disabled.
        bool consolidationOffered = true;
        program.runner().queue([&](QDialog& dialog) {
            consolidationOffered = dialog.findChild<QPushButton*>(QStringLiteral("cmdInvRequest(1)"))->isEnabled();
            // cmdInvRequest(2) is the transaction type; choosing it sets IsTOA in the program
            // state.
            dialog.findChild<QPushButton*>(QStringLiteral("cmdInvRequest(2)"))->click();
        });
        program.find<QPushButton>("cmdNew").click();
        QVERIFY(!consolidationOffered);
        QVERIFY(app::state().IsTOA);
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
    }

    void cancelLeavesOnlyWhenTheUserSaysYes()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QPushButton>("cmdNew").click();
        // cmdCancel and cmdList ask the same question. No keeps the details tab; Yes returns to
        // the list.
        program.prompter().queueAnswer(ui::Answer::No);
        program.find<QPushButton>("cmdCancel").click();
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
        program.prompter().queueAnswer(ui::Answer::Yes);
        program.find<QPushButton>("cmdList").click();
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);
        QCOMPARE(program.prompter().shownTexts(),
            (QStringList{"Do you want to leave without saving?", "Do you want to leave without saving?"}));
    }
};

QTEST_MAIN(SavingTest)
#include "SavingTest.moc"
