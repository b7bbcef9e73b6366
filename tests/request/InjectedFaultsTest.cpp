// The program's connection fails at the k-th statement of an action, for every k, on the main screen: the stored
// rows of all four databases must be as they were before the action, and the failure must be told.
#ifndef Q_MOC_RUN // moc cannot read the access layer's headers
#include "FailingConnection.h"
#endif
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Transfers.h"
#include "Wards.h"
#include "db/ConnectionFactory.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <functional>

using requesttest::RunningProgram;
using testing_support::FailingConnection;
using testing_support::FixtureServer;

namespace {

using Step = std::function<void(RunningProgram&)>;

// Starts the count of statements again from the next one: a step that first waits on a dialog whose own check is
// not part of the action (the supervisor's password) calls it once the dialog is through.
std::function<void()> countFromHere;

/** What the runs of one action gave: how many statements it sends up to its commit, the failures after which the
 *  stored rows differed from before, those the program did not report (in its error box, or the screen's), and
 *  those its support log does not hold with the failed statement and the user. */
struct Outcome {
    int statements = 0;
    QStringList changed;
    QStringList untold;
    QStringList unlogged;
};

bool logHolds(const QString& log, const std::string& statement)
{
    // A field's further lines are indented under the entry.
    const QString field
        = QStringLiteral("    statement: ") + QString::fromStdString(statement).replace(u'\n', "\n        ");
    return log.contains(QStringLiteral(" user=1001 ")) && log.contains(QStringLiteral("injected failure"))
        && log.contains(field) && !log.contains(QStringLiteral("DEMO1234"))
        && !log.contains(QStringLiteral("SUPER123"));
}

// Starts the program afresh for each k, so that every run begins from the same screen. The first run whose
// failure comes after the action committed its work (a failed refresh of the list) ends the series: the statements
// after it only read.
Outcome failEachStatement(FixtureServer& server, const Step& prepare, const Step& act)
{
    Outcome outcome;
    FailingConnection* failing = nullptr;
    db::setConnectionWrapper([&](std::unique_ptr<db::Connection> opened) -> std::unique_ptr<db::Connection> {
        auto wrapped = std::make_unique<FailingConnection>(std::move(opened));
        failing = wrapped.get();
        return wrapped;
    });
    for (int k = 1; k <= 200; ++k) {
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        prepare(program);
        const std::string before = server.everyRow();
        countFromHere = [&] { failing->failAt(k); };
        countFromHere();
        act(program);
        if (!failing->failed() || failing->failedAfterCommit()) {
            outcome.statements = k - 1;
            break;
        }
        const QString statement = QString::number(k) + ": " + QString::fromStdString(failing->statements().back());
        if (server.everyRow() != before)
            outcome.changed << statement;
        const bool told = program.ends() == 1
            || program.prompter().shownTexts().join(u'\n').contains(QStringLiteral("injected failure"));
        if (!told)
            outcome.untold << statement;
        // The k-th statement failed; the screens may run more after it.
        if (!logHolds(program.log(), failing->statements().at(k - 1)))
            outcome.unlogged << statement;
    }
    db::setConnectionWrapper({});
    countFromHere = nullptr;
    return outcome;
}

void selectListed(RunningProgram& program, const QString& document)
{
    auto& grid = program.find<ui::FlexGrid>("grdRequestList");
    for (int row = 1; row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, 1) == document)
            grid.setRow(row);
}

