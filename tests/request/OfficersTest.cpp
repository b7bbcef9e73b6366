/*
 * Drives the approving-officer and requesting-person fields of the running program against a
 * fixture server. Each data row either clicks a button or presses Enter in a code box. When the
 * employee picker opens, a queued handler checks its prefilled search, types more text, compares
 * the listed codes, and then picks the highlighted row or cancels. Afterwards the test checks
 * which dialogs appeared, the code box, the name label and that no prompt was shown. hospital
 * seeds the employees; listedCodes reads the picker's grid once pending searches finish.
 */
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "ui/FlexGrid.h"
#include "ui/SearchRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// At TZRA, the wards and employees whose names hold an apostrophe and an underscore, and one that a wildcard "_"
// would also find.
void hospital(FixtureServer& server)
{
    requesttest::wards(server);
    server.site("TZRA");
    // The expected label later reads O'NEIL, MARIA, so the doubled quote here ends up as a single
    // apostrophe in the shown name.
    server.user("1003", "O''NEIL", "MARIA", "X");
    // Both surnames start with DELA, so typing "dela" lists 1004 and 1005. Adding "_" leaves only
    // 1004 when the underscore is matched literally; as a wildcard it would also match the C of
    // DELACRUZ.
    server.user("1004", "DELA_CRUZ", "PEDRO", "X");
    server.user("1005", "DELACRUZ", "PAOLO", "X");
}

QStringList listedCodes(QDialog& picker)
{
    // Without finishing the queued searches, the grid could still show the results of an earlier
    // keystroke.
    ui::SearchRunner::finishAll(); // the search of the last keystroke
    const auto* list = picker.findChild<ui::FlexGrid*>("flexMSHList");
    QStringList codes;
    // Row 0 is the header, so data starts at row 1. An empty result still has one blank row, which
    // reads as a single "" entry.
    for (int row = 1; row < list->Rows(); ++row)
        codes << list->TextMatrix(row, 0);
    return codes;
}

} // namespace

/** The approving officer and the requesting person of the header: found directly, or picked in the employee
 *  picker, which searches as the user types. */
class OfficersTest : public QObject {
    Q_OBJECT

private slots:
    void anOfficerIsFoundOrPicked_data()
    {
        QTest::addColumn<QString>("button"); // "enter in ..." presses Enter in the code box instead
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("narrowedBy"); // typed into the picker's search box; "-" when no picker opens
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("pick"); // Enter in the list, else Cancel
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("code found directly") << "cmdOfficer"
                                             << "1002"
                                             << "-" << QStringList{} << false << "1002"
                                             << "REYES, JOSE";
        QTest::newRow("requesting person found directly by Enter") << "enter in cmdReq"
                                                                   << "1003"
                                                                   << "-" << QStringList{} << false << "1003"
                                                                   << "O'NEIL, MARIA";
        QTest::newRow("two names: the underscore typed matches itself") << "enter in cmdOfficer"
                                                                        << "dela"
                                                                        << "_" << QStringList{"1004"} << true << "1004"
                                                                        << "DELA_CRUZ, PEDRO";
        QTest::newRow("an apostrophe finds the name that holds it") << "cmdReq"
                                                                    << ""
                                                                    << "o'n" << QStringList{"1003"} << true << "1003"
                                                                    << "O'NEIL, MARIA";
        // The picker opens with an empty search and lists no one. OK is disabled, so Enter in the
        // list leaves the picker open and both fields stay empty.
        QTest::newRow("a percent sign matches itself: nobody, Enter does nothing")
            << "cmdOfficer"
            << ""
            << "%" << QStringList{""} << true << ""
            << "";
        // Cancelling clears the code box even though "dela" was typed, and it also blanks the
        // label.
        QTest::newRow("cancelled") << "cmdOfficer"
                                   << "dela"
                                   << "" << QStringList{"1005", "1004"} << false << ""
                                   << "";
    }

    void anOfficerIsFoundOrPicked()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, narrowedBy);
        QFETCH(QStringList, listed);
        QFETCH(bool, pick);
        QFETCH(QString, code);
        QFETCH(QString, name);
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Stripping the prefix leaves the bare button name in both forms, and that name chooses
        // which code box and label to use.
        const bool byEnter = button.startsWith(u"enter in ");
        button.remove(QStringLiteral("enter in "));
        const bool officer = button == u"cmdOfficer";
        auto& codeBox = program.find<QLineEdit>(officer ? "txtOfficer" : "txtReqID");
        auto& nameLabel = program.find<QLabel>(officer ? "lblOfficer" : "lblReqName");
        // Seeding a stale label proves the lookup writes the label itself, including blanking it
        // when nothing is chosen.
        nameLabel.setText("STALE");
        codeBox.setText(typed);
        program.runner().queue([&](QDialog& picker) {
            auto* search = picker.findChild<QLineEdit*>("txtSearch");
            // The picker starts with the code box's text upper-cased in its search box.
            QCOMPARE(search->text(), typed.toUpper());
            // Moving the cursor to the end makes keyClicks append to the prefilled text instead of
            // inserting before it.
            search->end(false);
            QTest::keyClicks(search, narrowedBy);
            QCOMPARE(listedCodes(picker), listed);
            auto* ok = picker.findChild<QPushButton*>("cmdOK");
            // OK is enabled exactly when the list holds a real row, not just the single blank one.
            QCOMPARE(ok->isEnabled(), !listed.contains(""));
            if (!pick) {
                picker.findChild<QPushButton*>("cmdCancel")->click();
                return;
            }
            QTest::keyClick(search, Qt::Key_Down);
            QTest::keyClick(picker.findChild<ui::FlexGrid*>("flexMSHList"), Qt::Key_Return);
            // With nothing to pick, Return must not close the picker.
            if (!ok->isEnabled())
                QVERIFY(picker.isVisible());
        });
        if (byEnter)
            QTest::keyClick(&codeBox, Qt::Key_Return);
        else
            program.find<QPushButton>(button).click();
        // The first shown dialog is left out. After it, frmDispenser appears exactly when the row
        // expects a picker, that is, when narrowedBy is not "-".
        QCOMPARE(
            program.runner().shownDialogs().mid(1), narrowedBy == u"-" ? QStringList{} : QStringList{"frmDispenser"});
        QCOMPARE(codeBox.text(), code);
        QCOMPARE(nameLabel.text(), name);
        // No message box may appear on any path.
        QCOMPARE(program.prompter().shownTexts(), QStringList{});
    }
};

QTEST_MAIN(OfficersTest)
#include "OfficersTest.moc"
