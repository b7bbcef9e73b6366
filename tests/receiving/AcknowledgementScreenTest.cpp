// The acknowledgement screen opened from the main screen, as a person uses it, and the main screen's notifier.
#include "receiving/frmAcknowledgement.h"

#include "RunningProgram.h"
#include "Transfers.h"
#include "core/DateTime.h"
#include "printing/ReportRunner.h"
#include "receiving/AcknowledgeNotifier.h"
#include "ui/FlexGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <functional>

using receivingtest::FixtureServer;
using receivingtest::ledgerRows;
using receivingtest::onHand;
using receivingtest::scalar;
using requesttest::RunningProgram;

namespace {

// Texts of the message boxes as the prompter records them; the tests compare whole lists of them,
// in the order the boxes came up.
const QString kAcknowledge = QStringLiteral("Acknowledge transfer?");
const QString kItemsIntoPieces = QStringLiteral("Do you want to directly transfer the tagged item into pieces?");
const QString kKitsIntoPieces = QStringLiteral("Do you want to directly transfer the tagged kit into pieces?");
const QString kTransferred = QStringLiteral("Items transferred successfully!");
const QString kAlready = QStringLiteral("MRIS number already Acknowledged. Refreshing list...");
const QString kPrint = QStringLiteral("Print MRIS report?");

// Throws instead of returning null, so a control missing from the screen fails the test with its
// object name rather than crashing it.
template <typename Control>
Control& find(QWidget& parent, const char* name)
{
    auto* found = parent.findChild<Control*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

/** The transfer numbers the list shows, top to bottom. */
QStringList listed(QWidget& screen)
{
    // Row 0 is the grid's header and column 1 holds the transfer number, so the loop starts at 1.
    auto& grid = find<ui::FlexGrid>(screen, "grdMRIS");
    QStringList numbers;
    for (int row = 1; row < grid.Rows(); ++row)
        numbers << grid.TextMatrix(row, 1);
    return numbers;
}

/** Makes the transfer with this number the current row of the list. */
void select(QWidget& screen, const QString& number)
{
    // A number that is not in the list leaves the current row as it was.
    auto& grid = find<ui::FlexGrid>(screen, "grdMRIS");
    for (int row = 1; row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, 1) == number)
            grid.setRow(row);
}

/** Presses the main screen's Acknowledge button; action works the acknowledgement screen. Returns whether the
 *  screen was closed by the program (accepted) rather than left open. */
bool onAcknowledgementScreen(RunningProgram& program, const std::function<void(frmAcknowledgement&)>& action)
{
    // The handler is queued before the click because the click is what opens the screen. The
    // handler works the screen while it is up, and closed is set there, after action, from whether
    // the screen hid itself with Accepted.
    bool closed = false;
    program.runner().queue([&](QDialog& dialog) {
        auto& screen = dynamic_cast<frmAcknowledgement&>(dialog);
        action(screen);
        closed = !screen.isVisible() && screen.result() == QDialog::Accepted;
    });
    program.find<QPushButton>("cmdAcknowledge").click();
    return closed;
}

/** Acknowledges the transfer with this number, answering the boxes in turn. */
bool acknowledge(RunningProgram& program, const QString& number, std::initializer_list<ui::Answer> answers)
{
    // The answers are queued before the screen opens and are used one per box, in the order the
    // boxes come up, so a list in the wrong order answers the wrong question.
    for (ui::Answer answer : answers)
        program.prompter().queueAnswer(answer);
    return onAcknowledgementScreen(program, [&](frmAcknowledgement& screen) {
        select(screen, number);
        find<QPushButton>(screen, "cmdAcknowledge").click();
    });
}

// Reads one column of the transfer header with this record number and returns it as text; column
// goes into the SQL exactly as it is written.
std::string header(FixtureServer& server, int record, const char* column)
{
    return scalar(server,
        std::string("SELECT ") + column
            + " FROM INVENTORY..tbInvWithdrawHeader WHERE RecordNumber = " + std::to_string(record))
        .toText();
}

} // namespace

