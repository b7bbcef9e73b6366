// Hostile texts put into the main screen's entry fields and search boxes as a person pastes them: no statement
// breaks (the program would end with its error box), no row but the intended ones changes, and a text the suite
// cannot store is refused with a message before anything is stored.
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

QString rowsOf(FixtureServer& server, const std::string& sql) { return QString::fromStdString(server.rowsOf(sql)); }

// Replaces what the box holds, as a paste does (no key handling), and presses Enter.
void paste(QLineEdit& box, const QString& text)
{
    box.clear();
    box.insert(text);
    QTest::keyClick(&box, Qt::Key_Return);
}

const char* const kStoredRequest = "SELECT * FROM INVENTORY..tbInvWithdrawRequest WHERE DocumentNumber = '10'";

} // namespace

class HostileInputTest : public QObject {
    Q_OBJECT

private slots:
    void hostileTextsBreakNoStatement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // "" when the text is stored as it stands
        QTest::newRow("apostrophes") << "O'NEIL'S WARD ''STOCK'"
                                     << "";
        QTest::newRow("a statement ended and another begun") << "x'; DELETE FROM INVENTORY..tbInvWithdrawRequest --"
                                                             << "";
        QTest::newRow("brackets and a comment") << "[WARD] /* STOCK */ ]]"
                                                << "";
        QTest::newRow("percent and underscore") << "50% OF_STOCK _%"
                                                << "";
        QTest::newRow("a tab") << "WARD\tSTOCK"
                               << "";
        QTest::newRow("Latin letters of the code page") << QString::fromUtf8("CAFÉ ÑANDÚ Ärzte €5") << "";
        QTest::newRow("leading zeros") << "000123"
                                       << "";
        QTest::newRow("thousands separators") << "1,234,567.50"
                                              << "";
        QTest::newRow("255 characters, the column's width") << QString(255, u'W') << "";
        QTest::newRow("10 kB") << QString(10240, u'X')
                               << "The purpose/justification may hold at most 255 characters; it has 10240.";
        QTest::newRow("letters outside the code page")
            << QString::fromUtf8("病房 STOCK")
            << QString::fromUtf8("The purpose/justification cannot be stored. The character \"病\" is outside the "
                                 "Windows-1252 code page and cannot be used here.");
        QTest::newRow("an emoji") << QString::fromUtf8("STOCK 😀")
                                  << QString::fromUtf8("The purpose/justification cannot be stored. The character "
                                                       "\"😀\" is outside the Windows-1252 code page and cannot be "
                                                       "used here.");
    }

    void hostileTextsBreakNoStatement()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        FixtureServer server;
        requesttest::wards(server);
        server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('1001', 'GAUZE', '4X4')");
        server.exec("INSERT INTO INVENTORY..tbInvCANumber (RONumber) VALUES (0)");
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, "
                    "LocationID, TargetLocationID, TransDate, UserID, Remarks) VALUES ('10', '1001', 2, 1.5, '20', "
                    "'30', '01/10/2026 09:30:00 AM', '1001', 'WARD STOCK')");
        const QString storedBefore = rowsOf(server, kStoredRequest);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");

        // The search boxes: the request list's, the item code's (which finds nothing and says so, naming the text),
        // and the item lookup's, which an empty code opens.
        paste(program.find<QLineEdit>("txtSearch"), text);
        paste(program.find<QLineEdit>("txtSearch"), {});
        program.find<QPushButton>("cmdNew").click();
        program.find<ui::DataCombo>("cboLocation").setBoundText("20");
        program.find<ui::DataCombo>("cboTargetLocation").setBoundText("31");
        paste(program.find<QLineEdit>("txtProdCode"), text);
        QVERIFY(program.prompter().shownTexts().contains(
            "No item with code " + text.trimmed() + " is stocked at WARD B and CENTRAL WAREHOUSE."));
        program.runner().queue([&](QDialog& lookup) { paste(*lookup.findChild<QLineEdit*>("txtSearch"), text); });
        paste(program.find<QLineEdit>("txtProdCode"), {});
        QVERIFY(program.runner().shownDialogs().contains("frmItemLookup"));
        QCOMPARE(program.ends(), 0);
        const qsizetype shownBefore = program.prompter().shownTexts().size();

        // The purpose of a new request of one line, saved.
        auto& grid = program.find<ui::FlexGrid>("grdDetails");
        grid.setRows(3);
        const char* cells[] = {"1001", "GAUZE 4X4", "", "3", "1.5000", "4.5000", "Y", "N", "0", ""};
        for (int col = 0; col < 10; ++col)
            grid.setTextMatrix(1, col, cells[col]);
        auto& remarks = program.find<QLineEdit>("txtRemarks");
        remarks.clear();
        remarks.insert(text);
        const std::string before = server.everyRow();
        program.find<QPushButton>("cmdSave").click();
        QCOMPARE(program.ends(), 0);
        QCOMPARE(rowsOf(server, kStoredRequest), storedBefore);
        if (!refusal.isEmpty()) {
            QCOMPARE(program.prompter().shownTexts().mid(shownBefore), QStringList{refusal});
            QCOMPARE(server.everyRow(), before);
            QCOMPARE(program.find<QTabWidget>("SSTab").currentIndex(), 1);
            return;
        }
        QCOMPARE(rowsOf(server,
                     "SELECT DocumentNumber, ItemID, Remarks FROM INVENTORY..tbInvWithdrawRequest WHERE "
                     "DocumentNumber <> '10'"),
            "11|1001|" + text);
        QCOMPARE(rowsOf(server, "SELECT COUNT(*) FROM INVENTORY..tbInvWithdrawRequest"), QStringLiteral("2"));

        // Opened again, the purpose shows as it was typed.
        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        for (int row = 1; row < list.Rows(); ++row)
            if (list.TextMatrix(row, 1) == u"11")
                list.setRow(row);
        program.find<QPushButton>("cmdEdit").click();
        QCOMPARE(remarks.text(), text);
        QCOMPARE(program.ends(), 0);
    }
};

QTEST_MAIN(HostileInputTest)
#include "HostileInputTest.moc"
