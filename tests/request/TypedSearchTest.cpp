/*
 * Checks that a typed search in the item lookup or the employee picker can be stalled on the
 * server and then interrupted by the next keystroke. init installs a connection wrapper that wraps
 * every opened connection in a StallingConnection and keeps the latest one in m_stalling. Each
 * test queues a callback that drives the dialog when it opens. The callback marks one statement to
 * stall, types into the box and waits for the stall. It then types more, lets all searches finish
 * through SearchRunner::finishAll, and checks the grid and the interrupt count.
 */
#include "EntryFixture.h"
#include "StallingConnection.h"
#include "db/ConnectionFactory.h"
#include "ui/FlexGrid.h"
#include "ui/ScriptedPrompter.h"
#include "ui/SearchRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using requesttest::EntryControls;
using requesttest::EntryServer;
using requesttest::lookUp;
using requesttest::openRequest;
using requesttest::RunningProgram;
using testing_support::StallingConnection;

namespace {

// Reads column 0 of each row from row 1 on; a grid with only row 0 gives an empty list.
QStringList codesIn(const ui::FlexGrid& grid)
{
    QStringList codes;
    for (int row = 1; row < grid.Rows(); ++row)
        codes << grid.TextMatrix(row, 0);
    return codes;
}

// Clears the search box and types the text, then lets the keystrokes' search start (the screen's zero timer).
void typeInto(QLineEdit& search, const QString& text)
{
    // Without clearing, the typed keys would add to the text already in the box and search for
    // something else.
    search.clear();
    QTest::keyClicks(&search, text);
    QCoreApplication::processEvents();
}

} // namespace

/** Searches typed into the item lookup and the employee picker run off the typing thread: a newer keystroke stops the
 *  slow search of the one before, whose rows are never shown and whose stop is not an error; picking works on the
 *  rows shown. */
class TypedSearchTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest runs init before each test slot, so every test starts with a new server holding
        // three items and two users.
        m_server = std::make_unique<EntryServer>();
        m_server->item("1001", "AMOXICILLIN", 100);
        m_server->item("1002", "AMPICILLIN", 100);
        m_server->item("1003", "PARACETAMOL", 100);
        m_server->user("1002", "REYES", "JOSE", "X");
        m_server->user("1005", "DELACRUZ", "PAOLO", "X");
        // Reset so a test never reaches a connection wrapped for the test before it.
        m_stalling = nullptr;
        db::setConnectionWrapper([this](std::unique_ptr<db::Connection> opened) -> std::unique_ptr<db::Connection> {
            auto wrapped = std::make_unique<StallingConnection>(std::move(opened));
            // The caller owns the returned connection; m_stalling only points at the one opened
            // last.
            m_stalling = wrapped.get();
            return wrapped;
        });
    }

    void cleanup()
    {
        // An empty wrapper stops later connections from being wrapped by a lambda that captures
        // this test object.
        db::setConnectionWrapper({});
        m_server.reset();
    }

    void theNewerKeystrokeWinsOverTheSlowSearchBefore()
    {
        RunningProgram program;
        frmMain& form = openRequest(program, m_server->folder());
        program.runner().queue([&](QDialog& lookup) {
            auto& search = *lookup.findChild<QLineEdit*>("txtSearch");
            auto& grid = *lookup.findChild<ui::FlexGrid*>("grdLookup");
            // The lookup opened for "CILLIN" shows both CILLIN items before anything is typed.
            QCOMPARE(codesIn(grid), (QStringList{"1001", "1002"}));
            m_stalling->stallOn("LIKE '%AM%'");
            typeInto(search, "AM");
            m_stalling->waitUntilStalled();
            // The slow search runs: the grid still shows the rows before it, whole.
            QCOMPARE(codesIn(grid), (QStringList{"1001", "1002"}));
            // The box now reads "AMP": the stalled "AM" search is interrupted once and only
            // AMPICILLIN is shown.
            QTest::keyClicks(&search, "P");
            ui::SearchRunner::finishAll();
            QCOMPARE(m_stalling->interrupted(), 1);
            QCOMPARE(codesIn(grid), QStringList{"1002"});
            // Down moves into the grid and Return picks its row, 1002.
            QTest::keyClick(&search, Qt::Key_Down);
            QTest::keyClick(&grid, Qt::Key_Return);
        });
        lookUp(form, "CILLIN");
        // Dropping the first shown dialog leaves exactly one lookup opened.
        QCOMPARE(program.runner().shownDialogs().mid(1), QStringList{"frmItemLookup"});
        QCOMPARE(EntryControls(form).txtProdCode->text(), QStringLiteral("1002"));
        // No prompt was shown, so the interrupted search raised no message.
        QCOMPARE(program.prompter().shownTexts(), QStringList());
        QCOMPARE(program.ends(), 0);
    }

    void escapeClosesTheLookupWhileASearchRuns()
    {
        RunningProgram program;
        frmMain& form = openRequest(program, m_server->folder());
        program.runner().queue([&](QDialog& lookup) {
            m_stalling->stallOn("LIKE '%AM%'");
            typeInto(*lookup.findChild<QLineEdit*>("txtSearch"), "AM");
            m_stalling->waitUntilStalled();
            QTest::keyClick(&lookup, Qt::Key_Escape);
            QVERIFY(!lookup.isVisible());
        });
        lookUp(form, "CILLIN");
        QCOMPARE(m_stalling->interrupted(), 1);
        QCOMPARE(EntryControls(form).txtProdName->text(), QString()); // nothing picked
        QCOMPARE(program.prompter().shownTexts(), QStringList());
        QCOMPARE(program.ends(), 0);
        // The connection serves the next statement as before: one item found is picked without the lookup.
        m_stalling->stallOn("");
        // "PARA" matches one item only, so it is filled in without a second lookup.
        lookUp(form, "PARA");
        QCOMPARE(EntryControls(form).txtProdCode->text(), QStringLiteral("1003"));
        QCOMPARE(program.runner().shownDialogs().mid(1), QStringList{"frmItemLookup"});
    }

    void theEmployeePickerShowsTheNewerKeystrokesList()
    {
        RunningProgram program;
        program.start(m_server->folder(), "1001", "DEMO1234");
        program.runner().queue([&](QDialog& picker) {
            auto& search = *picker.findChild<QLineEdit*>("txtSearch");
            auto& list = *picker.findChild<ui::FlexGrid*>("flexMSHList");
            // The picker starts with all three employees in this order.
            QCOMPARE(codesIn(list), (QStringList{"1001", "1005", "1002"}));
            m_stalling->stallOn("sp_Inv_ListEmployees 'R'");
            typeInto(search, "R");
            m_stalling->waitUntilStalled();
            QCOMPARE(codesIn(list), (QStringList{"1001", "1005", "1002"}));
            // "REY" leaves only REYES, so the stalled "R" search is interrupted and its rows are
            // never shown.
            QTest::keyClicks(&search, "EY");
            ui::SearchRunner::finishAll();
            QCOMPARE(m_stalling->interrupted(), 1);
            QCOMPARE(codesIn(list), QStringList{"1002"});
            QTest::keyClick(&search, Qt::Key_Down);
            QTest::keyClick(&list, Qt::Key_Return);
        });
        program.find<QPushButton>("cmdOfficer").click();
        QCOMPARE(program.runner().shownDialogs().mid(1), QStringList{"frmDispenser"});
        QCOMPARE(program.find<QLineEdit>("txtOfficer").text(), QStringLiteral("1002"));
        // The picked employee's label reads last name, comma, first name.
        QCOMPARE(program.find<QLabel>("lblOfficer").text(), QStringLiteral("REYES, JOSE"));
        QCOMPARE(program.prompter().shownTexts(), QStringList());
    }

private:
    std::unique_ptr<EntryServer> m_server;
    // Not owned; it is valid only while the connection it points at is alive.
    StallingConnection* m_stalling = nullptr;
};

QTEST_MAIN(TypedSearchTest)
#include "TypedSearchTest.moc"
