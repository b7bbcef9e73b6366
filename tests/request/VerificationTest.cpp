// Verifying a request on the main screen, as a person does it, read back from the server's rows.
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards, with users 1001 and 1002 allowed to verify, 1003 not, and two items to request.
void hospital(FixtureServer& server, const std::string& site)
{
    requesttest::wards(server);
    server.user("1003", "SANTOS", "LUZ", "NURSE123");
    server.site(site);
    server.exec("INSERT INTO INVENTORY..tbInvUserSettings (UserID, isVerifyInventoryRequest) VALUES ('1001', 1), "
                "('1002', 1), ('1003', 0)");
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('1001', 'GAUZE', '4X4'), "
                "('1002', 'SYRINGE', '5ML'), ('2001', 'ALCOHOL', '70%')");
    server.exec("INSERT INTO INVENTORY..tbInvCANumber (RONumber) VALUES (0)");
}

// A new request of two lines for ward A from the warehouse, as item entry leaves them in the grid; at TZRA the
// kind asked for on "new" is an ordinary request (RIS).
void enterRequest(RunningProgram& program, const QString& site)
{
    if (site == u"TZRA")
        program.runner().queue(
            [](QDialog& kind) { kind.findChild<QPushButton*>(QStringLiteral("cmdInvRequest(0)"))->click(); });
    program.find<QPushButton>("cmdNew").click();
    program.find<ui::DataCombo>("cboLocation").setBoundText("20");
    program.find<ui::DataCombo>("cboTargetLocation").setBoundText("30");
    auto& grid = program.find<ui::FlexGrid>("grdDetails");
    grid.setRows(4);
    for (int row = 1; row <= 2; ++row) {
        const QString code = QString::number(1000 + row);
        const QString cells[] = {code, "ITEM " + code, "", "2", "1.5000", "3.0000", "Y", "N", "0", ""};
        for (int col = 0; col < 10; ++col)
            grid.setTextMatrix(row, col, cells[col]);
    }
    program.find<QLineEdit>("txtRemarks").setText("WARD STOCK");
}

// The supervisor's confirmation as typed into frmDeletePassword: a code and password pressed with Enter (Escape
// after a refusal), or Escape at once for an empty code.
void confirm(RunningProgram& program, const QString& userId, const QString& password)
{
    program.runner().queue([=](QDialog& supervisor) {
        QCOMPARE(supervisor.objectName(), QStringLiteral("frmDeletePassword"));
        auto* code = supervisor.findChild<QLineEdit*>("txtUserID");
        auto* secret = supervisor.findChild<QLineEdit*>("txtPassword");
        if (userId.isEmpty())
            return QTest::keyClick(code, Qt::Key_Escape);
        code->setText(userId);
        secret->setText(password);
        QTest::keyClick(secret, Qt::Key_Return);
        if (supervisor.isVisible())
            QTest::keyClick(secret, Qt::Key_Escape);
    });
}

// VerifiedBy of each stored row of the table, "-" for Null.
QStringList verifiers(const std::string& table = "tbInvWithdrawRequest")
{
    db::Recordset rows = app::InvConnection().open(
        "SELECT ISNULL(VerifiedBy, '-') AS VerifiedBy FROM INVENTORY.." + table + " ORDER BY ItemID");
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << QString::fromStdString(rows.field("VerifiedBy").toText());
    return out;
}

// The document numbers the request list shows.
QStringList listed(const RunningProgram& program)
{
    const auto& list = program.find<ui::FlexGrid>("grdRequestList");
    QStringList out;
    for (int row = 1; row < list.Rows(); ++row)
        if (!list.TextMatrix(row, 1).isEmpty())
            out << list.TextMatrix(row, 1);
    return out;
}

} // namespace

/** Verifying a request on saving: the supervisor's confirmation, what a refused one leaves stored, the print that
 *  follows, and the button of users who may not verify. */
