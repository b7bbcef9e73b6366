/*
 * Drives two small dialogs of the main screen against a fixture database and a running program.
 * These are the default-location dialog, reached through a password by double-clicking the logo,
 * and the supervisor confirmation dialog. Each test seeds rows with hospital or exec and starts
 * the program logged in as 1001. It queues one handler per modal dialog it expects; the runner
 * calls the handlers in order as each dialog appears. Afterwards the test compares the dialogs
 * shown, the prompter's message texts, the in-memory state and the settings store with the data
 * row.
 */
#include "dialogs/frmDeletePassword.h"
#include "request/LocationHandlers.h"

#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "app/SettingsStore.h"
#include "ui/DataCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards, with the outpatient-department password OPD-1 unless a test gives another.
void hospital(FixtureServer& server, const std::string& opdPassword = "'OPD-1'")
{
    requesttest::wards(server);
    // opdPassword is pasted into the statement as SQL, so callers pass a quoted literal such as
    // 'OPD-1', or the bare word NULL to store no password at all.
    server.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, OPDPassword) VALUES ('FIXTURE HOSPITAL', "
        + opdPassword + ")");
}

void typeAndEnter(QDialog& dialog, const char* box, const QString& text)
{
    // The box is found by object name, the text is typed key by key, and Return is pressed in that
    // same box, so the dialog sees the entry finished as a user would finish it.
    auto* edit = dialog.findChild<QLineEdit*>(box);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString storedDefault()
{
    return app::GetSetting(QStringLiteral("Inventory Request"), QStringLiteral("Settings"),
        QStringLiteral("DefaultLocation"), QStringLiteral("<none>"));
}

} // namespace

/** The small dialogs of the main screen: the default location behind the logo, and the supervisor's
 *  confirmation. */
class SmallDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void theDefaultLocationIsSavedAndUsedByTheNextList_data()
    {
        // Goes verbatim into the hospital row, quotes included, so the value NULL leaves the
        // hospital without an OPD password.
        QTest::addColumn<QString>("opdPassword"); // as SQL
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen"); // "" closes the location dialog without OK
        // Object names of the modal dialogs in the order they appear after login;
        // frmDefaultLocation appears only once the password is accepted.
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("defaultLocation");
        const QStringList both{"frmPassword", "frmDefaultLocation"};
        QTest::newRow("password given, ward B chosen") << "'OPD-1'"
                                                       << "OPD-1"
                                                       << "WARD B" << both << QStringList{} << "31";
        // The typed password differs only in letter case and is still refused: the location dialog
        // never opens and the default stays 30.
        QTest::newRow("wrong password: nothing opens") << "'OPD-1'"
                                                       << "opd-1"
                                                       << "" << QStringList{"frmPassword"} << QStringList{} << "30";
        // An empty entry is refused even where the hospital stores no password, so a NULL password
        // never matches an empty one.
        QTest::newRow("no password typed where the hospital has none")
            << "NULL"
            << ""
            << "" << QStringList{"frmPassword"} << QStringList{} << "30";
        QTest::newRow("closed without OK") << "'OPD-1'"
                                           << "OPD-1"
                                           << "" << both << QStringList{} << "30";
        // WARD Z is not among the user's locations, so pressing OK with it saves nothing, and no
        // message box is shown either.
        QTest::newRow("a location that does not exist is refused") << "'OPD-1'"
                                                                   << "OPD-1"
                                                                   << "WARD Z" << both << QStringList{} << "30";
    }

    void theDefaultLocationIsSavedAndUsedByTheNextList()
    {
        QFETCH(QString, opdPassword);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, messages);
        QFETCH(QString, defaultLocation);
        FixtureServer server;
        hospital(server, opdPassword.toStdString());
        RunningProgram program;
        // Written before start so that the program reads 30 as the default so far, which the
        // location dialog shows as WARD A.
        app::SaveSetting("Inventory Request", "Settings", "DefaultLocation", "30");
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        // The first handler answers the password prompt and the second the location dialog. Both
        // capture the fetched values by reference, which holds because both dialogs open and close
        // inside the double-click below.
        program.runner().queue([&](QDialog& password) { typeAndEnter(password, "txtPassword", typed); });
        program.runner().queue([&](QDialog& location) {
            auto* combo = location.findChild<ui::DataCombo*>("cboDefaultLocation");
            QCOMPARE(combo->Text(), QStringLiteral("WARD A")); // the default so far
            QCOMPARE(combo->count(), 2); // the user's own locations
            if (chosen.isEmpty())
                return;
            combo->setEditText(chosen);
            location.findChild<QPushButton*>("cmdOK")->click();
        });
        // The double-click on the logo label starts the whole chain; the checks below read its
        // results only after it returns.
        QTest::mouseDClick(&program.find<QLabel>("Picture2"), Qt::LeftButton);
        QCOMPARE(program.runner().shownDialogs().mid(1), dialogs); // after the login
        QCOMPARE(program.prompter().shownTexts(), messages);
        // The default is checked both in the running state and in the settings store, so a value
        // kept in memory but never written fails, and so does the reverse.
        QCOMPARE(QString::fromStdString(app::state().DefaultLocation), defaultLocation);
        QCOMPARE(storedDefault(), defaultLocation);
        // Rebuilding the location lists shows that the saved default becomes the target location
        // of the next list, not only a stored value.
        form.locations().ResetLocations();
        QCOMPARE(program.find<ui::DataCombo>("cboTargetLocation").BoundText(), defaultLocation);
    }

    void theSupervisorConfirms_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("key"); // pressed in the password box
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the supervisor's password") << "1002"
                                                   << "SUPER123" << int(Qt::Key_Return) << true << QStringList{};
        // Blanks around both the user ID and the password are accepted, so both are trimmed before
        // they are compared.
        QTest::newRow("blanks around both") << " 1002 "
                                            << " SUPER123 " << int(Qt::Key_Return) << true << QStringList{};
        QTest::newRow("a wrong password")
            << "1002"
            << "SUPER124" << int(Qt::Key_Return) << false << QStringList{"Invalid Password."};
        // A user ID holding a quote and a comment marker must be refused like any wrong password
        // instead of changing the statement.
        QTest::newRow("a code that would end the statement")
            << "1002' --"
            << "ANYTHING" << int(Qt::Key_Return) << false << QStringList{"Invalid Password."};
        QTest::newRow("a password no stored one can hold")
            << "1002" << QString::fromUtf8("\u5BC6") << int(Qt::Key_Return) << false
            << QStringList{"Invalid Password."};
        // A correct login of 1001 is still refused, because the test's own insert gives 1001 no
        // verify right and gives it only to 1002.
        QTest::newRow("the password of an employee who may not verify")
            << "1001"
            << "DEMO1234" << int(Qt::Key_Return) << false << QStringList{"Employee 1001 may not verify requests."};
        // Escape closes the dialog with nothing confirmed and no message shown.
        QTest::newRow("Escape") << "1002"
                                << "SUPER123" << int(Qt::Key_Escape) << false << QStringList{};
    }

    void theSupervisorConfirms()
    {
        QFETCH(QString, userId);
        QFETCH(QString, password);
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, messages);
        FixtureServer server;
        hospital(server);
        server.exec("INSERT INTO INVENTORY..tbInvUserSettings (UserID, isVerifyInventoryRequest) VALUES ('1001', 0), "
                    "('1002', 1)");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        frmDeletePassword dialog;
        std::vector<std::string> statements;
        // The hook is installed after start, so the login's statements are not inspected, only
        // those the confirmation dialog sends.
        app::InvConnection().setTraceHook([&](const std::string& sql) { statements.push_back(sql); });
        bool stayedOpen = false;
        // Runs while the dialog is modal. It checks that focus starts in the user box and that
        // Return moves it to the password box, then records whether the last key left the dialog
        // visible.
        program.runner().queue([&](QDialog& shown) {
            QVERIFY(shown.findChild<QLineEdit*>("txtUserID")->hasFocus());
            typeAndEnter(shown, "txtUserID", userId);
            auto* box = shown.findChild<QLineEdit*>("txtPassword");
            QVERIFY(box->hasFocus());
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            box->insert(password); // keyClicks types Latin-1 only
            QTest::keyClick(box, Qt::Key(key));
            stayedOpen = shown.isVisible();
        });
        // Blocks until the dialog closes, with the queued handler driving it.
        ui::ModalRunner::instance().run(dialog);
        QCOMPARE(dialog.OKCharge(), confirmed);
        QCOMPARE(dialog.VerifyID(), confirmed ? std::string("1002") : std::string());
        QCOMPARE(program.prompter().shownTexts(), messages);
        // A refusal shows a message and keeps the dialog open for another try; success and Escape
        // both close it.
        QCOMPARE(stayedOpen, !messages.isEmpty());
        for (const auto& sql : statements) // a trace never sees the password, typed or scrambled
            QVERIFY2(sql.find("SUPER") == std::string::npos && sql.find("'5B") == std::string::npos, sql.c_str());
    }
};

QTEST_MAIN(SmallDialogsTest)
#include "SmallDialogsTest.moc"
