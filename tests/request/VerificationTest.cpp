#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards, with user 1001 allowed to verify and two items to request.
void hospital(FixtureServer& server)
{
    requesttest::wards(server);
    server.exec("INSERT INTO INVENTORY..tbInvUserSettings (UserID, isVerifyInventoryRequest) VALUES ('1001', 1)");
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('1001', 'GAUZE', '4X4'), "
                "('1002', 'SYRINGE', '5ML')");
}

// A new request of two lines for ward A from the warehouse, as item entry leaves them in the grid.
void enterRequest(RunningProgram& program)
{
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

// VerifiedBy of each stored line of the request, "-" for Null.
QStringList verifiers()
{
    db::Recordset rows = modInventory::CurrentConnection().open(
        "SELECT ISNULL(VerifiedBy, '-') AS VerifiedBy FROM INVENTORY..tbInvWithdrawRequest ORDER BY ItemID");
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << QString::fromStdString(rows.field("VerifiedBy").toText());
    return out;
}

} // namespace

/** Verifying a request on saving: the supervisor's confirmation and what a refused one leaves stored. */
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
        const QStringList unverified{"-", "-"};
        QTest::newRow("a confirmed supervisor") << "DEMO"
                                                << "1002"
                                                << "SUPER123" << QStringList{} << QStringList{"1002", "1002"};
        QTest::newRow("a wrong password, then Escape")
            << "DEMO"
            << "1002"
            << "SUPER12" << QStringList{"Invalid Password.", "Request not verified!"} << unverified;
        QTest::newRow("a code with an apostrophe")
            << "DEMO"
            << "1002' --"
            << "X" << QStringList{"Invalid Password.", "Request not verified!"} << unverified;
        QTest::newRow("Escape at once") << "DEMO"
                                        << ""
                                        << "" << QStringList{"Request not verified!"} << unverified;
        QTest::newRow("TZRA: the user verifies") << "TZRA"
                                                 << "-"
                                                 << "" << QStringList{} << QStringList{"1001", "1001"};
    }

    void verifyingSavesAndVerifiesOnlyWithAConfirmedSupervisor()
    {
        QFETCH(QString, site);
        QFETCH(QString, userId);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, stored);
        FixtureServer server;
        hospital(server);
        server.site(site.toStdString());
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program);
        if (userId != u"-") {
            program.runner().queue([&](QDialog& supervisor) {
                QCOMPARE(supervisor.objectName(), QStringLiteral("frmDeletePassword"));
                if (userId.isEmpty())
                    return QTest::keyClick(supervisor.findChild<QLineEdit*>("txtUserID"), Qt::Key_Escape);
                supervisor.findChild<QLineEdit*>("txtUserID")->setText(userId);
                supervisor.findChild<QLineEdit*>("txtPassword")->setText(password);
                supervisor.findChild<QPushButton*>("cmdEnter")->click();
                if (supervisor.isVisible())
                    QTest::keyClick(supervisor.findChild<QLineEdit*>("txtPassword"), Qt::Key_Escape);
            });
        }
        program.find<QPushButton>("cmdVerify").click();
        QCOMPARE(program.prompter().shownTexts(), messages);
        QCOMPARE(verifiers(), stored); // saved in every case
        QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 0);
        QCOMPARE(program.ends(), 0);
    }

    void verifyAsksForThePurpose()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program);
        program.find<QLineEdit>("txtRemarks").setText("  ");
        program.find<QPushButton>("cmdVerify").click();
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Purpose / Justification required."});
        QCOMPARE(program.runner().shownDialogs().mid(1), QStringList{}); // after the login
        QCOMPARE(verifiers(), QStringList{});
    }

    // The button of users without the right to verify: a supervisor's confirmation, then an ordinary save.
    void verifiedSavesOnceASupervisorConfirms()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        enterRequest(program);
        program.runner().queue([](QDialog& supervisor) { supervisor.reject(); });
        program.find<QPushButton>("cmdVerified").click();
        QCOMPARE(verifiers(), QStringList{});
        program.runner().queue([](QDialog& supervisor) {
            supervisor.findChild<QLineEdit*>("txtUserID")->setText("1002");
            supervisor.findChild<QLineEdit*>("txtPassword")->setText("SUPER123");
            supervisor.findChild<QPushButton*>("cmdEnter")->click();
        });
        program.find<QPushButton>("cmdVerified").click();
        QCOMPARE(verifiers(), (QStringList{"-", "-"}));
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Document #: 1 still needs to be verified "});
    }
};

QTEST_MAIN(VerificationTest)
#include "VerificationTest.moc"
