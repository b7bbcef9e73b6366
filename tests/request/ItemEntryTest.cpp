/*
 * Drives item entry on the running program's main screen against an embedded entry server, where
 * each test seeds items, kits, plans or site settings and opens a request before typing into the
 * entry controls and clicking. The prompter records every box it shows, with its text, icon and
 * title, and answers from a queue. The runner queues one handler for each dialog in turn, so a
 * modal look-up, kit view or plan picker is worked as it opens. Any answer or handler must be
 * queued before the click that shows its box or dialog. Results are read back from the recorded
 * boxes, the detail grid, the request order grid, the counters and focusName.
 */
#include "request/ItemEntry.h"

#include "EntryFixture.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/tsql/Functions.h"
#include "request/DetailLines.h"
#include "ui/FlexGrid.h"
#include "ui/Screenshot.h"
#include "ui/ScriptedPrompter.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using requesttest::addLine;
using requesttest::EntryServer;
using requesttest::lookUp;
using requesttest::openRequest;
using requesttest::RunningProgram;

namespace {

// The item that most tests seed and look up; the pending-request row and the "entered" and "onRO"
// setups below rely on it being "1001", which they also spell out literally.
const QString kItem = QStringLiteral("1001");

// The control that has the focus in the main window (a dialog shown in between may leave it inactive); the part of
// a control that takes the focus for it (a combo's text box) is named by the control.
QString focusName(const QWidget& form)
{
    // focusWidget gives the form's last focused child even while a box or dialog holds the active
    // focus, so the name can be read again once the box has closed.
    const QWidget* focus = form.focusWidget();
    // Climbs past unnamed children and Qt's own inner children named "qt_…", e.g. a combo's inner
    // text box, so the owning control's name is reported.
    while (focus && (focus->objectName().isEmpty() || focus->objectName().startsWith(u"qt_")))
        focus = focus->parentWidget();
    // Empty when nothing in the form has the focus or no ancestor has a name of its own.
    return focus ? focus->objectName() : QString();
}

} // namespace

/** Item entry on the main screen, started as the program starts: the look-up, the checks of OK in their order for
 *  every site, writing and changing lines, kits and the procurement-plan picker. */
class ItemEntryTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is named by the number of the check it reaches, in the order OK runs them, and
    // gives the boxes, the focus and what OK wrote; several rows pair two checks to prove which
    // one runs first.
    void okRefusesOrWritesByTheChecksInOrder_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("setup"); // "zero": AllowWDZeroOnHand; "pharma5"; "pending"; "entered":
                                                // the item is a line already; "onRO"; "ppmp=TEXT"; "no": answer No
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("blocked");
        QTest::addColumn<double>("plan");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unitCost"); // "" keeps the offered cost
        // The texts of the boxes shown from the look-up on, in the order shown; the setup's own
        // boxes are left out.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("focus"); // "" when the focus is not moved
        QTest::addColumn<QString>("written"); // "line", "order" or ""

        // The empty list, for rows where no box may appear.
        const QStringList none;
        // The above-stock question; with the default answer the line is written, and with "no" the
        // focus goes back to the quantity.
        const QString above = "Quantity is greater than current stock.  Do you want to continue?";
        // The duplicate refusal comes before the quantity check, so the quantity "ABC" never gets
        // its own box, and the user is sent back to the code.
        QTest::newRow("1 already entered")
            << "DEMO" << QStringList{"entered"} << 10.0 << 0.0 << -1.0 << "ABC"
            << "" << QStringList{"Item is already entered.  Please select another item."} << "txtProdCode"
            << "";
        // The same pending request is refused at Q7XB with the focus left where it was, while at
        // DEMO (next row) it shows no box and the line is written.
        QTest::newRow("2 pending request, Q7XB")
            << "Q7XB" << QStringList{"pending"} << 10.0 << 0.0 << 50.0 << "1"
            << "" << QStringList{"There is already a pending request for this item!"} << ""
            << "";
        QTest::newRow("2 pending request elsewhere is no check")
            << "DEMO" << QStringList{"pending"} << 10.0 << 0.0 << -1.0 << "1"
            << "" << none << "txtProdCode"
            << "line";
        QTest::newRow("4 quantity not numeric") << "DEMO" << none << 10.0 << 0.0 << -1.0 << "ABC"
                                                << "" << QStringList{"Invalid quantity..."} << "txtWithdraw"
                                                << "";
        // With pharmacy switch 5 on, 11 against 10 on hand is refused before the zero and
        // unit-cost checks, so the cost "X" is never questioned.
        QTest::newRow("5 pharmacy stock limit before the zero check")
            << "DEMO" << QStringList{"pharma5"} << 10.0 << 0.0 << -1.0 << "11"
            << "X" << QStringList{"Quantity must be less than or equal to Current Stock..."} << "txtWithdraw"
            << "";
        // A zero quantity is refused before the bad cost "X" is reached.
        QTest::newRow("6 zero quantity before the unit cost")
            << "DEMO" << none << 10.0 << 0.0 << -1.0 << "0"
            << "X" << QStringList{"Please enter a value for Quantity."} << "txtWithdraw"
            << "";
        // These two rows share the "Invalid unit cost..." box: a cost that is not a number and one
        // below zero both send the focus to the cost.
        QTest::newRow("7 unit cost not numeric") << "DEMO" << none << 10.0 << 0.0 << -1.0 << "1"
                                                 << "X" << QStringList{"Invalid unit cost..."} << "txtUnitCost"
                                                 << "";
        QTest::newRow("8 unit cost below zero") << "DEMO" << none << 10.0 << 0.0 << -1.0 << "1"
                                                << "-1" << QStringList{"Invalid unit cost..."} << "txtUnitCost"
                                                << "";
        // Keeps the offered cost, so only the sign of the quantity is at fault.
        QTest::newRow("9 negative quantity")
            << "DEMO" << none << 10.0 << 0.0 << -1.0 << "-5"
            << "" << QStringList{"Quantity must not be lesser than zero."} << "txtWithdraw"
            << "";
        // With zero on hand and AllowWDZeroOnHand set, three boxes appear in this order and the
        // user is sent back to the code.
        QTest::newRow("10 no stock, refused at look-up and at OK")
            << "DEMO" << QStringList{"zero"} << 0.0 << 0.0 << -1.0 << "1"
            << "1"
            << QStringList{"Quantity requested is greater than item on hand.", "Zero Item Onhand", "Enter another item"}
            << "txtProdCode"
            << "";
        // MOVKAT gives its own first text but the same two boxes after it.
        QTest::newRow("10 no stock at MOVKAT")
            << "MOVKAT" << QStringList{"zero"} << 0.0 << 0.0 << -1.0 << "1"
            << "1" << QStringList{"The item requested has no Stocks left.", "Zero Item Onhand", "Enter another item"}
            << "txtProdCode"
            << "";
        // KARVEN shows its own warning and then the shared question; the default answer writes the
        // line.
        QTest::newRow("11 KARVEN warns, then the line is written")
            << "KARVEN" << none << 10.0 << 0.0 << -1.0 << "12"
            << "" << QStringList{"The requested quantity is greater than the current stock", above} << "txtProdCode"
            << "line";
        // A plan of 0 at Q7XB refuses even a quantity of 1.
        QTest::newRow("12 PPMP 0 refuses, Q7XB")
            << "Q7XB" << none << 10.0 << 0.0 << 0.0 << "1"
            << "" << QStringList{"Your PPMP allocation is not enough for your request!"} << "txtWithdraw"
            << "";
        // Typing CONS into the PPMP box lets 5 through on the same plan of 0.
        QTest::newRow("12 PPMP CONS skips the allocation")
            << "Q7XB" << QStringList{"ppmp=CONS"} << 10.0 << 0.0 << 0.0 << "5"
            << "" << none << "txtProdCode"
            << "line";
        // At Q7XB 12 against 10 on hand, with a plan of 50, goes to the request order grid on the
        // default answer and not to the detail lines.
        QTest::newRow("13 above stock at Q7XB goes to the request order")
            << "Q7XB" << none << 10.0 << 0.0 << 50.0 << "12"
            << "" << QStringList{"Quantity is greater than current stock.  Do you want to add item to Request Order?"}
            << "txtProdCode"
            << "order";
        // HUW refuses the same excess outright, with no question.
        QTest::newRow("13 above stock at HUW")
            << "HUW" << none << 10.0 << 0.0 << -1.0 << "12"
            << "" << QStringList{"Quantity is greater than current stock!"} << "txtWithdraw"
            << "";
        // With zero stock allowed and 10 on hand, the excess gets a plain refusal instead of the
        // question.
        QTest::newRow("13 above stock without zero stock allowed")
            << "DEMO" << QStringList{"zero"} << 10.0 << 0.0 << -1.0 << "12"
            << "" << QStringList{"Quantity is greater than current stock."} << "txtWithdraw"
            << "";
        QTest::newRow("13 above stock, No") << "DEMO" << QStringList{"no"} << 10.0 << 0.0 << -1.0 << "12"
                                            << "" << QStringList{above} << "txtWithdraw"
                                            << "";
        QTest::newRow("13 above stock, Yes") << "DEMO" << none << 10.0 << 0.0 << -1.0 << "12"
                                             << "" << QStringList{above} << "txtProdCode"
                                             << "line";
        // The item was put in the request order grid beforehand, so OK refuses it again.
        QTest::newRow("14 already on the request order, Q7XB")
            << "Q7XB" << QStringList{"onRO"} << 10.0 << 0.0 << 50.0 << "5"
            << "" << QStringList{"Item already on Request Order List!"} << ""
            << "";
        // 8 is refused although 10 − 2 = 8, and 7 is written (next row), so the boundary value 8
        // falls on the refused side.
        QTest::newRow("15 VOQ 10 on hand, 2 blocked: 8 refused")
            << "VOQ" << none << 10.0 << 2.0 << -1.0 << "8"
            << "" << QStringList{"Quantity includes Blocked Stocks! Change Quantity."} << "txtWithdraw"
            << "";
        QTest::newRow("15 VOQ 10 on hand, 2 blocked: 7 written") << "VOQ" << none << 10.0 << 2.0 << -1.0 << "7"
                                                                 << "" << none << "txtProdCode"
                                                                 << "line";
    }

    // Seeds the server for the row, applies its setup, then looks up the item, types the figures,
    // clicks OK and compares only what followed.
    void okRefusesOrWritesByTheChecksInOrder()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, setup);
        QFETCH(double, onHand);
        QFETCH(double, blocked);
        QFETCH(double, plan);
        QFETCH(QString, quantity);
        QFETCH(QString, unitCost);
        QFETCH(QStringList, shown);
        QFETCH(QString, focus);
        QFETCH(QString, written);

        EntryServer server;
        server.site(site.toStdString());
        server.item(kItem.toStdString(), "PARACETAMOL", onHand, 2.5, blocked, plan);
        if (setup.contains("zero"))
            server.exec("UPDATE INVENTORY..tbHospitalInfo SET AllowWDZeroOnHand = 1");
        if (setup.contains("pharma5"))
            server.exec("INSERT INTO INVENTORY..tbPharmaSwitch (IDKey, KeyValue) VALUES ('5', '1')");
        // The pending request names item '1001' literally and the same locations '20' and '30'
        // that the entries use.
        if (setup.contains("pending"))
            server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, LocationID, "
                        "TargetLocationID, TransDate) VALUES ('77', '1001', 3, '20', '30', '01/02/2024')");
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        const requesttest::EntryControls c(form);
        // The duplicate line is added before shownBefore is taken, so any boxes it raises are not
        // compared.
        if (setup.contains("entered"))
            addLine(form, kItem, "1");
        if (setup.contains("onRO"))
            c.fgRO->setTextMatrix(1, 0, kItem);
        // Queued before the look-up, so this No is taken by the first question asked from then on.
        if (setup.contains("no"))
            program.prompter().queueAnswer(ui::Answer::No);
        // The count of boxes from the login and the setup, skipped when comparing.
        const auto shownBefore = program.prompter().shown().size();

        lookUp(form, kItem);
        // The text after "=" goes into txtPPMP once the item is loaded.
        for (const QString& step : setup)
            if (step.startsWith("ppmp="))
                c.txtPPMP->setText(step.section('=', 1));
        c.txtWithdraw->setText(quantity);
        // An empty unitCost keeps the cost the look-up offered (2.5 here).
        if (!unitCost.isEmpty())
            c.txtUnitCost->setText(unitCost);
        // Compared against when a row expects the focus not to move.
        const QString focusBefore = focusName(form);
        c.cmdOK->click();

        QStringList texts = program.prompter().shownTexts().mid(static_cast<int>(shownBefore));
        QCOMPARE(texts, shown);
        // QTRY because a refusal may move the focus only after the box has closed.
        QTRY_COMPARE(focusName(form), focus.isEmpty() ? focusBefore : focus);
        // The detail lines grow by exactly one only for "line", counted on top of the duplicate
        // line when "entered" is set.
        const std::size_t before = setup.contains("entered") ? 1 : 0;
        QCOMPARE(form.detailLines().enteredCodes().size(), before + (written == "line" ? 1 : 0));
        // kItem in row 1 of the request order grid counts as a written order only when the setup
        // did not put it there itself.
        QCOMPARE(c.fgRO->TextMatrix(1, 0) == kItem && !setup.contains("onRO"), written == "order");
        // A refusal that sends the user back to the code leaves no item to write; the others keep it to mend.
        if (written.isEmpty())
            QCOMPARE(c.cmdOK->isEnabled(), focus != u"txtProdCode");
        // No refusal may end the program.
        QCOMPARE(program.ends(), 0);
    }

    // At VOQ with zero on hand and zero stock allowed, quantity 1 raises three boxes, whose icons
    // and titles are checked in order.
    void theBoxesCarryTheirIconsAndTitles()
    {
        EntryServer server;
        server.site("VOQ");
        server.item(kItem.toStdString(), "PARACETAMOL", 0, 2.5);
        server.exec("UPDATE INVENTORY..tbHospitalInfo SET AllowWDZeroOnHand = 1");
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        lookUp(form, kItem);
        requesttest::EntryControls(form).txtWithdraw->setText("1");
        requesttest::EntryControls(form).txtUnitCost->setText("1");
        requesttest::EntryControls(form).cmdOK->click();
        const auto& shown = program.prompter().shown();
        QCOMPARE(shown.size(), std::size_t{3});
        QCOMPARE(shown[0].icon, ui::Icon::Critical);
        QCOMPARE(shown[0].title, QString("Inventory Request"));
        QCOMPARE(shown[1].icon, ui::Icon::Critical);
        QCOMPARE(shown[1].title, QString("HEY!"));
        QCOMPARE(shown[2].icon, ui::Icon::Information);
        QCOMPARE(shown[2].title, QString("OK"));
    }

    // 4 at 2.5 gives a total of 10.0000 as soon as the quantity is left; OK then writes row 1,
    // adds an empty row 2 and selects it, and the code is cleared for the next item.
    void aWrittenLineKeepsTheFiguresAndTheFocusReturnsToTheCode()
    {
        EntryServer server;
        server.item(kItem.toStdString(), "PARACETAMOL", 100, 2.5);
        server.item("P2002", "ASPIRIN", 100, 1.5);
        server.item("P2003", "ASPIRIN", 100, 1.75);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        const requesttest::EntryControls c(form);
        lookUp(form, kItem);
        QCOMPARE(c.txtProdName->text(), QString("PARACETAMOL TABLET"));
        QCOMPARE(c.txtUnitCost->text(), QString("2.5"));
        QCOMPARE(c.txtOnhand->text(), QString("100"));
        QTRY_COMPARE(focusName(form), QString("txtWithdraw"));
        c.txtWithdraw->setText("4");
        c.txtUnitCost->setFocus(Qt::TabFocusReason); // leaving the quantity validates it and shows the total
        QCOMPARE(c.txtTotalCost->text(), QString("10.0000"));
        c.cmdOK->click();
        QTRY_COMPARE(focusName(form), QString("txtProdCode"));
        QCOMPARE(c.cmdOK->text(), QString("ADD TO LIST"));
        QVERIFY(!c.cmdOK->isEnabled());
        QCOMPARE(c.txtProdCode->text(), QString());
        const ui::FlexGrid& grid = *c.grdDetails;
        QCOMPARE(grid.Rows(), 3);
        // Code, name, an empty column, quantity, unit cost, total, two flags and the 100 on hand.
        const QStringList line{"1001", "PARACETAMOL TABLET", "", "4", "2.5", "10.0000", "N", "N", "100"};
        for (int col = 0; col < line.size(); ++col)
            QCOMPARE(grid.TextMatrix(1, col), line[col]);
        QCOMPARE(grid.Row(), 2);

        // Codes that are not numbers are compared as text: two P codes are two items.
        c.txtProdCode->setText("P2002");
        // OK stays disabled after a written line until an item is loaded, so it is enabled by hand
        // and loadProductInfo is called directly instead of going through lookUp.
        c.cmdOK->setEnabled(true);
        form.itemEntry().loadProductInfo();
        c.txtWithdraw->setText("2");
        c.txtUnitCost->setText("1.5");
        c.cmdOK->click();
        c.txtProdCode->setText("P2003");
        form.itemEntry().loadProductInfo();
        c.txtWithdraw->setText("1");
        c.txtUnitCost->setText("1.75");
        c.cmdOK->click();
        QCOMPARE(program.prompter().shownTexts(), QStringList());
        QCOMPARE(grid.Rows(), 5);
        QCOMPARE(c.txtLineCounter->text(), QString(" 4/ 4"));
        QCOMPARE(c.txtTotalCounter->text(), QString("14.7500")); // 10 + 2 × 1.5 + 1.75
        // The source location is locked once the request has lines.
        QVERIFY(!c.cboLocation->isEnabled());
    }

    // Leaving the quantity rounds 2.6 to 3; leaving a cost of -1 sets it to 0.00 with a total of
    // 0.0000; a quantity "TEN" is refused and the focus is sent back to it.
    void theQuantityAndUnitCostAreValidatedOnLeaving()
    {
        EntryServer server;
        server.item(kItem.toStdString(), "PARACETAMOL", 100, 2.5);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        const requesttest::EntryControls c(form);
        lookUp(form, kItem);
        QTRY_COMPARE(focusName(form), QString("txtWithdraw"));
        c.txtWithdraw->setText("2.6");
        c.txtUnitCost->setFocus(Qt::TabFocusReason);
        QCOMPARE(c.txtWithdraw->text(), QString("3"));
        c.txtUnitCost->setText("-1");
        c.txtWithdraw->setFocus(Qt::TabFocusReason);
        QCOMPARE(c.txtUnitCost->text(), QString("0.00"));
        QCOMPARE(c.txtTotalCost->text(), QString("0.0000"));
        c.txtWithdraw->setText("TEN");
        c.txtUnitCost->setFocus(Qt::TabFocusReason);
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Invalid entry..."});
        QTRY_COMPARE(focusName(form), QString("txtWithdraw"));
    }

    // Selecting row 1 loads its line into the fields and turns OK into UPDATE; OK overwrites that
    // row alone, keeps four rows and moves the selection to the empty row 3.
    void updateOverwritesTheSelectedLine()
    {
        EntryServer server;
        server.item(kItem.toStdString(), "PARACETAMOL", 100, 2.5);
        server.item("1002", "ASPIRIN", 100, 1.5);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        const requesttest::EntryControls c(form);
        addLine(form, kItem, "1");
        addLine(form, "1002", "2");
        c.grdDetails->setRow(1);
        QCOMPARE(c.cmdOK->text(), QString("UPDATE"));
        QCOMPARE(c.txtProdCode->text(), kItem);
        QCOMPARE(c.txtWithdraw->text(), QString("1"));
        c.txtWithdraw->setText("7");
        c.cmdOK->click();
        QCOMPARE(program.prompter().shownTexts(), QStringList());
        QCOMPARE(c.grdDetails->Rows(), 4);
        QCOMPARE(c.grdDetails->TextMatrix(1, 3), QString("7"));
        QCOMPARE(c.grdDetails->TextMatrix(2, 0), QString("1002"));
        QCOMPARE(c.grdDetails->Row(), 3);
        QCOMPARE(c.cmdOK->text(), QString("ADD TO LIST"));
    }

    // The bar code is typed with spaces around it and still finds the item; mid(1) drops the login
    // dialog from the dialogs compared.
    void aBarCodeFindsItsItem()
    {
        EntryServer server;
        server.item(kItem.toStdString(), "PARACETAMOL", 100, 2.5, 0, -1, 0, "4800000000017");
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        lookUp(form, "  4800000000017 ");
        QCOMPARE(requesttest::EntryControls(form).txtProdCode->text(), kItem);
        QCOMPARE(requesttest::EntryControls(form).txtProdName->text(), QString("PARACETAMOL TABLET"));
        QCOMPARE(program.runner().shownDialogs().mid(1), QStringList()); // after the login
    }

    // On a screen smaller than the look-up is designed for, it stays whole inside it.
    void theLookUpOpensInsideTheScreen()
    {
        EntryServer server;
        // Two items share "GAUZE", so typing it offers the look-up instead of loading one item.
        server.item("1002", "GAUZE", 100);
        server.item("1003", "GAUZE PAD", 100);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        const QRect area = form.screen()->availableGeometry();
        QRect lookUp;
        // The handler records the look-up's frame, border included, while it is shown.
        program.runner().queue([&](QDialog& dialog) { lookUp = dialog.frameGeometry(); });
        requesttest::lookUp(form, "GAUZE");
        QCOMPARE(program.runner().shownDialogs().mid(1), QStringList{"frmItemLookup"});
        // On failure the message gives the look-up's position and size against the available area.
        QVERIFY2(area.contains(lookUp),
            qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                           .arg(lookUp.x())
                           .arg(lookUp.y())
                           .arg(lookUp.width())
                           .arg(lookUp.height())
                           .arg(area.width())
                           .arg(area.height())));
    }

    // NEW starts in the first field to fill, and Tab then follows the entry of a request.
    void tabFollowsTheEntryOfARequest()
    {
        EntryServer server;
        server.item(kItem.toStdString(), "PARACETAMOL", 100);
        RunningProgram program;
        // Started directly rather than through openRequest, because NEW has to be clicked here.
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        // Focus and Tab only behave as a user sees them in the active window.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const requesttest::EntryControls c(form);
        program.find<QPushButton>("cmdNew").click();
        QTRY_COMPARE(focusName(form), QString("cboTargetLocation"));
        c.cboTargetLocation->setBoundText("30");
        c.cboLocation->setBoundText("20");
        lookUp(form, kItem);
        // The look-up moved the focus, so the walk starts again from the first field.
        c.cboTargetLocation->setFocus();
        QStringList walked{focusName(form)};
        // The cap of 20 ends a walk that never reaches cmdSave.
        while (walked.size() < 20 && walked.last() != u"cmdSave") {
            // Sent to the application's focus widget, which may be a control's inner child rather
            // than the named control.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << focusName(form);
        }
        QCOMPARE(walked.join(u' '),
            QStringLiteral("cboTargetLocation cboLocation txtProdCode txtWithdraw txtUnitCost optConsumed(0) cmdOK "
                           "txtRemarks cmdSave"));
        QCOMPARE(program.prompter().shownTexts(), QStringList());
    }

    // A code is found as a code whatever its characters; one that finds nothing says so, with no empty look-up.
    void aTypedCodeIsFoundOrToldMissing_data()
    {
        // The server holds P-0001 and an item 1002 whose name contains "P-0001".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name"); // "" when nothing is loaded
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("dialogs");
        const QStringList none;
        // The message names the two locations of the request.
        QTest::newRow("a number that finds nothing")
            << "999"
            << "" << QStringList{"No item with code 999 is stocked at WARD A and CENTRAL WAREHOUSE."} << none;
        QTest::newRow("a text that finds nothing")
            << "P-0999"
            << "" << QStringList{"No item with code P-0999 is stocked at WARD A and CENTRAL WAREHOUSE."} << none;
        // An exact code is loaded directly, even though another item's name contains the same
        // text.
        QTest::newRow("a P-code named in another item's name is taken exactly") << "P-0001"
                                                                                << "GAUZE PAD TABLET" << none << none;
        // "P" is part of more than one item's name, so the look-up opens instead of the not-found
        // box.
        QTest::newRow("part of two names still offers the look-up") << "P"
                                                                    << "" << none << QStringList{"frmItemLookup"};
    }

    void aTypedCodeIsFoundOrToldMissing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, dialogs);
        EntryServer server;
        server.item("P-0001", "GAUZE PAD", 100);
        server.item("1002", "SPLINT FOR P-0001", 100);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        lookUp(form, typed);
        const requesttest::EntryControls c(form);
        // Joined so that a mismatch prints as one readable string.
        QCOMPARE(program.prompter().shownTexts().join(u'|'), shown.join(u'|'));
        QCOMPARE(program.runner().shownDialogs().mid(1), dialogs);
        QCOMPARE(c.txtProdName->text(), name);
        // OK is enabled and the focus goes to the quantity only when an item was loaded; otherwise
        // the user is sent back to the code.
        QCOMPARE(c.cmdOK->isEnabled(), !name.isEmpty());
        QTRY_COMPARE(focusName(form), name.isEmpty() ? QString("txtProdCode") : QString("txtWithdraw"));
    }

    void aKitExpandsIntoItsComponents_data()
    {
        // When "all" is set, every component is added through chkAddAllItems; otherwise only the
        // component at row 2 of the kit view is taken.
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("unitCosts");
        QTest::newRow("all items") << true << QStringList{"1002", "1003"} << QStringList{"2", "3"};
        QTest::newRow("the selected one") << false << QStringList{"1003"} << QStringList{"3"};
    }

    void aKitExpandsIntoItsComponents()
    {
        QFETCH(bool, all);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, unitCosts);
        EntryServer server;
        server.item(kItem.toStdString(), "FIRST AID KIT", 10, 40);
        server.item("1002", "GAUZE", 100, 2);
        server.item("1003", "TAPE", 100, 3);
        server.item("1009", "COTTON", 100, 1);
        // The kit holds 4 of 1002 and 1 of 1003; COTTON stays outside it.
        server.kit(kItem.toStdString(), "1002", 4);
        server.kit(kItem.toStdString(), "1003", 1);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        const requesttest::EntryControls c(form);
        // A line entered before the kit must stay in row 1.
        addLine(form, "1009", "5");
        program.runner().queue([all](QDialog& kit) {
            QCOMPARE(kit.windowTitle(), QString("View Kit of Items"));
            auto& grid = *kit.findChild<ui::FlexGrid*>("flexMSHDetails");
            // A header row and the two components.
            QCOMPARE(grid.Rows(), 3);
            if (all) {
                kit.findChild<QCheckBox*>("chkAddAllItems")->setChecked(true);
                kit.findChild<QPushButton*>("cmdClose")->click();
            } else {
                grid.setRow(2);
                kit.findChild<QPushButton*>("cmdSelect")->click();
            }
        });
        lookUp(form, kItem);
        QCOMPARE(program.prompter().shownTexts(),
            QStringList{"Item is a Kit. Do you want to add items located in the Kit?"});
        const ui::FlexGrid& grid = *c.grdDetails;
        QCOMPARE(grid.TextMatrix(1, 0), QString("1009")); // the line entered before stays
        for (int i = 0; i < codes.size(); ++i) {
            QCOMPARE(grid.TextMatrix(2 + i, 0), codes[i]);
            QCOMPARE(grid.TextMatrix(2 + i, 4), unitCosts[i]);
        }
        // The first added line carries its quantity from the kit: 4 for GAUZE, or 1 when only TAPE
        // is taken.
        QCOMPARE(grid.TextMatrix(2, 3), all ? QString("4") : QString("1"));
        // Header, the COTTON line, the added lines and the empty row.
        QCOMPARE(grid.Rows(), 3 + codes.size());
        // The selection rests on the first added line, opened for UPDATE with its code loaded.
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(c.cmdOK->text(), QString("UPDATE"));
        QCOMPARE(c.txtProdCode->text(), codes[0]);
    }

    void thePlanPickerHandsBackTheTickedItems()
    {
        EntryServer server;
        server.switchOn(92);
        server.item(kItem.toStdString(), "PARACETAMOL", 100, 2.5, 0, 50);
        server.item("1002", "ASPIRIN", 30, 1.5, 0, 20);
        server.item("1003", "COTTON", 10, 1, 0, 20);
        const std::string year = std::to_string(QDate::currentDate().year());
        // Each item gets a plan of 100 at location '30' for the current year.
        for (const char* id : {"1001", "1002", "1003"})
            server.exec(std::string("INSERT INTO INVENTORY..tbInvPPMP (LocationID, ItemID, PlanYear, PlanQty) VALUES "
                                    "('30', '")
                + id + "', " + year + ", 100)");
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        const requesttest::EntryControls c(form);
        // A header row and the three planned items; typing 12 into rows 3 and 1 ticks them and
        // leaves the middle row untouched.
        program.runner().queue([](QDialog& picker) {
            auto& grid = *picker.findChild<ui::FlexGrid*>("grdItems");
            QCOMPARE(grid.Rows(), 4);
            grid.setFocus();
            for (int row : {3, 1}) {
                grid.setRow(row);
                QTest::keyClicks(&grid, "12");
            }
            picker.findChild<QPushButton*>("cmdOK")->click();
        });
        c.cmdAdd->click();
        QCOMPARE(program.runner().shownDialogs().mid(1), QStringList{"frmAPPItems"});
        const ui::FlexGrid& grid = *c.grdDetails;
        QCOMPARE(grid.TextMatrix(1, 0), QString("1002")); // in the picker's order: by name
        QCOMPARE(grid.TextMatrix(1, 3), QString("12"));
        // 12 × 1.5 = 18.0000; the last column shows ASPIRIN's 30 on hand.
        QCOMPARE(grid.TextMatrix(1, 5), QString("18.0000"));
        QCOMPARE(grid.TextMatrix(1, 7), QString("N"));
        QCOMPARE(grid.TextMatrix(1, 8), QString("30"));
        QCOMPARE(grid.TextMatrix(2, 0), QString("1001"));
        // COTTON was not ticked, so row 3 stays empty.
        QCOMPARE(grid.TextMatrix(3, 0), QString());
        // 18 for ASPIRIN plus 12 × 2.5 = 30 for PARACETAMOL.
        QCOMPARE(c.txtTotalCounter->text(), QString("48.0000"));
    }

    // A person's request on the demo server, for the eye: the screenshot lands in the test's working folder.
    void theMainScreenWithAFilledGridOnTheDemoServer()
    {
        // The demo server is built in a temporary folder, with the T-SQL functions registered on
        // each handle it opens.
        QTemporaryDir dir;
        const QString folder = dir.filePath("demo-server");
        db::embedded::schema::createDemoServer(folder.toStdString(), db::embedded::schema::DemoOptions{},
            [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
        RunningProgram program;
        frmMain& form = openRequest(program, folder);
        // A fixed size, so that screenshots are comparable between runs.
        form.resize(1024, 768);
        // The 13-digit code adds no line of its own and raises the already-entered box, since it
        // finds an item that is already listed.
        for (const auto& [code, quantity] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"9000001", "5"}, {"9000008", "3"}, {"9000009", "12"}, {"4809990000011", "2"}})
            addLine(form, code, quantity);
        program.runner().queue([](QDialog& kit) {
            kit.findChild<QCheckBox*>("chkAddAllItems")->setChecked(true);
            kit.findChild<QPushButton*>("cmdClose")->click();
        });
        // The kit 9000004 is expanded in full, adding 9000005 to 9000007.
        lookUp(form, "9000004");
        // Moves the selection to the last row, the empty one, off the kit's line.
        requesttest::EntryControls(form).grdDetails->setRow(requesttest::EntryControls(form).grdDetails->Rows() - 1);
        QCOMPARE(program.prompter().shownTexts(),
            (QStringList{"Item is already entered.  Please select another item.",
                "Item is a Kit. Do you want to add items located in the Kit?"}));
        QCOMPARE(form.detailLines().enteredCodes(),
            (std::vector<std::string>{"9000001", "9000008", "9000009", "9000005", "9000006", "9000007"}));
        // Resolved against the test's working folder, as the comment above the test says.
        const QString path = QDir::current().filePath("main-screen-with-lines.png");
        ui::saveScreenshot(form, path);
        qInfo("Screenshot: %s", qPrintable(path));
    }
};

// Expands to a main that runs every private slot in declaration order, each data row in turn.
QTEST_MAIN(ItemEntryTest)
#include "ItemEntryTest.moc"
