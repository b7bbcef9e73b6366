// Lines entered in the orders people use: opening a request and adding to it, changing a line and adding another,
// writing lines after the header was filled; each sequence saved and read back from the server's rows.
#include "EntryFixture.h"
#include "request/DetailLines.h"
#include "request/document/ImportRequest.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>
#include <stdexcept>

using requesttest::EntryServer;
using requesttest::RunningProgram;

namespace {

// Request 996 of ward A from the warehouse: 50 of item 1001 and 3 of item 1002; items 1001 to 1003 in stock.
void hospital(EntryServer& server, const QString& site)
{
    server.site(site.toStdString());
    server.item("1001", "GAUZE", 100, 2);
    server.item("1002", "SYRINGE", 100, 1.5);
    server.item("1003", "TAPE", 100, 3);
    server.user("1002", "REYES", "JOSE", "SUPER123");
    for (const auto& [item, quantity] : {std::pair{"1001", 50}, std::pair{"1002", 3}})
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, "
                    "ForRetail, isADS, LocationID, TargetLocationID, TransDate, UserID, Remarks) VALUES ('996', '"
            + std::string(item) + "', " + std::to_string(quantity)
            + ", 2, 'Y', 0, '20', '30', '01/10/2026 09:30:00 AM', '1001', 'WARD STOCK')");
}

QString rowsOf(EntryServer& server, const std::string& sql) { return QString::fromStdString(server.rowsOf(sql)); }

// Enter on the grid's quantity editor, as the key reaches it.
void pressEnter(QLineEdit& editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&editor, &press);
}

// What the fields typed into showed after the typing ("txtWithdraw=5"), in order.
QStringList typedFields;