// Request 10 of two lines from ward A, and at Q7XB its request order RO-2026-1 of one line; users 1001 and 1002 may
// verify.
void savedRequest(FixtureServer& server)
{
    server.exec("INSERT INTO INVENTORY..tbInvUserSettings (UserID, isVerifyInventoryRequest) VALUES ('1001', 1), "
                "('1002', 1)");
    server.exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'BOX')");
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID) VALUES "
                "('1001', 'GAUZE', '4X4', 1), ('1002', 'SYRINGE', '5ML', 1)");
    server.exec("INSERT INTO INVENTORY..tbInvCANumber (RONumber) VALUES (1)");
    for (const char* item : {"1001", "1002"})
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, "
                    "ForRetail, isADS, LocationID, TargetLocationID, TransDate, UserID, Remarks) VALUES ('10', '"
            + std::string(item) + "', 2, 1.5, 'Y', 0, '20', '30', '01/10/2026 09:30:00 AM', '1001', 'WARD STOCK')");
    server.exec("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, Qty, "
                "UnitCost, TotalCost, UserID, TransDate, Remarks, ReqType, isPosted) VALUES ('RO-2026-1', '20', "
                "'30', '1002', 5, 2, 10, '1001', '01/10/2026 09:30:00 AM', 'NO STOCK', 0, 0)");
}

} // namespace

class InjectedFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void aFailedActionLeavesEveryStoredRowAsItWas_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<Step>("prepare");
        QTest::addColumn<Step>("act");
        QTest::addColumn<int>("statements"); // up to the commit

        const Step openRequest = [](RunningProgram& program) {
            selectListed(program, "10");
            program.find<QPushButton>("cmdEdit").click();
            program.find<ui::FlexGrid>("grdDetails").setTextMatrix(1, 3, "9");
        };
        const Step save = [](RunningProgram& program) { program.find<QPushButton>("cmdSave").click(); };
        const Step newRequest = [](RunningProgram& program) {
            program.find<QPushButton>("cmdNew").click();
            program.find<ui::DataCombo>("cboLocation").setBoundText("20");
            program.find<ui::DataCombo>("cboTargetLocation").setBoundText("31");
            auto& grid = program.find<ui::FlexGrid>("grdDetails");
            grid.setRows(3);
            const char* cells[] = {"1001", "GAUZE 4X4", "", "3", "1.5000", "4.5000", "Y", "N", "0", ""};
            for (int col = 0; col < 10; ++col)
                grid.setTextMatrix(1, col, cells[col]);
            program.find<QLineEdit>("txtRemarks").setText("WARD B STOCK");
        };
        const Step selectRequest = [](RunningProgram& program) { selectListed(program, "10"); };
        const Step selectOrder = [](RunningProgram& program) {
            program.find<QRadioButton>("optRequestOrder(1)").setChecked(true);
            selectListed(program, "RO-2026-1");
        };
        const Step erase = [](RunningProgram& program) {
            program.prompter().queueAnswer(ui::Answer::Yes);
            program.prompter().queueInput("NO LONGER NEEDED");
            program.find<QPushButton>("cmdDeleteReq").click();
        };
        const Step verify = [](RunningProgram& program) {
            program.runner().queue([](QDialog& supervisor) {
                supervisor.findChild<QLineEdit*>("txtUserID")->setText("1002");
                auto* password = supervisor.findChild<QLineEdit*>("txtPassword");
                password->setText("SUPER123");
                QTest::keyClick(password, Qt::Key_Return);
                countFromHere();
            });
            program.find<QPushButton>("cmdVerify").click();
        };
        QTest::newRow("saving a new request") << "DEMO" << newRequest << save << 17;
        QTest::newRow("saving an opened request again") << "DEMO" << openRequest << save << 16;
        QTest::newRow("saving at Q7XB, with its request order") << "Q7XB" << openRequest << save << 19;
        QTest::newRow("verifying an opened request") << "DEMO" << openRequest << verify << 17;
        QTest::newRow("verifying at Q7XB, with its request order") << "Q7XB" << openRequest << verify << 21;
        QTest::newRow("deleting a request") << "DEMO" << selectRequest << erase << 4;
        QTest::newRow("deleting a request order at Q7XB") << "Q7XB" << selectOrder << erase << 7;
    }

    void aFailedActionLeavesEveryStoredRowAsItWas()
    {
        QFETCH(QString, site);
        QFETCH(Step, prepare);
        QFETCH(Step, act);
        QFETCH(int, statements);
        FixtureServer server;
        requesttest::wards(server);
        server.site(site.toStdString());
        savedRequest(server);
        const Outcome outcome = failEachStatement(server, prepare, act);
        qInfo("%s: %d statements, %lld failures changed stored rows", QTest::currentDataTag(), outcome.statements,
            static_cast<long long>(outcome.changed.size()));
        QCOMPARE(outcome.changed.join("\n"), QString());
        QCOMPARE(outcome.untold, QStringList{});
        QCOMPARE(outcome.unlogged, QStringList{});
        QCOMPARE(outcome.statements, statements);
    }

    // Transfer 20-8 to ward A with its kit received whole, and 20-11 to the pharmacy with its kits received as
    // their components: the whole acknowledgement is the one unit of work. The last run, failing after the commit,
    // acknowledges what every earlier run left waiting, and posts it once.
    void aFailedAcknowledgementLeavesEveryStoredRowAsItWas_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("intoPieces");
        QTest::addColumn<int>("statements"); // up to the commit
        QTest::addColumn<QString>("ledger"); // rows by type after the last run; a ward's receipt is consumption
        QTest::newRow("a kit received whole") << "20-8" << 8 << false << 11 << "WD|3";
        QTest::newRow("kits received as their components") << "20-11" << 11 << true << 18 << "TP|5;WD|2";
    }

    void aFailedAcknowledgementLeavesEveryStoredRowAsItWas()
    {
        QFETCH(QString, number);
        QFETCH(int, record);
        QFETCH(bool, intoPieces);
        QFETCH(int, statements);
        QFETCH(QString, ledger);
        FixtureServer server;
        receivingtest::hospitalWithTransfers(server);
        receivingtest::kitTransfer(server);
        const Step acknowledge = [&](RunningProgram& program) {
            // Acknowledge, kit, print; unscripted, a box takes Yes (or OK), so an error box shifts no answer.
            if (!intoPieces)
                for (ui::Answer answer : {ui::Answer::Yes, ui::Answer::No, ui::Answer::No})
                    program.prompter().queueAnswer(answer);
            program.runner().queue([&](QDialog& screen) {
                // A list that failed to load is not acknowledged from.
                if (!program.prompter().shownTexts().isEmpty())
                    return;
                auto* grid = screen.findChild<ui::FlexGrid*>("grdMRIS");
                for (int row = 1; row < grid->Rows(); ++row)
                    if (grid->TextMatrix(row, 1) == number)
                        grid->setRow(row);
                screen.findChild<QPushButton*>("cmdAcknowledge")->click();
            });
            program.find<QPushButton>("cmdAcknowledge").click();
        };
        const Outcome outcome = failEachStatement(
            server, [](RunningProgram&) {}, acknowledge);
        qInfo("acknowledging a transfer: %d statements, %lld failures changed stored rows", outcome.statements,
            static_cast<long long>(outcome.changed.size()));
        QCOMPARE(outcome.changed.join("\n"), QString());
        QCOMPARE(outcome.untold, QStringList{});
        QCOMPARE(outcome.unlogged, QStringList{});
        QCOMPARE(outcome.statements, statements);
        const std::string r = std::to_string(record);
        QCOMPARE(QString::fromStdString(
                     server.rowsOf("SELECT Status FROM INVENTORY..tbInvWithdrawHeader WHERE RecordNumber = " + r)),
            QStringLiteral("P"));
        QCOMPARE(QString::fromStdString(server.rowsOf("SELECT TransType, COUNT(*) FROM INVENTORY..tbInvLedger WHERE "
                                                      "RecordNumber = "
                     + r + " GROUP BY TransType ORDER BY TransType")),
            ledger);
        if (intoPieces)
            QCOMPARE(
                receivingtest::ledgerValue(server, "TP", record), receivingtest::ledgerValue(server, "WD", record));
    }
};

Q_DECLARE_METATYPE(Step)

QTEST_MAIN(InjectedFaultsTest)
#include "InjectedFaultsTest.moc"