class VerificationTest : public QObject {
    Q_OBJECT

private slots:
    void verifyingSavesAndVerifiesOnlyWithAConfirmedSupervisor_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("userId"); // "-" when no confirmation is asked for
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("pending"); // the unverified list the screen returns to
        const QStringList unverified{"-", "-"};
        const QStringList refused{"Invalid Password.", "Request not verified!"};
        QTest::newRow("a confirmed supervisor")
            << "DEMO"
            << "1002"
            << "SUPER123" << QStringList{} << QStringList{"1002", "1002"} << QStringList{};
        QTest::newRow("a wrong password, then Escape") << "DEMO"
                                                       << "1002"
                                                       << "SUPER12" << refused << unverified << QStringList{"1"};
        QTest::newRow("a code with an apostrophe and any password") << "DEMO"
                                                                    << "1002' --"
                                                                    << "X" << refused << unverified << QStringList{"1"};
        QTest::newRow("an employee who may not verify, then Escape")
            << "DEMO"
            << "1003"
            << "NURSE123" << QStringList{"Employee 1003 may not verify requests.", "Request not verified!"}
            << unverified << QStringList{"1"};
        QTest::newRow("Escape at once") << "DEMO"
                                        << ""
                                        << "" << QStringList{"Request not verified!"} << unverified << QStringList{"1"};
        QTest::newRow("TZRA: the user verifies") << "TZRA"
                                                 << "-"
                                                 << "" << QStringList{} << QStringList{"1001", "1001"} << QStringList{};
    }

    // A refused confirmation saves the request as it stands, unverified; nothing is verified.
    void verifyingSavesAndVerifiesOnlyWithAConfirmedSupervisor()
    {
        QFETCH(QString, site);
        QFETCH(QString, userId);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, pending);
        FixtureServer server;
        hospital(server, site.toStdString());
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program, site);
        const qsizetype before = program.runner().shownDialogs().size();
        if (userId != u"-")
            confirm(program, userId, password);
        program.find<QPushButton>("cmdVerify").click();
        QCOMPARE(program.prompter().shownTexts(), messages);
        QCOMPARE(verifiers(), stored);
        QStringList dialogs = program.runner().shownDialogs().mid(before);
        QCOMPARE(dialogs.takeLast(), QStringLiteral("frmReportViewer")); // the request is printed
        QCOMPARE(dialogs, userId == u"-" ? QStringList{} : QStringList{"frmDeletePassword"});
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);
        QCOMPARE(listed(program), pending);
        QCOMPARE(program.ends(), 0);
    }

    void verifyAsksForThePurpose()
    {
        FixtureServer server;
        hospital(server, "DEMO");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program, "DEMO");
        program.find<QLineEdit>("txtRemarks").setText("  ");
        const qsizetype before = program.runner().shownDialogs().size();
        program.find<QPushButton>("cmdVerify").click();
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Purpose / Justification required."});
        QCOMPARE(program.runner().shownDialogs().size(), before);
        QCOMPARE(verifiers(), QStringList{});
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
    }

    // The save's own checks come first: no supervisor is asked for a request that would not be saved.
    void verifyAsksNoSupervisorForARequestWithoutItsUnit()
    {
        FixtureServer server;
        hospital(server, "DEMO");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program, "DEMO");
        program.find<ui::DataCombo>("cboTargetLocation").setBoundText({});
        const qsizetype before = program.runner().shownDialogs().size();
        program.find<QPushButton>("cmdVerify").click();
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Requesting Unit is required."});
        QCOMPARE(program.runner().shownDialogs().size(), before);
        QCOMPARE(verifiers(), QStringList{});
    }

    // At Q7XB the request order is verified with the request, by the same supervisor, and its frame is put away.
    void atQ7XBTheRequestOrderIsVerifiedWithTheRequest_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("verifier");
        QTest::newRow("confirmed") << "1002"
                                   << "1002";
        QTest::newRow("Escape") << ""
                                << "-";
    }

    void atQ7XBTheRequestOrderIsVerifiedWithTheRequest()
    {
        QFETCH(QString, userId);
        QFETCH(QString, verifier);
        FixtureServer server;
        hospital(server, "Q7XB");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program, "Q7XB");
        const QString order[] = {"2001", "ALCOHOL 70%", "", "4", "2.5", "10"};
        for (int col = 0; col < 6; ++col)
            program.find<ui::FlexGrid>("fgRO").setTextMatrix(1, col, order[col]);
        confirm(program, userId, "SUPER123");
        program.find<QPushButton>("cmdVerify").click();
        QCOMPARE(verifiers(), QStringList(2, verifier));
        QCOMPARE(verifiers("tbInvRequestOrder"), QStringList{verifier});
        // After the login: the confirmation, then the request printed and its order.
        QCOMPARE(program.runner().shownDialogs().mid(1),
            (QStringList{"frmDeletePassword", "frmReportViewer", "frmReportViewer"}));
        QVERIFY(program.find<ui::FlexGrid>("fgRO").TextMatrix(1, 0).isEmpty());
        QVERIFY(!program.find<QWidget>("frmRO").isVisibleTo(&program.form()));
        QCOMPARE(program.ends(), 0);
    }

    // The unit is checked again where the request is written: rights taken away while the request was entered
    // leave nothing stored, whichever button saves it.
    void aUnitTakenFromTheUserIsRefusedBySaveAndVerify_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("mayVerify");
        QTest::newRow("SAVE") << "cmdSave" << true;
        QTest::newRow("VERIFY") << "cmdVerify" << true;
        QTest::newRow("VERIFY / SAVE") << "cmdVerified" << false;
    }

    void aUnitTakenFromTheUserIsRefusedBySaveAndVerify()
    {
        QFETCH(QString, button);
        QFETCH(bool, mayVerify);
        FixtureServer server;
        hospital(server, "DEMO");
        if (!mayVerify)
            server.exec("UPDATE INVENTORY..tbInvUserSettings SET isVerifyInventoryRequest = 0 WHERE UserID = '1001'");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program, "DEMO");
        server.exec("DELETE FROM INVENTORY..tbInvUserLocation WHERE UserID = '1001'");
        if (button != u"cmdSave")
            confirm(program, "1002", "SUPER123");
        program.find<QPushButton>(button).click();
        QCOMPARE(program.prompter().shownTexts(),
            QStringList{"User not Authorized for this Location. (30) Nothing was saved."});
        QCOMPARE(verifiers(), QStringList{});
        QCOMPARE(server.open("SELECT RONumber FROM INVENTORY..tbInvCANumber").at(0, 0).toText(), std::string("0"));
        QCOMPARE(program.find<QLineEdit>("txtDocNum").text(), QStringLiteral("NEW"));
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
        QCOMPARE(program.ends(), 0);
    }

    // The button of users without the right to verify: a supervisor's confirmation, then an ordinary save.
    void verifiedSavesOnceASupervisorConfirms()
    {
        FixtureServer server;
        hospital(server, "DEMO");
        server.exec("UPDATE INVENTORY..tbInvUserSettings SET isVerifyInventoryRequest = 0 WHERE UserID = '1001'");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program, "DEMO");
        QVERIFY(program.find<QPushButton>("cmdVerified").isVisibleTo(&program.form()));
        QVERIFY(!program.find<QPushButton>("cmdVerify").isVisibleTo(&program.form()));
        confirm(program, "1002", "SUPER12");
        program.find<QPushButton>("cmdVerified").click();
        QCOMPARE(verifiers(), QStringList{});
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Invalid Password."});
        // The user's own password confirms nothing: they may not verify.
        confirm(program, "1001", "DEMO1234");
        program.find<QPushButton>("cmdVerified").click();
        QCOMPARE(verifiers(), QStringList{});
        QCOMPARE(program.prompter().shownTexts().constLast(), QStringLiteral("Employee 1001 may not verify requests."));
        confirm(program, "1002", "SUPER123");
        program.find<QPushButton>("cmdVerified").click();
        QCOMPARE(verifiers(), (QStringList{"-", "-"}));
        QCOMPARE(
            program.prompter().shownTexts().constLast(), QStringLiteral("Document #: 1 still needs to be verified "));
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);
    }
};

QTEST_MAIN(VerificationTest)
#include "VerificationTest.moc"