// A double-click on the quantity of a line, as the mouse gives it.
void doubleClickQuantity(ui::FlexGrid& grid, int row)
{
    const QPoint cell = grid.viewport()->mapFrom(&grid, grid.cellRect(row, 3).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    QWidget* under = QApplication::widgetAt(grid.viewport()->mapToGlobal(cell));
    QTest::mouseDClick(under, Qt::LeftButton, {}, under->mapFromGlobal(grid.viewport()->mapToGlobal(cell)));
}

/** One action of a person on the main screen:
 *  "new"; "open N" (EDIT on the listed request N); "purpose TEXT"; "officer CODE" and "requester CODE" (TZRA);
 *  "add CODE QUANTITY" (looked up, quantity typed, OK); "change ROW QUANTITY" (the line selected, its quantity
 *  typed, OK); "select ROW"; "ok"; "save"; "yes", "no" or "back" (Yes, No or Cancel to the next box); "look CODE"
 *  (looked up); "quantity Q" (typed, not added); "consumption" (the type chosen); "leave" (CANCEL, Yes);
 *  "kit CODE" (the kit looked up, "Add All Items" ticked in its dialog); "edit ROW KEYS" (the keys typed into the
 * grid's quantity editor, then Enter); "leave-edit ROW KEYS" (the same without Enter); "plan CODE QUANTITY" (the plan
 * item picked with its quantity); "previous" (every line of the latest previous request picked). By keyboard and mouse:
 * "code TEXT" (Tab into the code box, TEXT typed); "type TEXT" (typed into the window's focused control); "press KEY"
 * (Enter, Tab, Up or Down there); "click NAME" (a mouse click on the button); "pick CODE" (the next look-up picks CODE
 * with Enter); "double-click ROW" (on the line's quantity). */
void act(RunningProgram& program, const QString& action)
{
    frmMain& form = program.form();
    const requesttest::EntryControls c(form);
    const QStringList words = action.split(u' ');
    const QString& verb = words[0];
    if (verb == u"new") {
        if (app::state().ClientName == "TZRA")
            program.runner().queue(
                [](QDialog& kind) { kind.findChild<QPushButton*>(QStringLiteral("cmdInvRequest(0)"))->click(); });
        program.find<QPushButton>("cmdNew").click();
        c.cboLocation->setBoundText(QStringLiteral("20"));
        c.cboTargetLocation->setBoundText(QStringLiteral("30"));
    } else if (verb == u"open") {
        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        for (int row = 1; row < list.Rows(); ++row)
            if (list.TextMatrix(row, 1) == words[1])
                list.setRow(row);
        program.find<QPushButton>("cmdEdit").click();
    } else if (verb == u"purpose") {
        program.find<QLineEdit>("txtRemarks").setText(action.section(u' ', 1));
    } else if (verb == u"officer") {
        program.find<QLineEdit>("txtOfficer").setText(words[1]);
    } else if (verb == u"requester") {
        program.find<QLineEdit>("txtReqID").setText(words[1]);
    } else if (verb == u"add") {
        requesttest::addLine(form, words[1], words[2]);
    } else if (verb == u"change") {
        c.grdDetails->setRow(words[1].toInt());
        c.txtWithdraw->setText(words[2]);
        c.txtUnitCost->setFocus(Qt::TabFocusReason);
        c.cmdOK->click();
    } else if (verb == u"select") {
        c.grdDetails->setRow(words[1].toInt());
    } else if (verb == u"ok") {
        c.cmdOK->click();
    } else if (verb == u"save") {
        program.find<QPushButton>("cmdSave").click();
    } else if (verb == u"yes" || verb == u"no" || verb == u"back") {
        program.prompter().queueAnswer(verb == u"yes" ? ui::Answer::Yes
                : verb == u"no"                       ? ui::Answer::No
                                                      : ui::Answer::Cancel);
    } else if (verb == u"quantity") {
        c.txtWithdraw->setText(words[1]);
    } else if (verb == u"consumption") {
        program.find<QRadioButton>("optConsumed(1)").click();
    } else if (verb == u"leave") {
        program.prompter().queueAnswer(ui::Answer::Yes);
        program.find<QPushButton>("cmdCancel").click();
    } else if (verb == u"look") {
        requesttest::lookUp(form, words[1]);
    } else if (verb == u"kit") {
        program.runner().queue([](QDialog& kit) {
            kit.findChild<QCheckBox*>("chkAddAllItems")->setChecked(true);
            kit.findChild<QPushButton*>("cmdClose")->click();
        });
        requesttest::lookUp(form, words[1]);
    } else if (verb == u"edit") {
        c.grdDetails->setRow(words[1].toInt());
        c.grdDetails->setCol(3);
        form.detailLines().grdDetails_Click();
        QTest::keyClicks(c.txtEntry, words[2]);
        pressEnter(*c.txtEntry);
    } else if (verb == u"leave-edit") {
        c.grdDetails->setRow(words[1].toInt());
        c.grdDetails->setCol(3);
        form.detailLines().grdDetails_Click();
        QTest::keyClicks(c.txtEntry, words[2]);
    } else if (verb == u"plan") {
        program.runner().queue([code = words[1], quantity = words[2]](QDialog& picker) {
            auto& grid = *picker.findChild<ui::FlexGrid*>("grdItems");
            grid.setFocus();
            for (int row = 1; row < grid.Rows(); ++row)
                if (grid.TextMatrix(row, 1) == code) {
                    grid.setRow(row);
                    QTest::keyClicks(&grid, quantity);
                }
            picker.findChild<QPushButton*>("cmdOK")->click();
        });
        c.cmdAdd->click();
    } else if (verb == u"previous") {
        program.runner().queue([](QDialog& picker) {
            picker.findChild<QCheckBox*>("chkAll")->click();
            picker.findChild<QPushButton*>("cmdOK")->click();
        });
        program.find<QPushButton>("cmdAddFromPrevious").click();
    } else if (verb == u"code") {
        c.txtProdCode->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(c.txtProdCode, words[1]);
    } else if (verb == u"type") {
        // The window's own focus: after a dialog closes, the keys reach it before any window manager activates it.
        QWidget* focus = form.focusWidget();
        QTest::keyClicks(focus, words[1]);
        auto* box = qobject_cast<QLineEdit*>(focus);
        typedFields << focus->objectName() + u'=' + (box ? box->text() : QString());
    } else if (verb == u"press") {
        static const QMap<QString, Qt::Key> keys{
            {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}};
        QTest::keyClick(QApplication::focusWidget(), keys.value(words[1]));
        QCoreApplication::processEvents(); // the moves the key queued
    } else if (verb == u"click") {
        QTest::mouseClick(&program.find<QPushButton>(words[1]), Qt::LeftButton);
        QCoreApplication::processEvents();
    } else if (verb == u"pick") {
        program.runner().queue([code = words[1]](QDialog& lookUp) {
            QCoreApplication::processEvents(); // what was queued runs while the user reads the list
            auto& grid = *lookUp.findChild<ui::FlexGrid*>("grdLookup");
            for (int row = 1; row < grid.Rows(); ++row)
                if (grid.TextMatrix(row, 0) == code)
                    grid.setRow(row);
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_Return);
        });
    } else if (verb == u"double-click") {
        doubleClickQuantity(*c.grdDetails, words[1].toInt());
        QCoreApplication::processEvents();
    } else {
        QFAIL(qPrintable("unknown action " + action));
    }
}