class AcknowledgementScreenTest : public QObject {
    Q_OBJECT

private slots:
    void theListShowsWhatWaitsForTheUsersLocations_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // The list is read right after typing into txtSearch, so the filter applies at once.
        // Apostrophes are removed from the search before matching: N'E'W finds NEW, and a lone
        // apostrophe becomes an empty search that shows everything. The -8 row shows that part of
        // a number is enough.
        QTest::newRow("everything") << "" << QStringList{"20-8", "NEW"};
        QTest::newRow("apostrophes dropped") << "N'E'W" << QStringList{"NEW"};
        QTest::newRow("an apostrophe alone") << "'" << QStringList{"20-8", "NEW"};
        QTest::newRow("part of a number") << "-8" << QStringList{"20-8"};
        QTest::newRow("nothing found") << "20-9" << QStringList{};
    }

    void theListShowsWhatWaitsForTheUsersLocations()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QStringList shown;
        QStringList details;
        // The details grid's columns 1 and 2 give each line's item and description; they are
        // compared only in the row where NEW heads the filtered list.
        onAcknowledgementScreen(program, [&](frmAcknowledgement& screen) {
            QCOMPARE(screen.windowTitle(), QStringLiteral("Acknowledgement"));
            find<QLineEdit>(screen, "txtSearch").setText(search);
            shown = listed(screen);
            auto& lines = find<ui::FlexGrid>(screen, "grdDetails");
            for (int row = 1; row < lines.Rows(); ++row)
                details << lines.TextMatrix(row, 1) + " " + lines.TextMatrix(row, 2);
        });
        QCOMPARE(shown, expected);
        if (expected.value(0) == "NEW")
            QCOMPARE(details, (QStringList{"A1 GAUZE 4X4", "B1 GLOVES BOX"}));
        // Filtering, even down to nothing, must bring up no message box.
        QCOMPARE(program.prompter().shownTexts(), QStringList());
    }

    void acknowledgingPostsTheStockAndNumbersANewTransfer()
    {
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Yes to acknowledge, Yes to taking the tagged item as pieces, Ok to the success box and
        // No to printing.
        QVERIFY(acknowledge(program, "NEW", {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Ok, ui::Answer::No}));
        QCOMPARE(program.prompter().shownTexts(), (QStringList{kAcknowledge, kItemsIntoPieces, kTransferred, kPrint}));
        // Posting sets Status from F to P and replaces the number NEW with 20-7.
        QCOMPARE(header(server, 7, "Status"), std::string("P"));
        QCOMPARE(header(server, 7, "TransNum"), std::string("20-7"));
        // Only after is compared. Transfer 7 takes 10 A1 and 4 B1 from location 20 to 21: A1 at 21
        // goes from 5 to 15, while the 4 boxes arrive only as 40 B1PC pieces, so B1 at 21 keeps
        // the value it had.
        const struct {
            const char* location;
            const char* item;
            double before;
            double after;
        } stock[] = {{"20", "A1", 100, 90}, {"20", "B1", 50, 46}, {"21", "A1", 5, 15}, {"21", "B1", -1, -1},
            {"21", "B1PC", -1, 40}};
        for (const auto& s : stock)
            QVERIFY2(onHand(server, s.location, s.item) == s.after, qPrintable(QString(s.location) + " " + s.item));
        // There is one WD row per line of the transfer at the source, plus one RT row and one TP
        // row at the target, matching the one line received as it is and the one taken as pieces.
        QCOMPARE(ledgerRows(server, "WD", 7), 2L);
        QCOMPARE(ledgerRows(server, "RT", 7), 1L);
        QCOMPARE(ledgerRows(server, "TP", 7), 1L);
        QCOMPARE(program.ends(), 0);
    }

    // Issued: the boxes B1 of transfer 7 at 400.00; the kits of transfer 11, K2 at 122.00 and K1 at 30.00. A kit's
    // components share its value by their own value at the source: 6 A1 at 2.00 and 8 B1PC at 2.80, 12.00 to
    // 22.40; K1's only component, A1, takes all of it.
    void whatIsTakenAsPiecesKeepsItsValue_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("issuedItem"); // the item taken as pieces; empty: every line of the transfer
        QTest::addColumn<QString>("costless"); // items whose cost is removed first
        QTest::addColumn<QStringList>("received"); // item=value in ten-thousandths
        QTest::newRow("boxes into pairs") << "NEW" << 7 << "B1"
                                          << "" << QStringList{"B1PC=4000000"};
        // Worked: K2's 122.00 is split 12.00 : 22.40, so A1 gets 122 × 12 / 34.40 = 42.5581 and
        // B1PC gets 79.4419; A1 also takes all of K1's 30.00, which makes 72.5581 in all.
        QTest::newRow("kits into their components") << "20-11" << 11 << ""
                                                    << "" << QStringList{"A1=725581", "B1PC=794419"};
        // With no cost on either component, K2's 122.00 splits into 61.00 and 61.00, and A1 adds
        // K1's 30.00 to reach 91.00.
        QTest::newRow("components without a cost share equally")
            << "20-11" << 11 << ""
            << "'A1', 'B1PC'" << QStringList{"A1=910000", "B1PC=610000"};
    }

    void whatIsTakenAsPiecesKeepsItsValue()
    {
        QFETCH(QString, number);
        QFETCH(int, record);
        QFETCH(QString, issuedItem);
        QFETCH(QString, costless);
        QFETCH(QStringList, received);
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        receivingtest::kitTransfer(server);
        // The cost is cleared in both places it is kept, the item master and the per-location
        // stock, so neither can serve as the component's value.
        if (!costless.isEmpty()) {
            server.exec("UPDATE INVENTORY..tbInvMaster SET AverageCost = NULL WHERE ItemID IN ("
                + costless.toStdString() + ")");
            server.exec(
                "UPDATE INVENTORY..tbInvent SET AverageCost = 0 WHERE ItemID IN (" + costless.toStdString() + ")");
        }
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QVERIFY(acknowledge(program, number, {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Ok, ui::Answer::No}));
        QCOMPARE(header(server, record, "Status"), std::string("P"));

        // All the value issued at the source must arrive: the record's TP rows add up to the same
        // amount. Only items with a nonzero TP value are put in byItem.
        const int64_t issued = receivingtest::ledgerValue(server, "WD", record, issuedItem.toStdString());
        QVERIFY(issued > 0);
        QCOMPARE(receivingtest::ledgerValue(server, "TP", record), issued);
        QStringList byItem;
        for (const char* item : {"A1", "B1PC"})
            if (const int64_t value = receivingtest::ledgerValue(server, "TP", record, item))
                byItem << QString::fromLatin1(item) + "=" + QString::number(value);
        QCOMPARE(byItem, received);
    }

    // A ward consumes what it receives, its kit's components as its whole lines; a pharmacy keeps them in stock.
    // Either way the header records who acknowledged and when.
    void aWardConsumesWhatAStockKeepingTargetReceives_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<double>("targetA1"); // before: ward 0, pharmacy 5
        QTest::addColumn<long>("receipts");
        // A ward gets no TP or RT rows; the pharmacy gets one TP row and, as checked below, two RT
        // rows.
        QTest::newRow("ward") << "30" << 0.0 << 0L;
        QTest::newRow("pharmacy") << "21" << 16.0 << 1L;
    }

    void aWardConsumesWhatAStockKeepingTargetReceives()
    {
        QFETCH(QString, target);
        QFETCH(double, targetA1);
        QFETCH(long, receipts);
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        // Points transfer 8 at the target of the row, so the same kit transfer, 20-8, is received
        // once by a ward and once by a pharmacy.
        server.exec("UPDATE INVENTORY..tbInvWithdrawHeader SET TargetLocationID = '" + target.toStdString()
            + "' WHERE RecordNumber = 8");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Taken before acknowledging; PostedDate must fall within a minute of it, which leaves
        // room for a slow run.
        const auto started = core::DateTime::now();
        QVERIFY(acknowledge(program, "20-8", {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Ok, ui::Answer::No}));
        QCOMPARE(program.prompter().shownTexts(), (QStringList{kAcknowledge, kKitsIntoPieces, kTransferred, kPrint}));
        QCOMPARE(header(server, 8, "Status"), std::string("P"));
        QCOMPARE(header(server, 8, "PostedBy"), std::string("1001"));
        const core::DateTime posted
            = scalar(server, "SELECT PostedDate FROM INVENTORY..tbInvWithdrawHeader WHERE RecordNumber = 8")
                  .toDateTime();
        QVERIFY(std::abs(posted.serialMs() - started.serialMs()) < 60000);
        QCOMPARE(onHand(server, target.toStdString(), "A1"), targetA1);
        QCOMPARE(ledgerRows(server, "TP", 8), receipts);
        QCOMPARE(ledgerRows(server, "RT", 8), 2 * receipts);
        // Whatever the target, the source location 20 ends with 9 K1, and the kit transfer row is
        // marked posted.
        QCOMPARE(onHand(server, "20", "K1"), 9.0);
        QCOMPARE(scalar(server, "SELECT Status FROM INVENTORY..tbInvWDKitItemTransfer").toText(), std::string("P"));
    }

    // The location kinds are stored negated: 0 marks a warehouse or a dispensing area.
    void theReceiptIsPostedUnlessTheTargetIsAWard_data()
    {
        QTest::addColumn<int>("isWarehouse");
        QTest::addColumn<int>("isDispensingArea");
        QTest::addColumn<long>("receipts");
        QTest::newRow("dispensing area") << 1 << 0 << 2L;
        QTest::newRow("warehouse") << 0 << 1 << 2L;
        QTest::newRow("both") << 0 << 0 << 2L;
        QTest::newRow("ward") << 1 << 1 << 0L;
    }

    void theReceiptIsPostedUnlessTheTargetIsAWard()
    {
        QFETCH(int, isWarehouse);
        QFETCH(int, isDispensingArea);
        QFETCH(long, receipts);
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        // Location 21 is the target of transfer 7; only the row with both flags at 1, meaning
        // neither a warehouse nor a dispensing area, counts as a ward.
        server.exec("UPDATE INVENTORY..tbInvLocation SET isWarehouse = " + std::to_string(isWarehouse)
            + ", isDispensingArea = " + std::to_string(isDispensingArea) + " WHERE LocationID = '21'");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // No to pieces, so both lines of transfer 7 are received as they are, which gives two RT
        // rows unless the target is a ward.
        QVERIFY(acknowledge(program, "NEW", {ui::Answer::Yes, ui::Answer::No, ui::Answer::No}));
        QCOMPARE(ledgerRows(server, "WD", 7), 2L);
        QCOMPARE(ledgerRows(server, "RT", 7), receipts);
        // A1 at 21 rises from 5 by the 10 received only when a receipt is posted; the source loses
        // the 10 either way.
        QCOMPARE(onHand(server, "21", "A1"), receipts ? 15.0 : 5.0);
        QCOMPARE(onHand(server, "20", "A1"), 90.0);
    }

    void answeringNoPostsNothingAndClosesTheScreen()
    {
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // No to acknowledging and No to printing: the print question still comes up, no further
        // dialog opens, and the header, stock and ledger stay untouched.
        QVERIFY(acknowledge(program, "NEW", {ui::Answer::No, ui::Answer::No}));
        QCOMPARE(program.prompter().shownTexts(), (QStringList{kAcknowledge, kPrint}));
        QCOMPARE(program.runner().shownDialogs(), (QStringList{"frmLogin", "frmAcknowledgement"}));
        QCOMPARE(header(server, 7, "Status"), std::string("F"));
        QCOMPARE(header(server, 7, "TransNum"), std::string("NEW"));
        QCOMPARE(onHand(server, "20", "A1"), 100.0);
        QCOMPARE(scalar(server, "SELECT COUNT(*) FROM INVENTORY..tbInvLedger").toInt(), int64_t(0));
    }

    // The report printed right after numbering carries the new number; without a posting, the number as listed.
    void printingIsOfferedWhateverTheAnswer_data()
    {
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QString>("printedNumber");
        QTest::addColumn<QString>("status");
        QTest::newRow("acknowledged") << true << "20-7"
                                      << "P";
        QTest::newRow("not acknowledged") << false << "NEW"
                                          << "F";
    }

    void printingIsOfferedWhateverTheAnswer()
    {
        QFETCH(bool, acknowledged);
        QFETCH(QString, printedNumber);
        QFETCH(QString, status);
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QStringList parameters;
        int printedLines = 0;
        // Acknowledged: Yes, then No to pieces, then Yes to printing. Not acknowledged: No, then
        // Yes to printing.
        for (ui::Answer answer : acknowledged ? QList{ui::Answer::Yes, ui::Answer::No, ui::Answer::Yes}
                                              : QList{ui::Answer::No, ui::Answer::Yes})
            program.prompter().queueAnswer(answer);
        const bool closed = onAcknowledgementScreen(program, [&](frmAcknowledgement& screen) {
            // This handler is queued inside action, so it takes the next dialog, the report viewer
            // opened by the Yes to printing, and reads the current report's parameters and rows
            // while the viewer is open.
            program.runner().queue([&](QDialog& viewer) {
                for (const auto& field : printing::CurrentReport->parameterFields())
                    parameters << field.currentValue.value_or(QString());
                printedLines = static_cast<int>(printing::CurrentReport->data().recordCount());
                QCOMPARE(viewer.windowTitle(), QStringLiteral("MRIS Report"));
            });
            select(screen, "NEW");
            find<QPushButton>(screen, "cmdAcknowledge").click();
        });
        // The screen closes after printing whether or not the transfer was posted.
        QVERIFY(closed);
        QCOMPARE(program.runner().shownDialogs(), (QStringList{"frmLogin", "frmAcknowledgement", "frmReportViewer"}));
        // The parameters, in order, are the target location 21, the transfer number and the record
        // number 7; the report has one record per line of transfer 7.
        QCOMPARE(parameters, (QStringList{"21", printedNumber, "7"}));
        QCOMPARE(printedLines, 2);
        QCOMPARE(QString::fromStdString(header(server, 7, "Status")), status);
    }

    void aTransferAcknowledgedMeanwhileIsNotPostedAgain()
    {
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QStringList after;
        const bool closed = onAcknowledgementScreen(program, [&](frmAcknowledgement& screen) {
            select(screen, "NEW");
            // A posting made meanwhile is simulated after the row is selected and before the
            // button is pressed, so the screen must check the status again when the button is
            // pressed.
            server.exec("UPDATE INVENTORY..tbInvWithdrawHeader SET Status = 'P' WHERE RecordNumber = 7");
            find<QPushButton>(screen, "cmdAcknowledge").click();
            after = listed(screen);
            // Instead of posting, the screen says the number is already acknowledged, reloads the
            // list without NEW and stays open.
            QVERIFY(screen.isVisible());
        });
        QVERIFY(!closed);
        QCOMPARE(program.prompter().shownTexts(), QStringList{kAlready});
        QCOMPARE(after, QStringList{"20-8"});
        QCOMPARE(onHand(server, "20", "A1"), 100.0);
    }

    void anEmptyListAcknowledgesNothing()
    {
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        // With no locations for the user, no transfer waits for them, and pressing Acknowledge on
        // the empty list must bring up no box.
        server.exec("DELETE FROM INVENTORY..tbInvUserLocation");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        onAcknowledgementScreen(program, [&](frmAcknowledgement& screen) {
            QCOMPARE(listed(screen), QStringList());
            find<QPushButton>(screen, "cmdAcknowledge").click();
        });
        QCOMPARE(program.prompter().shownTexts(), QStringList());
    }

    void theNotifierShowsBlinksAndHidesWhenNothingIsLeft()
    {
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        // Switch 93 turns the notifier on; with transfers waiting, the button shows and its blink
        // timer runs.
        server.switchOn(93);
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        auto& button = program.find<QPushButton>("cmdAcknowledge");
        QVERIFY(!button.isHidden());
        QVERIFY(form.tmrBlinkAcknowledge().isActive());
        // The tick is called directly rather than waited for. It swaps the button between white
        // and green, and it leaves alone a colour it did not set, as the red one shows.
        form.acknowledgeNotifier().tmrBlinkAcknowledge_Timer();
        QCOMPARE(button.styleSheet(), QStringLiteral("background-color: #FFFFFF"));
        form.acknowledgeNotifier().tmrBlinkAcknowledge_Timer();
        QCOMPARE(button.styleSheet(), QStringLiteral("background-color: #80FF80"));
        button.setStyleSheet(QStringLiteral("background-color: #FF0000"));
        form.acknowledgeNotifier().tmrBlinkAcknowledge_Timer();
        QCOMPARE(button.styleSheet(), QStringLiteral("background-color: #FF0000"));

        // Yes, then No to pieces, then No to printing; the button hides and the blink timer stops
        // only once no transfer is left waiting.
        acknowledge(program, "NEW", {ui::Answer::Yes, ui::Answer::No, ui::Answer::No});
        QVERIFY2(!button.isHidden(), "20-8 still waits");
        acknowledge(program, "20-8", {ui::Answer::Yes, ui::Answer::No, ui::Answer::No});
        QVERIFY(button.isHidden());
        QVERIFY(!form.tmrBlinkAcknowledge().isActive());
        QCOMPARE(program.ends(), 0);
    }

    void theNotifierStaysHidden_data()
    {
        QTest::addColumn<bool>("switch93");
        QTest::addColumn<bool>("userHasLocations");
        QTest::newRow("Switch93 off") << false << true;
        QTest::newRow("no location of the user") << true << false;
    }

    void theNotifierStaysHidden()
    {
        QFETCH(bool, switch93);
        QFETCH(bool, userHasLocations);
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        if (switch93)
            server.switchOn(93);
        if (!userHasLocations)
            server.exec("DELETE FROM INVENTORY..tbInvUserLocation");
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        QVERIFY(program.find<QPushButton>("cmdAcknowledge").isHidden());
        QVERIFY(!form.tmrBlinkAcknowledge().isActive());
        // In both rows the button stays hidden and does not blink; tmrAcknowledge runs whenever
        // Switch 93 is on, even when the user has no location.
        QCOMPARE(form.tmrAcknowledge().isActive(), switch93);
    }
};

QTEST_MAIN(AcknowledgementScreenTest)
#include "AcknowledgementScreenTest.moc"
