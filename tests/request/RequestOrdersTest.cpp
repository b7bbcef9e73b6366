/*
 * Exercises request orders on the main screen as a person uses them. For each kind, a request with
 * one request-order line is entered, saved, reopened from the list and deleted. The RJEP and
 * order-form kinds answer the dialog their save opens. Further tests check that saving again or
 * verifying leaves the stored order untouched, and that a save refuses to overwrite an order
 * changed while it was opening. Another checks that order lines can be clicked into the entry
 * fields and removed. The fixture comes from hospital() and the screen is filled by
 * enterRequestWithOrder() before each save.
 */
#include "dialogs/frmOFSupplier.h"
#include "dialogs/frmRemarks.h"

#include "EntryFixture.h"
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "request/DetailLines.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards at Q7XB with one saved request order of each kind that has a dialog: RJEP (2) and order form (3).
void hospital(FixtureServer& server)
{
    // The shared wards come first, then the site those tests need.
    requesttest::wards(server);
    server.site("Q7XB");
    // Seeds the document counters so the next numbers drawn are RO 4+1 = 5, CO 0+1 = 1, RJEP 1+1 =
    // 2 and OF 1+1 = 2, which are the numbers the _data rows expect.
    server.exec("INSERT INTO INVENTORY..tbInvCANumber (RONumber, CONumber, RJEPNumber, OFNumber) VALUES (4, 0, 1, 1)");
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc) VALUES "
                "('AMOX500', 'AMOXICILLIN', '500MG'), ('PARA500', 'PARACETAMOL', '500MG')");
    server.exec("INSERT INTO INVENTORY..tbInvSupplier (SupplierID, SupplierName, Status) VALUES "
                "('0012', 'MERCURY DRUG', 'A'), ('0013', 'MERCK', NULL)");
    // These two saved rows only serve the dialog tests; the kinds' own saves draw new numbers past
    // them.
    for (const char* number : {"RJEP-2026-1", "OF-2026-1"})
        server.exec(std::string("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, "
                                "TargetLocationID, ItemID, Qty, UnitCost, TotalCost, UserID, TransDate, ReqType, "
                                "SupplierID) VALUES ('")
            + number + "', '20', '30', 'AMOX500', 5, 2, 10, '1001', '01/08/2026 08:00:00 AM', 2, '0013')");
}

// A new request at Q7XB with one line and one request-order line of the kind, as item entry leaves them.
void enterRequestWithOrder(RunningProgram& program, int kind)
{
    // cmdNew opens the details tab. The locations are set through their bound text, 20 as the
    // source and 30 as the target.
    program.find<QPushButton>("cmdNew").click();
    program.find<ui::DataCombo>("cboLocation").setBoundText("20");
    program.find<ui::DataCombo>("cboTargetLocation").setBoundText("30");
    auto& grid = program.find<ui::FlexGrid>("grdDetails");
    // Three rows: the header, the one request line and the empty last row that item entry leaves
    // behind.
    grid.setRows(3);
    // The ten cells of a grdDetails line: code, name, an empty cell, quantity 2, unit cost 1.5000,
    // total 3.0000 = 2 × 1.5000, then three flags and a last empty cell.
    const QString line[] = {"AMOX500", "AMOXICILLIN 500MG", "", "2", "1.5000", "3.0000", "Y", "N", "0", ""};
    for (int col = 0; col < 10; ++col)
        grid.setTextMatrix(1, col, line[col]);
    auto& orders = program.find<ui::FlexGrid>("fgRO");
    // The order line is PARA500 with quantity 10, unit cost 2 and total 20. This is the line a
    // save stores as the request order, while AMOX500 stays the request's own line.
    const QString order[] = {"PARA500", "PARACETAMOL 500MG", "", "10", "2", "20"};
    for (int col = 0; col < 6; ++col)
        orders.setTextMatrix(1, col, order[col]);
    // The kind selects optReqType(kind), which decides the document prefix and which dialog, if
    // any, the save opens.
    program.find<QRadioButton>(QStringLiteral("optReqType(%1)").arg(kind)).setChecked(true);
    program.find<QLineEdit>("txtRemarks").setText("NO STOCK AT THE WAREHOUSE");
}

