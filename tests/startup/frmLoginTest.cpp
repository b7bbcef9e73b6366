/*
 * Drives the login dialog against a fake server through a scripted modal runner and a scripted
 * prompter, checking refusals and where focus lands after each, Enter moving from field to field,
 * cancel, the remembered server and user, preset logins that skip the dialog, the department
 * refusal, how a quote in the employee code is sent, and how a SQL Server login is joined to a
 * connection string. init sets an opener under which only the server text "fake" opens a
 * connection; any other text throws the folder error that the dialog shows. Each test's script
 * runs while ShowMain holds the dialog open, and the assertions after ShowMain read what that run
 * left behind.
 */
#include "startup/frmLogin.h"

#include "FakeLogin.h"
#include "LoginDialog.h"
#include "app/SettingsStore.h"
#include "app/clsCurrentUser.h"
#include "ui/ModalRunner.h"
#include "ui/ScriptedPrompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using testing_support::fillLogin;
using testing_support::press;

/** The login component's dialog: refused, retried, cancelled, and what it remembers. */
class frmLoginTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // One temporary folder serves the whole test object, so the settings file carries over
        // from test to test.
        QVERIFY(m_settings.isValid());
        app::useSettingsFile(m_settings.filePath("settings.ini"));
        m_user = std::make_unique<Tavrin_User::clsCurrentUser>();
        m_user->PasswordDeptCode = "4";
        m_user->setLoginScreen(&startup::showLogin);
        // "fake" returns the FakeConnection prepared by loginServer; any other text throws
        // db::Error, whose message the first test expects word for word for "nowhere".
        m_user->setServerOpener([](const std::string& server) {
            if (server != "fake")
                throw db::Error(0, "test", "The server folder " + server + " does not exist.");
            return std::unique_ptr<db::Connection>(testing_support::loginServer());
        });
    }

    void cleanup()
    {
        m_user.reset();
        app::useSettingsFile({});
    }

    // Three refusals come in turn: an unknown server folder, an empty employee code and a wrong
    // password. After each one, focus goes to the field the message names, and after the last the
    // password field is empty while the SQL Server frame stays hidden.
    void aWrongPasswordSaysSoAndTheUserTriesAgain()
    {
        ui::ScopedScriptedPrompter prompter;
        ui::ScopedScriptedModalRunner runner;
        // Starts as true so that the check further down fails unless the script reached the read.
        bool sqlServerFrameShown = true;
        QStringList focused; // after each refusal: the field its message names
        runner->queue([&](QDialog& dialog) {
            fillLogin(dialog, "nowhere", "0001", "demo");
            press(dialog, "cmdOK");
            focused << dialog.focusWidget()->objectName();
            fillLogin(dialog, "fake", "", "demo");
            press(dialog, "cmdOK");
            focused << dialog.focusWidget()->objectName();
            fillLogin(dialog, "fake", "0001", "wrong");
            press(dialog, "cmdOK");
            focused << dialog.focusWidget()->objectName();
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.findChild<QLineEdit*>("txtPassword")->text(), QString());
            sqlServerFrameShown = dialog.findChild<QWidget*>("frameSqlServer")->isVisible();
            fillLogin(dialog, "fake", "0001", "demo");
            press(dialog, "cmdOK");
        });
        m_user->ShowMain();

        // A single dialog stays open for all four attempts.
        QCOMPARE(runner->shownDialogs(), QStringList{"frmLogin"});
        QCOMPARE(prompter->shownTexts(),
            (QStringList{"The server folder nowhere does not exist.", "Type your employee code.",
                "The employee code or the password is not correct."}));
        QCOMPARE(focused, (QStringList{"txtServer", "txtEmployeeCode", "txtPassword"}));
        QVERIFY(!sqlServerFrameShown);
        QVERIFY(m_user->Connected());
        QCOMPARE(m_user->Employeecode(), std::string("0001"));
        // ServerName here is the fake connection's serverName, not the typed text.
        QCOMPARE(m_user->Employeename(), std::string("Cruz, Ana"));
        QCOMPARE(m_user->ServerName(), std::string("fake-server"));
        // Only after the accepted attempt are the server text and the employee code saved.
        QCOMPARE(app::GetSetting("Inventory Request", "Login", "Server"), QStringLiteral("fake"));
        QCOMPARE(app::GetSetting("Inventory Request", "Login", "User"), QStringLiteral("0001"));
    }

    // Enter moves from field to field as on the main screen; the password's Enter logs in.
    void enterMovesOnAndTheLastFieldLogsIn()
    {
        ui::ScopedScriptedPrompter prompter;
        ui::ScopedScriptedModalRunner runner;
        QStringList focused;
        runner->queue([&](QDialog& dialog) {
            // The fields are emptied first because an earlier test may have saved a server and
            // user that the dialog would show, and keyClicks would add to that text.
            fillLogin(dialog, "", "", "");
            dialog.findChild<QLineEdit*>("txtServer")->setFocus();
            // Focus is read again on each pass, so the list records where each Enter moved it.
            for (const char* typed : {"fake", "0001", "demo"}) {
                QWidget* field = dialog.focusWidget();
                focused << field->objectName();
                QTest::keyClicks(field, typed);
                QTest::keyClick(field, Qt::Key_Return);
            }
        });
        m_user->ShowMain();
        QCOMPARE(focused, (QStringList{"txtServer", "txtEmployeeCode", "txtPassword"}));
        // No box at all: a login made with Enter meets no refusal.
        QCOMPARE(prompter->shownTexts(), QStringList());
        QVERIFY(m_user->Connected());
        QCOMPARE(m_user->Employeecode(), std::string("0001"));
    }

    void cancelLeavesTheUserDisconnected()
    {
        ui::ScopedScriptedModalRunner runner;
        runner->queue([](QDialog& dialog) {
            fillLogin(dialog, "fake", "0001", "demo");
            press(dialog, "cmdCancel");
        });
        m_user->ShowMain();
        QVERIFY(!m_user->Connected());
        QVERIFY(m_user->lastError().isEmpty());
    }

    void theDialogStartsWithTheRememberedServerAndUser()
    {
        // Saved before ShowMain so the dialog starts with them; cancel then closes it without a
        // login that could save new values.
        app::SaveSetting("Inventory Request", "Login", "Server", "fake");
        app::SaveSetting("Inventory Request", "Login", "User", "0001");
        ui::ScopedScriptedModalRunner runner;
        QString server;
        QString user;
        runner->queue([&](QDialog& dialog) {
            server = dialog.findChild<QLineEdit*>("txtServer")->text();
            user = dialog.findChild<QLineEdit*>("txtEmployeeCode")->text();
            press(dialog, "cmdCancel");
        });
        m_user->ShowMain();
        QCOMPARE(server, QStringLiteral("fake"));
        QCOMPARE(user, QStringLiteral("0001"));
    }

    void aPresetLoginNeedsNoDialog()
    {
        ui::ScopedScriptedModalRunner runner;
        // A preset login is tried by ShowMain without showing the dialog; with a wrong password
        // the refusal text is kept in lastError.
        m_user->setPresetLogin({"fake", "0001", "demo", "", ""});
        m_user->ShowMain();
        QVERIFY(m_user->Connected());
        QVERIFY(runner->shownDialogs().isEmpty());

        m_user->setPresetLogin({"fake", "0001", "guess", "", ""});
        m_user->ShowMain();
        QVERIFY(!m_user->Connected());
        QCOMPARE(m_user->lastError(), QStringLiteral("The employee code or the password is not correct."));
    }

    void anEmployeeWithoutAccessIsRefused()
    {
        auto server = testing_support::loginServer();
        // The access statement is answered with an EmployeeID column and no rows, so the password
        // matches but the access check finds nothing.
        server->answer(testing_support::kAccessStatement, testing_support::rows({"EmployeeID"}));
        // The opener must be copyable while the connection can only be moved, so a shared holder
        // carries it and the single open moves it out.
        auto holder = std::make_shared<std::unique_ptr<testing_support::FakeConnection>>(std::move(server));
        m_user->setServerOpener([holder](const std::string&) { return std::move(*holder); });
        QCOMPARE(m_user->attemptLogin({"fake", "0001", "demo", "", ""}),
            QStringLiteral("This employee may not use Inventory Request."));
        QVERIFY(!m_user->Connected());
    }

    void quotesInTheEmployeeCodeCannotAlterTheStatement()
    {
        // This FakeConnection has no answers, so the first lookup is recorded and then fails,
        // which is why exactly one statement is expected and no access check follows.
        auto server = std::make_unique<testing_support::FakeConnection>();
        auto statements = std::make_shared<std::vector<std::string>>();
        server->setTraceHook([statements](const std::string& sql) { statements->push_back(sql); });
        auto holder = std::make_shared<std::unique_ptr<testing_support::FakeConnection>>(std::move(server));
        m_user->setServerOpener([holder](const std::string&) { return std::move(*holder); });
        m_user->attemptLogin({"fake", "x' OR '1'='1", "demo", "", ""});
        QVERIFY(!m_user->Connected());
        QCOMPARE(statements->size(), size_t(1));
        // The employee code is written into the text with each quote doubled, so "x' OR '1'='1"
        // stays one literal, while the password is sent as the "?" parameter.
        QCOMPARE(statements->front(),
            std::string("SELECT EmployeeID, LastName, FirstName FROM PASSWORD..tbPasswordMain "
                        "WHERE EmployeeID = 'x'' OR ''1''=''1' AND Password = ?"));
    }

    void theSqlServerLoginJoinsTheConnectionString()
    {
        // The login is appended as UID and a braced PWD with a closing semicolon, and the braces
        // keep the semicolon in "p;w" inside the value.
        QCOMPARE(app::withSqlServerLogin("odbc:Driver=FreeTDS;Server=h", "inv", "p;w"),
            std::string("odbc:Driver=FreeTDS;Server=h;UID=inv;PWD={p;w};"));
        // A text that already carries UID and PWD is returned unchanged, keeping its own login.
        QCOMPARE(app::withSqlServerLogin("odbc:Driver=FreeTDS;UID=sa;PWD=x", "inv", "y"),
            std::string("odbc:Driver=FreeTDS;UID=sa;PWD=x"));
        // A plain server folder path is returned unchanged.
        QCOMPARE(app::withSqlServerLogin("/srv/demo", "inv", "y"), std::string("/srv/demo"));
    }

private:
    // Holds the settings file for the lifetime of the test object.
    QTemporaryDir m_settings;
    // Made afresh in init, with its department, dialog and opener, and reset in cleanup.
    std::unique_ptr<Tavrin_User::clsCurrentUser> m_user;
};

QTEST_MAIN(frmLoginTest)
#include "frmLoginTest.moc"