/** Starts the program as user 1001, its window active so that leaving a field validates it, and runs the actions;
 *  the boxes they showed, after the login. */
QStringList startAndAct(RunningProgram& program, const EntryServer& server, const QStringList& actions)
{
    frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form))
        throw std::runtime_error("The main screen did not become active.");
    for (const QString& action : actions)
        act(program, action);
    return program.prompter().shownTexts();
}

} // namespace

/** Sequences of entry and saving as a person uses them, each checked by what the server stores. */
class EntrySequencesTest : public QObject {
    Q_OBJECT

private slots:
    void aSequenceStoresEveryLineAsTyped_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("shown"); // the boxes, after the login
        QTest::addColumn<QString>("stored"); // number|item|quantity|purpose|officer|requester, by number and item

        const QString pending = QStringLiteral("Document #: %1 still needs to be verified ");
        const QString kept = "996|1001|50|WARD STOCK||;996|1002|3|WARD STOCK||";
        QTest::newRow("opened, an item added goes after the lines")
            << "DEMO" << QStringList{"open 996", "add 1003 7", "save"} << QStringList{pending.arg(996)}
            << kept + ";996|1003|7|WARD STOCK||";
        QTest::newRow("opened, another item entered on a selected line adds a line")
            << "DEMO" << QStringList{"open 996", "select 2", "add 1003 7", "save"} << QStringList{pending.arg(996)}
            << kept + ";996|1003|7|WARD STOCK||";
        QTest::newRow("opened, a line changed by its own item")
            << "DEMO" << QStringList{"open 996", "change 1 60", "save"} << QStringList{pending.arg(996)}
            << "996|1001|60|WARD STOCK||;996|1002|3|WARD STOCK||";
        QTest::newRow("after a change, an item entered again is refused")
            << "DEMO"
            << QStringList{"new", "purpose MONTHLY", "add 1001 5", "add 1002 2", "change 1 6", "add 1001 9", "save"}
            << QStringList{"Item is already entered.  Please select another item.", pending.arg(997)}
            << kept + ";997|1001|6|MONTHLY||;997|1002|2|MONTHLY||";
        QTest::newRow("opened, after a change, a line's item entered again is refused")
            << "DEMO" << QStringList{"open 996", "change 2 4", "add 1002 9", "save"}
            << QStringList{"Item is already entered.  Please select another item.", pending.arg(996)}
            << "996|1001|50|WARD STOCK||;996|1002|4|WARD STOCK||";
        QTest::newRow("the purpose typed before the lines is kept")
            << "DEMO" << QStringList{"new", "purpose WARD B STOCK", "add 1001 5", "add 1003 1", "save"}
            << QStringList{pending.arg(997)} << kept + ";997|1001|5|WARD B STOCK||;997|1003|1|WARD B STOCK||";
        const QString update = "The change to GAUZE TABLET is not on the list yet. Update the line before saving?";
        QTest::newRow("opened, a quantity typed on a line, SAVE: Yes changes the line")
            << "DEMO" << QStringList{"open 996", "select 1", "quantity 60", "yes", "save"}
            << QStringList{update, pending.arg(996)} << "996|1001|60|WARD STOCK||;996|1002|3|WARD STOCK||";
        QTest::newRow("opened, a quantity typed on a line, SAVE: No keeps the line")
            << "DEMO" << QStringList{"open 996", "select 1", "quantity 60", "no", "save"}
            << QStringList{update, pending.arg(996)} << kept;
        QTest::newRow("opened, a quantity typed on a line, SAVE: Cancel saves nothing")
            << "DEMO" << QStringList{"open 996", "select 1", "quantity 60", "back", "save"} << QStringList{update}
            << kept;
        QTest::newRow("TZRA: the officer and the requester are kept")
            << "TZRA" << QStringList{"new", "purpose MONTHLY", "officer 1002", "requester 1001", "add 1003 2", "save"}
            << QStringList{pending.arg(997)} << kept + ";997|1003|2|MONTHLY|1002|1001";
    }

    void aSequenceStoresEveryLineAsTyped()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, shown);
        QFETCH(QString, stored);
        EntryServer server;
        hospital(server, site);
        RunningProgram program;
        QCOMPARE(startAndAct(program, server, actions), shown);
        QCOMPARE(rowsOf(server,
                     "SELECT DocumentNumber, ItemID, Quantity, Remarks, ISNULL(ApprovingOfficerID, ''), "
                     "ISNULL(Requestedby, '') FROM INVENTORY..tbInvWithdrawRequest ORDER BY DocumentNumber, ItemID"),
            stored);
        QCOMPARE(program.ends(), 0);
    }

    // Kits, the grid's quantity editor, the plan picker and the lines of a previous request meet the checks of a
    // typed line, with its boxes; the stored lines are what passed.
    void everyWayALineEntersMeetsTheChecksOfTypedEntry_data()
    {
        QTest::addColumn<QString>("setup"); // "kit": 1009 is a kit of 4 × 1002 and 200 × 1003; "switch92"
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("stored"); // item|quantity|unit cost of the new request

        const QString kit = "Item is a Kit. Do you want to add items located in the Kit?";
        const QString above = "Quantity is greater than current stock.  Do you want to continue?";
        const QString pending = QStringLiteral("Document #: 997 still needs to be verified ");
        QTest::newRow("a kit's lines carry the costs the save needs")
            << "kit" << QStringList{"new", "purpose KITS", "kit 1009", "save"} << QStringList{kit, above, pending}
            << "1002|4|1.5;1003|200|3";
        QTest::newRow("a kit's component above stock, No: the rest is added")
            << "kit" << QStringList{"new", "purpose KITS", "yes", "no", "kit 1009", "save"}
            << QStringList{kit, above, pending} << "1002|4|1.5";
        QTest::newRow("No to the kit leaves nothing to write; nothing is saved or numbered")
            << "kit" << QStringList{"new", "purpose KITS", "no", "look 1009", "ok", "save"}
            << QStringList{kit, "There are no items in the list"} << "";
        QTest::newRow("the editor: above stock, No keeps the quantity")
            << "switch92" << QStringList{"new", "purpose EDITED", "add 1001 5", "no", "edit 1 150", "save"}
            << QStringList{above, pending} << "1001|5|2";
        QTest::newRow("the editor takes whole numbers only")
            << "switch92" << QStringList{"new", "purpose EDITED", "add 1001 5", "edit 1 2.5", "save"}
            << QStringList{pending} << "1001|25|2";
        // A quantity left in the editor without Enter (the mouse goes to SAVE) is offered, as a change of the
        // selected line is.
        const QString update = "The change to GAUZE TABLET is not on the list yet. Update the line before saving?";
        const QStringList leftInEditor{"new", "purpose EDITED", "add 1001 5", "leave-edit 1 8"};
        QTest::newRow("the editor left for SAVE: Yes writes the quantity")
            << "switch92" << leftInEditor + QStringList{"yes", "click cmdSave"} << QStringList{update, pending}
            << "1001|8|2";
        QTest::newRow("the editor left for SAVE: No keeps the line")
            << "switch92" << leftInEditor + QStringList{"no", "click cmdSave"} << QStringList{update, pending}
            << "1001|5|2";
        QTest::newRow("the editor left for SAVE: Cancel saves nothing")
            << "switch92" << leftInEditor + QStringList{"back", "click cmdSave"} << QStringList{update} << "";
        QTest::newRow("the editor left for SAVE: above stock is refused and nothing is saved")
            << "switch92"
            << QStringList{"new", "purpose EDITED", "add 1001 5", "leave-edit 1 150", "yes", "no", "click cmdSave"}
            << QStringList{update, above} << "";
        QTest::newRow("the plan picker: above stock, No")
            << "switch92" << QStringList{"new", "purpose PLAN", "add 1001 5", "no", "plan 1003 150", "save"}
            << QStringList{above, pending} << "1001|5|2";
        QTest::newRow("a previous request's line above stock, No")
            << "" << QStringList{"new", "purpose AGAIN", "no", "previous", "save"} << QStringList{above, pending}
            << "1002|3|1.5";
    }

    void everyWayALineEntersMeetsTheChecksOfTypedEntry()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, shown);
        QFETCH(QString, stored);
        EntryServer server;
        hospital(server, "DEMO");
        server.exec("UPDATE INVENTORY..tbInvent SET OnHand = 40 WHERE ItemID = '1001' AND LocationID = '20'");
        if (setup == u"kit") {
            server.item("1009", "FIRST AID KIT", 10, 40);
            server.kit("1009", "1002", 4);
            server.kit("1009", "1003", 200);
        }
        if (setup == u"switch92") {
            server.switchOn(92);
            const std::string year = std::to_string(QDate::currentDate().year());
            server.exec(
                "INSERT INTO INVENTORY..tbInvPPMP (LocationID, ItemID, PlanYear, PlanQty) VALUES ('30', '1003', " + year
                + ", 500)");
        }
        RunningProgram program;
        QCOMPARE(startAndAct(program, server, actions), shown);
        QCOMPARE(rowsOf(server,
                     "SELECT ItemID, Quantity, UnitCost FROM INVENTORY..tbInvWithdrawRequest WHERE DocumentNumber <> "
                     "'996' ORDER BY ItemID"),
            stored);
        QCOMPARE(program.ends(), 0);
    }

    // The import takes a line as the screen does: at the same unit cost (the stock's average cost with Switch59),
    // and only items the unit's look-up offers; a kit is refused with its reason.
    void theImportAndTheScreenTakeTheSameLinesAtTheSamePrices()
    {
        EntryServer server;
        hospital(server, "DEMO");
        server.switchOn(59);
        server.item("1004", "MONITOR", 10, 900);
        server.exec("DELETE FROM INVENTORY..tbInvent WHERE ItemID = '1004' AND LocationID = '30'");
        server.item("1009", "FIRST AID KIT", 10, 40);
        server.kit("1009", "1002", 4);
        RunningProgram program;
        startAndAct(program, server, {"new", "purpose TYPED", "add 1001 3", "save"});

        QTemporaryDir files;
        const QString path = files.filePath("ward.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1001,3\n1004,1\n1009,1\n");
        file.close();
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(request::document::importRequest({path.toStdString(), "30", "20"}, out, err),
            request::document::kImportSomeRefused);
        QCOMPARE(QString::fromStdString(out.str()),
            QStringLiteral("line 2: 1004: Item not found.\n"
                           "line 3: 1009: Item is a Kit: list the items located in the Kit instead.\n"
                           "Document number: 998\n"));
        QCOMPARE(rowsOf(server,
                     "SELECT DocumentNumber, ItemID, Quantity, UnitCost FROM INVENTORY..tbInvWithdrawRequest WHERE "
                     "DocumentNumber <> '996' ORDER BY DocumentNumber"),
            QStringLiteral("997|1001|3|2.25;998|1001|3|2.25"));
    }

    // The screen keeps what the user chose and typed: the type of the lines, an item typed but not added when saving,
    // no stale item after a refusal, the totals of the request shown, the date the save stores.
    void theScreenKeepsWhatTheUserMeant_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("stored"); // item|quantity|retail of the new request
        QTest::addColumn<QStringList>("screen"); // "control=text", "control=disabled", "control=read-only"

        const QString offer = "SYRINGE TABLET is not on the list yet. Add it before saving?";
        const QString pending = QStringLiteral("Document #: 997 still needs to be verified ");
        const QStringList typed{"new", "purpose WARD", "add 1001 5", "look 1002", "quantity 3"};
        QTest::newRow("the type chosen stays for every line")
            << QStringList{"new", "purpose WARD", "consumption", "add 1001 5", "add 1002 2", "save"}
            << QStringList{pending} << "1001|5|N;1002|2|N" << QStringList{};
        QTest::newRow("save with an item not added: Yes adds it")
            << typed + QStringList{"yes", "save"} << QStringList{offer, pending} << "1001|5|N;1002|3|N"
            << QStringList{};
        QTest::newRow("save with an item not added: No saves without it")
            << typed + QStringList{"no", "save"} << QStringList{offer, pending} << "1001|5|N" << QStringList{};
        QTest::newRow("save with an item not added: Cancel returns")
            << typed + QStringList{"back", "save"} << QStringList{offer} << ""
            << QStringList{"txtProdCode=1002", "txtWithdraw=3"};
        QTest::newRow("a refused duplicate leaves no item to write")
            << QStringList{"new", "purpose WARD", "add 1001 5", "look 1001", "quantity 2", "ok"}
            << QStringList{"Item is already entered.  Please select another item."} << ""
            << QStringList{"txtProdCode=1001", "txtProdName=", "txtWithdraw=", "txtUnitCost=", "cmdOK=disabled"};
        QTest::newRow("a code that finds nothing leaves no item to write")
            << QStringList{"new", "look 1001", "quantity 2", "look 999"}
            << QStringList{"No item with code 999 is stocked at WARD A and CENTRAL WAREHOUSE."} << ""
            << QStringList{"txtProdName=", "txtWithdraw=", "txtOnhand=", "cmdOK=disabled"};
        QTest::newRow("NEW after an opened request shows an empty request")
            << QStringList{"open 996", "leave", "new"} << QStringList{"Do you want to leave without saving?"} << ""
            << QStringList{"txtTotalCounter=0.0000", "txtLineCounter= 1/ 1"};
        QTest::newRow("the date shown is the one the save stores")
            << QStringList{"new"} << QStringList{} << "" << QStringList{"txtTransDate=read-only"};
    }

    void theScreenKeepsWhatTheUserMeant()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, shown);
        QFETCH(QString, stored);
        QFETCH(QStringList, screen);
        EntryServer server;
        hospital(server, "DEMO");
        RunningProgram program;
        QCOMPARE(startAndAct(program, server, actions), shown);
        QCOMPARE(rowsOf(server,
                     "SELECT ItemID, Quantity, ForRetail FROM INVENTORY..tbInvWithdrawRequest WHERE DocumentNumber <> "
                     "'996' ORDER BY ItemID"),
            stored);
        for (const QString& check : screen) {
            const QString name = check.section(u'=', 0, 0);
            const QString wanted = check.section(u'=', 1);
            auto& control = program.find<QWidget>(name);
            if (wanted == u"disabled")
                QVERIFY2(!control.isEnabled(), qPrintable(check));
            else if (wanted == u"read-only")
                QVERIFY2(qobject_cast<QAbstractSpinBox*>(&control)->isReadOnly(), qPrintable(check));
            else
                QCOMPARE(qobject_cast<QLineEdit*>(&control)->text(), wanted);
        }
        QCOMPARE(program.ends(), 0);
    }

    // Wherever the program puts the focus in a figure for the user to type (the quantity, the unit cost, the grid's
    // quantity editor), the figure shown is selected: what the user types replaces it, on the screen and in the
    // stored line.
    void aFigureTheProgramMovesToIsReplacedByTyping_data()
    {
        QTest::addColumn<QString>("setup"); // "switch92"
        QTest::addColumn<QString>("actions"); // after NEW and the purpose, separated by ", "
        QTest::addColumn<QString>("typed"); // each field typed into and what it showed after
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("stored"); // item|quantity|unit cost of the new request

        const QString pending = QStringLiteral("Document #: 997 still needs to be verified ");
        const QString above = "Quantity is greater than current stock.  Do you want to continue?";
        QTest::newRow("an item picked in the look-up") << ""
                                                       << "pick 1002, code E, press Enter, type 5, click cmdOK, save"
                                                       << "txtWithdraw=5" << QStringList{pending} << "1002|5|1.5";
        QTest::newRow("a code and Enter") << ""
                                          << "code 1001, press Enter, type 5, click cmdOK, save"
                                          << "txtWithdraw=5" << QStringList{pending} << "1001|5|2";
        QTest::newRow("a code and the look-up button") << ""
                                                       << "code 1001, click cmdCode, type 5, click cmdOK, save"
                                                       << "txtWithdraw=5" << QStringList{pending} << "1001|5|2";
        QTest::newRow("the next item after ADD TO LIST by Enter")
            << ""
            << "code 1001, press Enter, type 5, press Enter, press Enter, press Enter, type 1003, press Enter, "
               "type 2, click cmdOK, save"
            << "txtWithdraw=5 txtProdCode=1003 txtWithdraw=2" << QStringList{pending} << "1001|5|2;1003|2|3";
        QTest::newRow("a line's quantity double-clicked") << ""
                                                          << "add 1001 4, double-click 1, type 7, click cmdOK, save"
                                                          << "txtWithdraw=7" << QStringList{pending} << "1001|7|2";
        QTest::newRow("a quantity refused by the question")
            << ""
            << "code 1001, press Enter, type 150, no, click cmdOK, type 50, click cmdOK, save"
            << "txtWithdraw=150 txtWithdraw=50" << QStringList{above, pending} << "1001|50|2";
        QTest::newRow("a unit cost refused")
            << ""
            << "code 1001, press Enter, type 5, press Tab, type 1..5, click cmdOK, type 1.5, click cmdOK, save"
            << "txtWithdraw=5 txtUnitCost=1..5 txtUnitCost=1.5"
            << QStringList{"Invalid entry...", "Invalid unit cost...", pending} << "1001|5|1.5";
        QTest::newRow("the grid's editor, Enter to the next line")
            << "switch92"
            << "add 1001 5, add 1002 2, double-click 1, type 7, press Enter, type 8, press Enter, save"
            << "txtEntry=7 txtEntry=8" << QStringList{pending} << "1001|7|2;1002|8|1.5";
        QTest::newRow("the grid's editor, Down and Up")
            << "switch92"
            << "add 1001 5, add 1002 2, double-click 1, press Down, press Up, type 7, press Enter, save"
            << "txtEntry=7" << QStringList{pending} << "1001|7|2;1002|2|1.5";
    }

    void aFigureTheProgramMovesToIsReplacedByTyping()
    {
        QFETCH(QString, setup);
        QFETCH(QString, actions);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, stored);
        EntryServer server;
        hospital(server, "DEMO");
        if (setup == u"switch92")
            server.switchOn(92);
        RunningProgram program;
        typedFields.clear();
        QCOMPARE(startAndAct(program, server, QStringList{"new", "purpose WARD"} + actions.split(", ")).join(u'|'),
            shown.join(u'|'));
        QCOMPARE(typedFields.join(u' '), typed);
        QCOMPARE(rowsOf(server,
                     "SELECT ItemID, Quantity, UnitCost FROM INVENTORY..tbInvWithdrawRequest WHERE DocumentNumber <> "
                     "'996' ORDER BY ItemID"),
            stored);
        QCOMPARE(program.ends(), 0);
    }

    // A stored document opened and saved unchanged stores every value as it was (only the date is the save's): the
    // save deletes its rows and writes them again from the screen, which must carry what it does not show.
    void aDocumentSavedUnchangedKeepsEveryStoredValue_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("stored"); // statements shaping the stored documents first
        QTest::addColumn<QString>("document"); // the listed number opened and saved

        const QString request = "UPDATE INVENTORY..tbInvWithdrawRequest SET ";
        const QString order = "INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, "
                              "ItemID, Qty, UnitCost, TotalCost, UserID, TransDate, Remarks, ReqType, isRequest, "
                              "RJEPRemarks1, RJEPRemarks2, RJEPRemarks3, SupplierID) VALUES ";
        QTest::newRow("fractions and flags")
            << "DEMO"
            << QStringList{request
                       + "Quantity = 2.5, UnitCost = 1.2345, ForRetail = 'N', isADS = 1 WHERE ItemID = '1001'",
                   request + "UnitCost = 123456.7891 WHERE ItemID = '1002'"}
            << "996";
        QTest::newRow("an imported line's own remarks")
            << "DEMO" << QStringList{request + "Remarks = 'FOR BED 4' WHERE ItemID = '1002'"} << "996";
        QTest::newRow("an imported line without remarks after one with")
            << "DEMO" << QStringList{request + "Remarks = CASE ItemID WHEN '1001' THEN 'FOR BED 4' ELSE '' END"}
            << "996";
        QTest::newRow("a return with lot numbers")
            << "DEMO"
            << QStringList{"INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue, Description) VALUES ('91', '1', 'on')",
                   request + "isRequest = 0, LocationID = '30', TargetLocationID = '20', LOTNumber = 'L-' + ItemID",
                   "INSERT INTO INVENTORY..tbInvUserLocation (UserID, LocationID) VALUES ('1001', '20')"}
            << "996";
        QTest::newRow("an RJEP request order saved first by another user")
            << "Q7XB"
            << QStringList{order
                   + "('RJEP-2026-1', '20', '30', '1003', 2.5, 1.2345, 3.0863, '1002', '01/10/2026 09:30:00 AM', "
                     "'NO STOCK', 2, 1, 'OUTBREAK', 'AT RISK', 'NOT FORESEEN', NULL)"}
            << "RJEP-2026-1";
        QTest::newRow("an order form of a supplier no longer listed")
            << "Q7XB"
            << QStringList{order
                   + "('OF-2026-1', '20', '30', '1003', 2, 3, 6, '1001', '01/10/2026 09:30:00 AM', 'NO STOCK', 3, "
                     "NULL, NULL, NULL, NULL, 'S9')"}
            << "OF-2026-1";
    }

    void aDocumentSavedUnchangedKeepsEveryStoredValue()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, stored);
        QFETCH(QString, document);
        EntryServer server;
        hospital(server, site);
        server.exec(
            "INSERT INTO INVENTORY..tbInvCANumber (RONumber, CONumber, RJEPNumber, OFNumber) VALUES (1, 1, 1, 1)");
        for (const QString& statement : stored)
            server.exec(statement.toStdString());
        // The save stamps the server's date, and draws a request-order number at every site.
        const auto everyRowButTheDate = [&server] {
            for (const char* table : {"tbInvWithdrawRequest", "tbInvRequestOrder"})
                server.exec(std::string("UPDATE INVENTORY..") + table + " SET TransDate = '01/10/2026 09:30:00 AM'");
            server.exec("UPDATE INVENTORY..tbInvCANumber SET RONumber = 1");
            return QString::fromStdString(server.everyRow());
        };
        const QString before = everyRowButTheDate();
        RunningProgram program;
        const QStringList shown = startAndAct(program, server, {"open " + document, "save"});
        QCOMPARE(shown, site == u"Q7XB" ? QStringList{} : QStringList{"Document #: 996 still needs to be verified "});
        QCOMPARE(everyRowButTheDate(), before);
        QCOMPARE(program.ends(), 0);
    }

    // After opening, the last line of the grid is empty and waits for the next item.
    void anOpenedRequestEndsWithTheLineForTheNextItem()
    {
        EntryServer server;
        hospital(server, "DEMO");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        act(program, "open 996");
        const auto& grid = program.find<ui::FlexGrid>("grdDetails");
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("1002"));
        QCOMPARE(grid.TextMatrix(3, 0), QString());
        QCOMPARE(program.find<QLineEdit>("txtLineCounter").text(), QStringLiteral(" 1/ 3"));
    }
};

QTEST_MAIN(EntrySequencesTest)
#include "EntrySequencesTest.moc"
