/*
 * Runs the program from launch to its main screen on a fixture server and checks how start-up ends
 * in each case. The cases are a cancelled login, a missing hospital row, a stored default
 * location, credentials given as options, and switch rows that cannot be read. launch takes a
 * login-dialog handler and returns the window and exit code. start logs in directly with a folder,
 * user and password. The prompter records every message box, so each test can require an exact
 * list of texts, often an empty one.
 */
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "app/SettingsStore.h"
#include "ui/DataCombo.h"

#include <QDateTimeEdit>
#include <QTimer>
#include <QtTest>

using requesttest::RunningProgram;
using requesttest::wards;
using testing_support::FixtureServer;

/** The program from its start to the shown main screen, on a fixture server: what a cancelled login, a missing
 *  hospital row, the stored default location and the switch rows lead to. */
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void aCancelledLoginEndsSilently()
    {
        FixtureServer server;
        wards(server);
        RunningProgram program;
        // The handler rejects the login dialog, so launch returns without a main window.
        const auto& started = program.launch([](QDialog& login) { login.reject(); });
        QVERIFY(!started.window);
        // Cancelling counts as a normal end: exit code 0 and no message box.
        QCOMPARE(started.exitCode, 0);
        QCOMPARE(program.prompter().shownTexts(), QStringList());
    }

    void withoutAHospitalRowTheScreenOpensWithAnEmptyDate()
    {
        FixtureServer server;
        wards(server);
        server.exec("DELETE FROM INVENTORY..tbHospitalInfo");
        // Switch 93 is turned on so that the acknowledge timer can show the switches were read
        // even though the hospital load failed.
        server.switchOn(93);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QCOMPARE(program.prompter().shownTexts(), QStringList{"An error occured while loading hospital information."});
        QCOMPARE(program.ends(), 0);
        // With no hospital row the transaction date is left blank instead of being filled in.
        QCOMPARE(program.find<QDateTimeEdit>("txtTransDate").text().trimmed(), QString());
        QVERIFY(program.find<QTimer>("tmrAcknowledge").isActive()); // the switches were still loaded
    }

    void theStoredDefaultLocationIsTheRequestingUnit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a unit of the user") << "31"
                                            << "31"
                                            << "WARD B";
        // The stored 32 is not a unit of user 1001, so it is dropped: the target combo is left
        // with no bound value and no text.
        QTest::newRow("another user's unit: ignored") << "32" << QString() << QString();
    }

    void theStoredDefaultLocationIsTheRequestingUnit()
    {
        QFETCH(QString, stored);
        QFETCH(QString, unit);
        QFETCH(QString, shown);
        FixtureServer server;
        wards(server);
        RunningProgram program;
        // Saved before start because the stored default is read while the main screen is built.
        app::SaveSetting("Inventory Request", "Settings", "DefaultLocation", stored);
        program.start(server.folder(), "1001", "DEMO1234");
        auto& combo = program.find<ui::DataCombo>("cboTargetLocation");
        QCOMPARE(combo.BoundText(), unit);
        QCOMPARE(combo.Text(), shown);
    }

    void aUserOnTheCommandLineIsAskedLikeAnyOther()
    {
        FixtureServer server;
        wards(server);
        RunningProgram program;
        app::ProgramOptions options;
        options.server = server.folder();
        options.user = "1001";
        options.password = "DEMO1234";
        // A run given only a server, user and password still leaves its message boxes to the user.
        QVERIFY(!modInventory::answersBoxesItself(options));
        // With credentials in the options, no dialog is shown at all, so the empty login handler
        // is never called.
        QVERIFY(program.launch({}, options).window);
        QCOMPARE(program.runner().shownDialogs(), QStringList());
        // Answering No to the exit question must keep the main window open.
        program.prompter().queueAnswer(ui::Answer::No);
        program.find<QPushButton>("cmdExit").click();
        QVERIFY(program.form().isVisible());
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Are you sure you want to exit without saving?"});

        // Only runs that nobody watches answer for themselves.
        options.smokeShotPath = "shot.png";
        // Setting a screenshot path turns the same options into a run that answers its own boxes.
        QVERIFY(modInventory::answersBoxesItself(options));
    }

    void aSwitchRowThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("another program's key: ignored") << "5000" << true;
        QTest::newRow("a switch of this program: start-up stops") << "93" << false;
    }

    void aSwitchRowThatCannotBeRead()
    {
        QFETCH(QString, key);
        QFETCH(bool, opens);
        FixtureServer server;
        wards(server);
        // 'MAYBE' is a value the program cannot read as a switch setting; only the key differs
        // between the two rows.
        server.exec(
            "INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue) VALUES ('" + key.toStdString() + "', 'MAYBE')");
        RunningProgram program;
        // The login is filled in and confirmed through its OK button, so the switch rows are read
        // as they are in a real start.
        const auto& started = program.launch([folder = server.folder()](QDialog& login) {
            testing_support::fillLogin(login, folder, "1001", "DEMO1234");
            login.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        QCOMPARE(started.window != nullptr, opens);
        // A bad row under one of this program's keys stops start-up with exit code 1 and a single
        // message naming the bad value; a bad row under another key is skipped.
        QCOMPARE(started.exitCode, opens ? 0 : 1);
        QCOMPARE(program.prompter().shownTexts().size(), opens ? 0 : 1);
        if (!opens)
            QVERIFY2(program.prompter().shownTexts().at(0).contains("MAYBE"),
                qPrintable(program.prompter().shownTexts().at(0)));
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
