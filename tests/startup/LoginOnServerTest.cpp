// The login component against the PASSWORD tables of a fixture server, passwords stored scrambled.
#ifndef Q_MOC_RUN // moc cannot read the access layer's headers
#include "FixtureServer.h"
#include "LoginDialog.h"
#include "app/SettingsStore.h"
#include "app/clsCurrentUser.h"
#include "app/modEncryption.h"
#include "startup/frmLogin.h"
#endif
#include "ui/ModalRunner.h"
#include "ui/ScriptedPrompter.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using testing_support::fillLogin;
using testing_support::press;

/** Employees 0001 (password "demo", department 4), 0002 ("Pa$s w0rd'", department 4) and 0003 ("demo", department
 *  7 only) on one server. */
class LoginOnServerTest : public QObject {
    Q_OBJECT

private slots:
    // Builds the fixture server once for every test in this object, under the temporary folder
    // held as a member, so the folder and its three employees outlive the FixtureServer object
    // that wrote them.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_server = m_folder.filePath("server");
        testing_support::FixtureServer server(m_server);
        server.demoUser();
        // This password holds a dollar sign, a blank and a quote; the attempts rows and the trace
        // test type it back to show it is accepted exactly as typed.
        server.user("0002", "DELA PAZ", "MARIA", "Pa$s w0rd'");
        // The fifth argument gives 0003 department 7 only, while init asks for department 4, which
        // is why 0003 with the right password gets the "may not use" refusal.
        server.user("0003", "REYES", "MARIA", "demo", "7");
    }

    // The settings path is the same file for every test, so what one test remembers is still there
    // when the next one starts.
    void init()
    {
        app::useSettingsFile(m_folder.filePath("settings.ini"));
        m_user = std::make_unique<Tavrin_User::clsCurrentUser>();
        // The department the access check asks about after the password matches: 0001 and 0002
        // have it, 0003 does not.
        m_user->PasswordDeptCode = "4";
        // ShowMain opens this dialog through the scripted modal runner; tests that call
        // attemptLogin directly never show it.
        m_user->setLoginScreen(&startup::showLogin);
    }

    void cleanup()
    {
        m_user.reset();
        app::useSettingsFile({});
    }

    // The queued script runs while ShowMain holds the dialog open, so both presses happen inside
    // ShowMain; "DEMO" differs from the stored "demo" only in case, and its refusal keeps the
    // dialog visible for the second try.
    void refusedThenAcceptedThroughTheDialog()
    {
        ui::ScopedScriptedPrompter prompter;
        ui::ScopedScriptedModalRunner runner;
        runner->queue([&](QDialog& dialog) {
            fillLogin(dialog, m_server, "0001", "DEMO");
            press(dialog, "cmdOK");
            QVERIFY(dialog.isVisible());
            fillLogin(dialog, m_server, "0001", "demo");
            press(dialog, "cmdOK");
        });
        m_user->ShowMain();

        // Exactly one box, from the first press; the accepted second press shows none.
        QCOMPARE(prompter->shownTexts(), QStringList{"The employee code or the password is not correct."});
        QVERIFY(m_user->Connected());
        QCOMPARE(m_user->Employeecode(), std::string("0001"));
        QCOMPARE(m_user->Employeename(), std::string("CRUZ, ANA"));
        // ServerName is the last component of the server folder, while the settings below keep the
        // full path.
        QCOMPARE(m_user->ServerName(), QDir(m_server).dirName().toStdString());
        // The connection stays open after login and can read the PASSWORD tables; 3 is the number
        // of employees initTestCase added.
        QCOMPARE(m_user->sqlconnection().open("SELECT COUNT(*) FROM PASSWORD..tbPasswordMain").at(0, 0).toInt(), 3);
        QCOMPARE(app::GetSetting("Inventory Request", "Login", "Server"), m_server);
    }

    // Cancelling is not a refusal, so lastError stays empty, and with no connection held
    // sqlconnection throws db::Error.
    void cancelLeavesTheUserDisconnected()
    {
        ui::ScopedScriptedModalRunner runner;
        runner->queue([&](QDialog& dialog) {
            fillLogin(dialog, m_server, "0001", "demo");
            press(dialog, "cmdCancel");
        });
        m_user->ShowMain();
        QVERIFY(!m_user->Connected());
        QVERIFY(m_user->lastError().isEmpty());
        QVERIFY_THROWS_EXCEPTION(db::Error, m_user->sqlconnection());
    }

    // The path names a folder that does not exist: the refusal text is non-empty, and the last
    // check shows that opening it does not create the folder.
    void aMistypedServerFolderIsRefusedAndNotCreated()
    {
        const QString nowhere = m_folder.filePath("nowhere");
        QVERIFY(!m_user->attemptLogin({nowhere.toStdString(), "0001", "demo", "", ""}).isEmpty());
        QVERIFY(!m_user->Connected());
        QVERIFY(!QFileInfo::exists(nowhere));
    }

    // Each row pairs the text typed in the server field with what the settings file must keep. In
    // the second row "}}" inside braces stands for one brace, so the value runs to the final "}"
    // and the whole PWD element goes with its semicolon; the third row removes everything up to
    // the second "secret}".
    void aSqlServerTextIsRememberedWithoutItsPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("remembered");
        QTest::newRow("password last") << "odbc:Driver=FreeTDS;Server=h;UID=inv;PWD=secret"
                                       << "odbc:Driver=FreeTDS;Server=h;UID=inv;";
        QTest::newRow("braced password holding ; and }") << "odbc:Driver=FreeTDS;pwd={a;b}}c};Server=h"
                                                         << "odbc:Driver=FreeTDS;Server=h";
        QTest::newRow("braced password FreeTDS reads past its first }")
            << "odbc:Driver=FreeTDS;PWD={secret}x;secret};Server=h"
            << "odbc:Driver=FreeTDS;Server=h";
        QTest::newRow("no password") << "odbc:DSN=inventory"
                                     << "odbc:DSN=inventory";
    }

    // The SQL Server text reaches the fixture server here; what matters is what the settings file keeps.
    void aSqlServerTextIsRememberedWithoutItsPassword()
    {
        QFETCH(QString, typed);
        QFETCH(QString, remembered);
        // The opener ignores the typed text and opens the fixture server folder, so every row logs
        // in and only the remembering rule differs.
        m_user->setServerOpener([this](const std::string&) -> std::unique_ptr<db::Connection> {
            return std::make_unique<db::embedded::EmbeddedConnection>(m_server.toStdString());
        });
        // An empty QString means the login was accepted.
        QCOMPARE(m_user->attemptLogin({typed.toStdString(), "0001", "demo", "", ""}), QString());
        QCOMPARE(app::GetSetting("Inventory Request", "Login", "Server"), remembered);
        QFile settings(m_folder.filePath("settings.ini"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // The raw bytes of the whole file are searched, so the password may appear under no key at
        // all, not just under Server.
        QVERIFY(!settings.readAll().contains("secret"));
    }

    // An empty refusal means accepted. "0001' --" gets the same refusal as an unknown employee:
    // the quote and the dashes match no employee rather than ending the lookup early.
    void attempts_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        const QString wrong = QStringLiteral("The employee code or the password is not correct.");
        QTest::newRow("accepted") << "0001"
                                  << "demo"
                                  << "";
        QTest::newRow("quote and blank in the password") << "0002"
                                                         << "Pa$s w0rd'"
                                                         << "";
        QTest::newRow("wrong password") << "0001"
                                        << "demo1" << wrong;
        QTest::newRow("password of another employee") << "0002"
                                                      << "demo" << wrong;
        QTest::newRow("empty password") << "0001"
                                        << "" << wrong;
        QTest::newRow("unknown employee") << "0009"
                                          << "demo" << wrong;
        QTest::newRow("quote in the employee code") << "0001' --"
                                                    << "demo" << wrong;
        QTest::newRow("no access to department 4") << "0003"
                                                   << "demo"
                                                   << "This employee may not use Inventory Request.";
    }

    // Connected must be true exactly when the refusal is empty.
    void attempts()
    {
        QFETCH(QString, employee);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        const QString result
            = m_user->attemptLogin({m_server.toStdString(), employee.toStdString(), password.toStdString(), "", ""});
        QCOMPARE(result, refusal);
        QCOMPARE(m_user->Connected(), refusal.isEmpty());
    }

    // A statement trace (and an error that quotes a statement) must never show a password, typed or scrambled.
    void noStatementTextCarriesThePassword()
    {
        std::vector<std::string> statements;
        m_user->setServerOpener([&](const std::string& server) -> std::unique_ptr<db::Connection> {
            auto connection = std::make_unique<db::embedded::EmbeddedConnection>(server);
            // The hook is set on every connection the opener returns, so statements from both
            // attempts are collected.
            connection->setTraceHook([&](const std::string& sql) { statements.push_back(sql); });
            return connection;
        });
        // The same employee is refused first and accepted second.
        for (const std::string password : {"wrong one", "Pa$s w0rd'"})
            m_user->attemptLogin({m_server.toStdString(), "0002", password, "", ""});
        QVERIFY(m_user->Connected());
        QCOMPARE(statements.size(), std::size_t(3)); // the refused password, the accepted one, the access
        // The scrambled form is computed with modEncryption and kPasswordKey, so the checks below
        // also cover the stored value, not only the typed one.
        const std::string scrambled = modEncryption::EncryptDecrypt("E", modEncryption::kPasswordKey, "Pa$s w0rd'");
        for (const auto& sql : statements) {
            // The pieces "w0rd" and "wrong" catch either typed password even if a statement quoted
            // or escaped it.
            QVERIFY2(sql.find("w0rd") == std::string::npos && sql.find("wrong") == std::string::npos, sql.c_str());
            QVERIFY2(sql.find(scrambled) == std::string::npos, sql.c_str());
        }
    }

private:
    // Holds the server folder and the settings file for the lifetime of the test object.
    QTemporaryDir m_folder;
    QString m_server;
    // Made afresh in init and reset in cleanup before the settings file is detached.
    std::unique_ptr<Tavrin_User::clsCurrentUser> m_user;
};

QTEST_MAIN(LoginOnServerTest)
#include "LoginOnServerTest.moc"