// Reads through app::InvConnection, the program's own connection, the column of the one
// request-order row with this document number.
std::string stored(const std::string& column, const std::string& number)
{
    db::Recordset row = app::InvConnection().open(
        "SELECT " + column + " FROM INVENTORY..tbInvRequestOrder WHERE DocumentNumber = '" + number + "'");
    return row.field(column).toText();
}

} // namespace

/** The dialogs a request order's save opens: the RJEP justification and the order form's supplier. */
class RequestOrdersTest : public QObject {
    Q_OBJECT

private slots:
    // number is the whole document number the save should draw, carrying the current year. dialog
    // is the object name expected after the login, empty for the kinds that open none.
    void everyKindIsNumberedStoredReopenedAndRemoved_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number"); // after the year
        QTest::addColumn<QString>("dialog");
        const QString year = QString::number(QDate::currentDate().year());
        QTest::newRow("RO") << 0 << "RO-" + year + "-5"
                            << "";
        QTest::newRow("consignment order") << 1 << "CO-" + year + "-1"
                                           << "";
        QTest::newRow("RJEP: the justification is asked") << 2 << "RJEP-" + year + "-2"
                                                          << "frmRemarks";
        QTest::newRow("order form: the supplier is asked") << 3 << "OF-" + year + "-2"
                                                           << "frmOFSupplier";
    }

    void everyKindIsNumberedStoredReopenedAndRemoved()
    {
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, dialog);
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequestWithOrder(program, kind);
        // One handler serves every kind. It fills the one field of frmRemarks or frmOFSupplier and
        // confirms with OK; any other dialog is left without a click.
        program.runner().queue([&](QDialog& asked) {
            if (asked.objectName() == u"frmRemarks")
                asked.findChild<QLineEdit*>("txtRemarks1")->setText("OUTBREAK");
            else if (asked.objectName() == u"frmOFSupplier")
                asked.findChild<QLineEdit*>("txtSupplierID")->setText("0012");
            else
                return;
            asked.findChild<QPushButton*>("cmdOK")->click();
        });
        program.find<QPushButton>("cmdSave").click();
        // shownDialogs lists the modal dialogs in the order they opened. Dropping the login leaves
        // just the one the save opened, or nothing for RO and CO.
        const QStringList shown = program.runner().shownDialogs().mid(1); // after the login
        QCOMPARE(shown, dialog.isEmpty() ? QStringList{} : QStringList{dialog});
        const std::string ro = number.toStdString();
        // The stored row carries the order line, not the request line, plus the request's remarks.
        // Only the field belonging to the kind's own dialog is filled.
        QCOMPARE(stored("ItemID", ro), std::string("PARA500"));
        QCOMPARE(stored("ReqType", ro), std::to_string(kind));
        QCOMPARE(stored("Remarks", ro), std::string("NO STOCK AT THE WAREHOUSE"));
        QCOMPARE(stored("RJEPRemarks1", ro), std::string(kind == 2 ? "OUTBREAK" : ""));
        QCOMPARE(stored("SupplierID", ro), std::string(kind == 3 ? "0012" : ""));

        // The new order is the list's last row. Reopening it must bring back its number, its kind
        // and its order line.
        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        QCOMPARE(list.TextMatrix(list.Rows() - 1, 1), number);
        list.setRow(list.Rows() - 1);
        program.find<QPushButton>("cmdEdit").click();
        QCOMPARE(program.find<QLineEdit>("txtRODocNum").text(), number);
        QVERIFY(program.find<QRadioButton>(QStringLiteral("optReqType(%1)").arg(kind)).isChecked());
        QCOMPARE(program.find<ui::FlexGrid>("fgRO").TextMatrix(1, 0), QStringLiteral("PARA500"));
        // Back to the list, so the deletion below acts on the list selection.
        program.find<QPushButton>("cmdList").click();

        // optRequestOrder(1) shows the request orders before deleting. The deletion asks Yes/No
        // and then for a reason, queued in that order. The row is kept with Status D and the
        // reason.
        program.find<QRadioButton>("optRequestOrder(1)").setChecked(true);
        list.setRow(list.Rows() - 1);
        program.prompter().queueAnswer(ui::Answer::Yes);
        program.prompter().queueInput("NOT NEEDED");
        program.find<QPushButton>("cmdDeleteReq").click();
        QCOMPARE(stored("Status", ro), std::string("D"));
        QCOMPARE(stored("Reason", ro), std::string("NOT NEEDED"));
        // No error box ended the program at any step.
        QCOMPARE(program.ends(), 0);
    }

    // A save at Q7XB takes the request order off the screen; the request, saved again from its tab or verified,
    // leaves the stored request order as it was.
    void aRequestSavedAgainKeepsTheRequestOrderItsSaveStored_data()
    {
        QTest::addColumn<QString>("again"); // the button of the second save
        QTest::newRow("saved again") << "cmdSave";
        QTest::newRow("verified") << "cmdVerify";
    }

    void aRequestSavedAgainKeepsTheRequestOrderItsSaveStored()
    {
        QFETCH(QString, again);
        FixtureServer server;
        hospital(server);
        // Turns on isVerifyInventoryRequest for user 1001, which the verified row relies on.
        server.exec("INSERT INTO INVENTORY..tbInvUserSettings (UserID, isVerifyInventoryRequest) VALUES ('1001', 1)");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequestWithOrder(program, 0);
        program.find<QPushButton>("cmdSave").click();
        // The RO counter seeded at 4 makes this save draw RO-<year>-5.
        const std::string ro = "RO-" + std::to_string(QDate::currentDate().year()) + "-5";
        const std::string order = "SELECT ItemID, Qty, UnitCost, TotalCost, Status FROM INVENTORY..tbInvRequestOrder "
                                  "WHERE DocumentNumber = '"
            + ro + "'";
        // Five columns are selected; the last, empty field is Status.
        QCOMPARE(QString::fromStdString(server.rowsOf(order)), QStringLiteral("PARA500|10|2|20|"));
        // Index 1 is the details tab. The second save must bring the screen back to the list at
        // index 0, yet the order row must read exactly as before.
        program.find<QTabWidget>("SSTab").setCurrentIndex(1);
        program.find<QPushButton>(again).click();
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);
        QCOMPARE(QString::fromStdString(server.rowsOf(order)), QStringLiteral("PARA500|10|2|20|"));
        QCOMPARE(program.ends(), 0);
    }

    // Another user's change to a request order while it opens, after its rows were read for the save's check and
    // before its lines reach the screen: the save refuses instead of writing the lines shown over the change.
    void aRequestOrderChangedWhileItOpensIsNotOverwritten()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequestWithOrder(program, 0);
        program.find<QPushButton>("cmdSave").click();
        const std::string ro = "RO-" + std::to_string(QDate::currentDate().year()) + "-5";
        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        QCOMPARE(list.TextMatrix(list.Rows() - 1, 1), QString::fromStdString(ro));
        list.setRow(list.Rows() - 1);
        bool changed = false;
        // The hook sees each statement the program's connection runs. On the first SELECT that
        // starts this way, the server changes the order's Qty to 7 and TotalCost to 14. changed
        // keeps it to a single update and proves later that it fired.
        app::InvConnection().setTraceHook([&](const std::string& sql) {
            if (changed || !sql.starts_with("SELECT TOP 1 A.Remarks, A.TransDate"))
                return;
            server.exec(
                "UPDATE INVENTORY..tbInvRequestOrder SET Qty = 7, TotalCost = 14 WHERE DocumentNumber = '" + ro + "'");
            changed = true;
        });
        program.find<QPushButton>("cmdEdit").click();
        // Cleared before the save so the save's own statements do not trigger it.
        app::InvConnection().setTraceHook({});
        QVERIFY(changed);
        const std::string order
            = "SELECT ItemID, Qty, TotalCost FROM INVENTORY..tbInvRequestOrder WHERE DocumentNumber = '" + ro + "'";
        // The screen still shows 10 and 20, but the save must show the message and leave the
        // server's 7 and 14.
        program.find<QPushButton>("cmdSave").click();
        QCOMPARE(program.prompter().shownTexts().constLast(),
            QString::fromStdString("Request order " + ro
                + " was changed by another user since you opened it. Open it again to see the changes."));
        QCOMPARE(QString::fromStdString(server.rowsOf(order)), QStringLiteral("PARA500|7|14"));
        QCOMPARE(program.ends(), 0);
    }

    // Lines reach the request order as a person adds them: above the warehouse's stock, answered Yes. A click on a
    // line loads it into the entry fields; REMOVE takes it out, moves the rest up and leaves the request's own line
    // with its locations locked.
    void aLineClickedIsLoadedAndRemoved()
    {
        // Each item is seeded with the same helper arguments apart from its code and cost.
        requesttest::EntryServer server;
        server.site("Q7XB");
        server.item("1001", "GAUZE", 10, 2.5, 0, 50);
        for (const auto& [id, cost] : {std::pair{"2001", 2.0}, {"2002", 3.0}, {"2003", 5.0}})
            server.item(id, "ITEM " + std::string(id), 10, cost, 0, 50);
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        program.find<QPushButton>("cmdNew").click();
        const requesttest::EntryControls c(form);
        c.cboLocation->setBoundText("20");
        c.cboTargetLocation->setBoundText("30");
        // Key presses need an active window, so the form is activated and awaited before entering
        // lines.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // One line of 2 for 1001, then 12 each of 2001, 2002 and 2003.
        requesttest::addLine(form, "1001", "2");
        for (const char* code : {"2001", "2002", "2003"})
            requesttest::addLine(form, code, "12");
        auto& total = program.find<QLineEdit>("txtTotalRO");
        // The order total is 12 × 2 + 12 × 3 + 12 × 5 = 24 + 36 + 60 = 120, while only 1001 stays
        // among the request's own entered codes.
        QCOMPARE(total.text(), QStringLiteral("120"));
        QCOMPARE(form.detailLines().enteredCodes().size(), std::size_t{1});
        // Row count kept to check that REMOVE takes away exactly one row.
        const int rows = c.fgRO->Rows();

        // Aims at the centre of row 2's cell, shifted by the viewport's position because the click
        // is delivered to the viewport.
        const QPoint second = c.fgRO->cellRect(2, 1).center() - c.fgRO->viewport()->pos();
        QTest::mouseClick(c.fgRO->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(c.txtProdCode->text(), QStringLiteral("2002"));
        QCOMPARE(c.txtWithdraw->text(), QStringLiteral("12"));
        // While a loaded order line is being edited, cmdOK reads UPDATE.
        QCOMPARE(c.cmdOK->text(), QStringLiteral("UPDATE"));
        QTest::keyClick(c.fgRO, Qt::Key_Down); // a cell entered by keyboard is loaded too
        QCOMPARE(c.txtProdCode->text(), QStringLiteral("2003"));
        QTest::keyClick(c.fgRO, Qt::Key_Up);
        QCOMPARE(c.txtProdCode->text(), QStringLiteral("2002"));

        // Removing row 2 (2002, 12 × 3 = 36) moves 2003 up to row 2 with its 60. It leaves one row
        // fewer, the current row on the new empty last row at rows − 2, and a total of 120 − 36 =
        // 84.
        program.find<QPushButton>("cmdRemoveRO").click();
        QCOMPARE(c.fgRO->TextMatrix(1, 0), QStringLiteral("2001"));
        QCOMPARE(c.fgRO->TextMatrix(2, 0), QStringLiteral("2003"));
        QCOMPARE(c.fgRO->TextMatrix(2, 5), QStringLiteral("60"));
        QVERIFY(c.fgRO->TextMatrix(3, 0).isEmpty());
        QCOMPARE(c.fgRO->Rows(), rows - 1);
        QCOMPARE(c.fgRO->Row(), rows - 2);
        QCOMPARE(total.text(), QStringLiteral("84"));
        QCOMPARE(c.fgRO->TopRow(), 1); // the lines left stay in view
        QVERIFY(c.txtProdCode->text().isEmpty());
        QCOMPARE(form.detailLines().enteredCodes().size(), std::size_t{1}); // the request's own line stays
        QVERIFY(!c.cboLocation->isEnabled()); // and keeps the locations it was checked against
        QVERIFY(!c.cboTargetLocation->isEnabled());

        // The second remove finds the current row empty, so neither the row count nor the total
        // changes.
        program.find<QPushButton>("cmdRemoveRO").click(); // on the empty last row: nothing
        QCOMPARE(c.fgRO->Rows(), rows - 1);
        QCOMPARE(total.text(), QStringLiteral("84"));

        program.find<QLineEdit>("txtRemarks").setText("NO STOCK AT THE WAREHOUSE");
        program.find<QPushButton>("cmdSave").click();
        // Reads every request-order row in item order. Only the two lines left on screen were
        // stored.
        db::Recordset lines
            = app::InvConnection().open("SELECT ItemID FROM INVENTORY..tbInvRequestOrder ORDER BY ItemID");
        QStringList stored;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext())
            stored << QString::fromStdString(lines.field("ItemID").toText());
        QCOMPARE(stored, (QStringList{"2001", "2003"}));
        QCOMPARE(program.ends(), 0);
    }

    // Same check of the RJEP remarks dialog on this fixture: apostrophes are stored as backticks
    // and the untouched remark is kept.
    void theJustificationIsStoredWithBackticks()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Queued before EditRJEPRemarks so it runs when that call opens the dialog.
        program.runner().queue([](QDialog& remarks) {
            QCOMPARE(remarks.windowTitle(), QStringLiteral("Remarks"));
            auto* first = remarks.findChild<QLineEdit*>("txtRemarks1");
            QCOMPARE(first->text(), QStringLiteral("STORED BEFORE"));
            first->setText("THE WARD'S STOCK RAN OUT");
            remarks.findChild<QLineEdit*>("txtRemarks3")->setText("'NONE'");
            remarks.findChild<QPushButton*>("cmdOK")->click();
        });
        // The third remark is passed empty, so RJEPRemarks3 can only hold what was typed.
        dialogs::EditRJEPRemarks("RJEP-2026-1", {"STORED BEFORE", "PATIENTS AT RISK", ""});
        QCOMPARE(stored("RJEPRemarks1", "RJEP-2026-1"), std::string("THE WARD`S STOCK RAN OUT"));
        QCOMPARE(stored("RJEPRemarks2", "RJEP-2026-1"), std::string("PATIENTS AT RISK"));
        QCOMPARE(stored("RJEPRemarks3", "RJEP-2026-1"), std::string("`NONE`"));
        QVERIFY(stored("RJEPRemarks1", "OF-2026-1").empty());
    }

    // Row columns: code typed over 0013, OK clicked or Enter pressed, name shown afterwards, boxes
    // expected, SupplierID stored.
    void theSupplierIsCheckedAndStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressOK");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("supplier");
        QTest::newRow("a known code") << "0012" << true << "MERCURY DRUG" << QStringList{} << "0012";
        QTest::newRow("an unknown code: OK refused, the stored one kept")
            << "9999" << true << "" << QStringList{"Supplier not found!"} << "0013";
        QTest::newRow("cleared: no supplier") << "" << true << "" << QStringList{} << "";
        QTest::newRow("Enter checks, closing stores") << "0012" << false << "MERCURY DRUG" << QStringList{} << "0012";
    }

    // The code lookup opens for an unknown code and is closed here without a pick.
    void theSupplierIsCheckedAndStored()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressOK);
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(QString, supplier);
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // The dialog opens on the stored 0013 and MERCK before the row's code is typed.
        program.runner().queue([&](QDialog& dialog) {
            auto* code = dialog.findChild<QLineEdit*>("txtSupplierID");
            auto* shownName = dialog.findChild<QLineEdit*>("txtSupplierName");
            QCOMPARE(code->text(), QStringLiteral("0013"));
            QCOMPARE(shownName->text(), QStringLiteral("MERCK"));
            code->setText(typed);
            if (pressOK)
                dialog.findChild<QPushButton*>("cmdOK")->click();
            else
                QTest::keyClick(code, Qt::Key_Return);
            // The name has to be refreshed by the click or key before the handler returns.
            QCOMPARE(shownName->text(), name);
        });
        dialogs::EditOrderFormSupplier("OF-2026-1", "0013");
        // A box appears only for the unknown code 9999, whose row keeps 0013 stored.
        QCOMPARE(program.prompter().shownTexts(), messages);
        QCOMPARE(QString::fromStdString(stored("SupplierID", "OF-2026-1")), supplier);
    }
};

QTEST_MAIN(RequestOrdersTest)
#include "RequestOrdersTest.moc"
