/*
 * Tests the item lookup dialog against a fake connection that answers only statements whose exact
 * text it was given, so each test primes the statement it expects and then calls Load. init
 * records any error box and any program end, logs in, and primes the unfiltered stock list of
 * three items. Most tests then set ward 37 and source 20 through setWard before Load. cleanup
 * checks that exactly m_expectedBoxes error boxes appeared, then tears the fixtures down.
 */
#include "dialogs/frmItemLookup.h"

#include "ItemLookupFixture.h"
#include "dialogs/LookupScreens.h"
#include "ui/ErrorBox.h"
#include "ui/FlexGrid.h"
#include "ui/ModalRunner.h"
#include "ui/ScriptedPrompter.h"
#include "ui/SearchRunner.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QtTest>
#include <optional>

using namespace dialogtest;

namespace {

// Each helper finds a child widget by its object name, so these names must match the ones the
// dialog gives its widgets.
ui::FlexGrid& gridOf(QDialog& dialog) { return *dialog.findChild<ui::FlexGrid*>("grdLookup"); }
QLineEdit& searchOf(QDialog& dialog) { return *dialog.findChild<QLineEdit*>("txtSearch"); }
QPushButton& button(QDialog& dialog, const char* name) { return *dialog.findChild<QPushButton*>(name); }

// Key clicks and focus checks need the dialog to be the active window, not only shown.
void showActive(QDialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

} // namespace

/** The item lookup against a fake connection: its statements, search as you type, picking and its error box. */
class ItemLookupTest : public QObject {
    Q_OBJECT

private slots:
    // Fresh per test: the prompter and the program-end recorder are installed before login, so
    // anything raised while logging in is captured too.
    void init()
    {
        // Any error box is recorded, never shown: a test that does not expect one checks that none came.
        m_prompter.emplace();
        m_end.emplace();
        app::resetState();
        auto connection = testing_support::loginServer();
        // The connection is moved into the login state, so only this raw pointer stays here; it is
        // cleared in cleanup.
        m_db = connection.get();
        QCOMPARE(testing_support::logInOn(std::move(connection)), QString());
        // Login's own statements are dropped so that statement counts start at zero, e.g. exactly
        // one after Load.
        m_db->clearStatements();
        // Load with no search text sends kStockHead + kOrder; with these three items the grid has
        // 4 rows, counting the header.
        m_db->answer(kStockHead + kOrder,
            stockRows({{"1001", "PARACETAMOL 500 MG", "1.5"}, {"1002", "PARACETAMOL 250 MG", "0.75"},
                {"2001", "GAUZE PAD", "12"}}));
    }

    void cleanup()
    {
        // The box count is skipped after a failure, so it cannot add a second, misleading failure.
        if (!QTest::currentTestFailed())
            QCOMPARE((*m_prompter)->shown().size(), m_expectedBoxes);
        m_expectedBoxes = 0;
        m_end.reset();
        m_prompter.reset();
        app::resetState();
        m_db = nullptr;
    }

    // One row found: DirectHit is set and SearchString becomes that row's code. LookupResult stays
    // unset and the search box keeps the typed text. Rows is 2: the header plus the item.
    void oneItemFoundIsADirectHitWithItsCode()
    {
        m_db->answer(kStockHead + nameSearch("PARACETAMOL 5"), stockRows({{"1001", "PARACETAMOL 500 MG", "1.5"}}));
        frmItemLookup lookup;
        setWard(lookup);
        lookup.SearchString("PARACETAMOL 5");
        lookup.Load();
        QVERIFY(lookup.DirectHit());
        QCOMPARE(lookup.SearchString(), std::string("1001"));
        QVERIFY(app::state().LookupResult.isNull());
        QCOMPARE(gridOf(lookup).Rows(), 2);
        QCOMPARE(searchOf(lookup).text(), QStringLiteral("PARACETAMOL 5"));
        QCOMPARE(lookup.findChild<QLineEdit*>("txtLocation")->text(), QStringLiteral("WARD 3"));
    }

    // Load shows the default three items (4 rows). The typed keys arrive uppercased, and only
    // after finishAll runs the pending search is there a second statement. That statement gives
    // header, 1001 and 1002, so row 2 holds 1002.
    void typingNarrowsTheGridWithOneSearchPerBurst()
    {
        m_db->answer(kStockHead + nameSearch("PAR"),
            stockRows({{"1001", "PARACETAMOL 500 MG", "1.5"}, {"1002", "PARACETAMOL 250 MG", "0.75"}}));
        frmItemLookup lookup;
        setWard(lookup);
        lookup.Load();
        QVERIFY(!lookup.DirectHit());
        QCOMPARE(gridOf(lookup).Rows(), 4);
        showActive(lookup);
        // Three keys arrive while the program is busy: one search follows, for the text they make together.
        for (const char* key : {"p", "a", "r"})
            QTest::sendKeyEvent(QTest::KeyAction::Click, &searchOf(lookup), Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(searchOf(lookup).text(), QStringLiteral("PAR"));
        QCOMPARE(m_db->statements().size(), std::size_t{1});
        ui::SearchRunner::finishAll();
        QCOMPARE(m_db->statements().size(), std::size_t{2});
        QCOMPARE(gridOf(lookup).Rows(), 3);
        QCOMPARE(gridOf(lookup).TextMatrix(2, 0), QStringLiteral("1002"));
    }

    // An empty result leaves only the header row and disables both the grid and Select. Searching
    // again with empty text runs the default statement, whose items turn them back on.
    void nothingFoundSwitchesTheGridAndSelectOff()
    {
        m_db->answer(kStockHead + nameSearch("XYZ"), stockRows({}));
        frmItemLookup lookup;
        setWard(lookup);
        lookup.SearchString("XYZ");
        lookup.Load();
        QVERIFY(!gridOf(lookup).isEnabled());
        QVERIFY(!button(lookup, "cmdOptions(1)").isEnabled());
        QCOMPARE(gridOf(lookup).Rows(), 1);
        QVERIFY(!lookup.DirectHit());
        searchOf(lookup).setText("");
        lookup.cmdSearch_Click();
        QVERIFY(gridOf(lookup).isEnabled());
        QVERIFY(button(lookup, "cmdOptions(1)").isEnabled());
    }

    // The first three ways pick grid row 2, which is item 1002. Close picks nothing, so the result
    // is the number 0 rather than a text.
    void eachWayOfLeavingLeavesItsResult_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Select button") << "select" << QVariant(QStringLiteral("1002"));
        QTest::newRow("double-click") << "double-click" << QVariant(QStringLiteral("1002"));
        QTest::newRow("Enter in the grid") << "enter" << QVariant(QStringLiteral("1002"));
        QTest::newRow("Close button: the number 0") << "close" << QVariant(0);
    }

    void eachWayOfLeavingLeavesItsResult()
    {
        QFETCH(QString, how);
        QFETCH(QVariant, expected);
        frmItemLookup lookup;
        setWard(lookup);
        lookup.Load();
        showActive(lookup);
        ui::FlexGrid& grid = gridOf(lookup);
        grid.setRow(2);
        if (how == "select")
            button(lookup, "cmdOptions(1)").click();
        else if (how == "double-click")
            emit grid.DblClick();
        else if (how == "enter") {
            // Down in the search box hands focus to the grid, where Return picks the current row.
            QTest::keyClick(&searchOf(lookup), Qt::Key_Down);
            QVERIFY(grid.hasFocus());
            QTest::keyClick(&grid, Qt::Key_Return);
        } else
            button(lookup, "cmdOptions(0)").click();
        QVERIFY(!lookup.isVisible());
        const db::Value& result = app::state().LookupResult;
        // An int-typed expectation marks the Close case, which checks for a numeric zero instead
        // of comparing text.
        if (expected.typeId() == QMetaType::Int)
            QVERIFY(result.isNumber() && result.toDouble() == 0);
        else
            QCOMPARE(QString::fromStdString(result.toText()), expected.toString());
    }

    void enterInTheSearchTextSearches()
    {
        m_db->answer(kStockHead + nameSearch("GAUZE"), stockRows({{"2001", "GAUZE PAD", "12"}}));
        frmItemLookup lookup;
        setWard(lookup);
        lookup.Load();
        showActive(lookup);
        // With textChanged blocked, no search-as-you-type runs, so the last statement can only
        // come from Return.
        QSignalBlocker quiet(searchOf(lookup)); // no typing search: Enter alone must search
        searchOf(lookup).setText("GAUZE");
        QTest::keyClick(&searchOf(lookup), Qt::Key_Return);
        // After Return the grid takes focus, and the dialog stays open because nothing was picked
        // yet.
        QCOMPARE(m_db->statements().back(), kStockHead + nameSearch("GAUZE"));
        QVERIFY(gridOf(lookup).hasFocus());
        QVERIFY(lookup.isVisible());
    }

    void aFailedSearchShowsTheErrorBoxAndEndsTheProgram()
    {
        auto& prompter = *m_prompter;
        auto& end = *m_end;
        // This test expects one box, so cleanup must expect one too.
        m_expectedBoxes = 1;
        m_db->fail(kStockHead + nameSearch("BAD"), "Timeout expired");
        frmItemLookup lookup;
        setWard(lookup);
        lookup.SearchString("BAD");
        lookup.Load();
        // A failing statement ends the program once and shows a box. The box text is the server
        // message plus the form and method it came from, with an "Application Error" title and an
        // exclamation icon.
        QCOMPARE(end.count(), 1);
        QCOMPARE(prompter->shown().size(), std::size_t{1});
        QCOMPARE(prompter->shown()[0].text,
            QStringLiteral("Timeout expired\nin prjInventoryRequest.frmItemLookup.SearchData at line 1"));
        QCOMPARE(prompter->shown()[0].title, QStringLiteral("Application Error"));
        QCOMPARE(prompter->shown()[0].icon, ui::Icon::Exclamation);
    }

    void columnWidthsBySite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("stock");
        // Widths are in twips and 0 hides a column. At BOSQ column 10, List Cost, is hidden. The
        // item master list has 7 columns instead of 13.
        QTest::addColumn<QList<int>>("widths"); // twips by column; -2 where the lookup sets none
        QTest::newRow("stock list") << "DEMO" << true
                                    << QList<int>{
                                           1000, 3000, 2000, 3000, 2000, 2000, 2000, 3000, 2000, -2, -2, 2000, 0};
        QTest::newRow("list cost hidden at BOSQ")
            << "BOSQ" << true << QList<int>{1000, 3000, 2000, 3000, 2000, 2000, 2000, 3000, 2000, -2, 0, 2000, 0};
        QTest::newRow("item master list") << "DEMO" << false << QList<int>{1000, 3000, 2000, 3000, -2, -2, 0};
    }

    void columnWidthsBySite()
    {
        QFETCH(QString, site);
        QFETCH(bool, stock);
        QFETCH(QList<int>, widths);
        app::state().ClientName = site.toStdString();
        frmItemLookup lookup;
        ui::FlexGrid& grid = gridOf(lookup);
        // Read before Load, because Load sets column 0 to 1000; the -2 entries are compared
        // against this untouched width.
        const int defaultWidth = grid.ColWidth(0);
        if (stock)
            setWard(lookup);
        else
            m_db->answer(kMasterHead + kOrder,
                testing_support::rows(
                    {"Code", "Product Name", "Description", "Supplier", "Packing", "List Cost", "Item Classification"},
                    {{"2001", "GAUZE PAD", "4X4", "ACME", 100, 12.0, "SUPPLIES"}}));
        lookup.Load();
        QCOMPARE(grid.Cols(), widths.size());
        for (int col = 0; col < widths.size(); ++col)
            QCOMPARE(grid.ColWidth(col), widths[col] == -2 ? defaultWidth : widths[col]);
    }

    // At MOVKAT, Item Classification (logical 12) moves to visual position 5 and Stock Level ends
    // up last at 12. Both On Hand columns, 4 and 5, are hidden with width 0.
    void movkatMovesTheClassificationNextToTheStock()
    {
        app::state().ClientName = "MOVKAT";
        frmItemLookup lookup;
        setWard(lookup);
        lookup.Load();
        ui::FlexGrid& grid = gridOf(lookup);
        const QHeaderView& header = *grid.horizontalHeader();
        QCOMPARE(header.visualIndex(12), 5); // Item Classification
        QCOMPARE(header.visualIndex(11), 12); // Stock Level, now last
        // 1000, or what "With Stock" needs to show whole.
        QVERIFY(grid.ColWidth(11) >= 1000);
        // The width must at least fit the cells' own size hint, so "With Stock" is never clipped.
        QVERIFY(grid.columnWidth(11) >= static_cast<QAbstractItemView&>(grid).sizeHintForColumn(11));
        QCOMPARE(grid.ColWidth(4), 0);
        QCOMPARE(grid.ColWidth(5), 0);
        // Repeating the move must find the column by its logical index; a move by position would
        // shift a different one the second time.
        lookup.cmdSearch_Click(); // a second search moves the same column, not the next one along
        QCOMPARE(header.visualIndex(12), 5);
        QCOMPARE(header.visualIndex(11), 12);
    }

    // Only column 10 gets a formatting delegate. Numbers show at least 2 and at most 4 decimals,
    // e.g. 3.14159 rounds to 3.1416. A non-number is shown unchanged.
    void listCostShowsTwoToFourDecimals_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "7"
                               << "7.00";
        QTest::newRow("one decimal") << "1.5"
                                     << "1.50";
        QTest::newRow("rounded to four") << "3.14159"
                                         << "3.1416";
        QTest::newRow("not a number") << "n/a"
                                      << "n/a";
    }

    void listCostShowsTwoToFourDecimals()
    {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        frmItemLookup lookup;
        setWard(lookup);
        lookup.Load();
        ui::FlexGrid& grid = gridOf(lookup);
        QCOMPARE(grid.TextMatrix(0, 10), QStringLiteral("List Cost"));
        auto* delegate = qobject_cast<QStyledItemDelegate*>(grid.itemDelegateForColumn(10));
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(cell, QLocale::c()), shown);
        QCOMPARE(grid.itemDelegateForColumn(9), nullptr);
    }

    // With the lookup screens installed, pickItem on a single match returns the code without
    // showing any dialog. The second lookup has no search text, so it finds three items and shows
    // the dialog, where the queued script clicks Close and the result is nullopt. Resetting the
    // factory keeps it from leaking into later tests.
    void theItemRecordsPickThroughThisScreen()
    {
        dialogs::installLookupScreens();
        ui::ScopedScriptedModalRunner runner;
        m_db->answer(kStockHead + nameSearch("PARACETAMOL 5"), stockRows({{"1001", "PARACETAMOL 500 MG", "1.5"}}));
        const auto direct = records::newItemLookup();
        setWard(*direct);
        direct->SearchString("PARACETAMOL 5");
        QCOMPARE(records::pickItem(*direct, true), std::optional<std::string>("1001"));
        QVERIFY(runner->shownDialogs().isEmpty());

        runner->queue([](QDialog& dialog) { button(dialog, "cmdOptions(0)").click(); });
        const auto shown = records::newItemLookup();
        setWard(*shown);
        QCOMPARE(records::pickItem(*shown, true), std::nullopt);
        QCOMPARE(runner->shownDialogs(), QStringList{"frmItemLookup"});
        records::setItemLookupFactory({});
    }

private:
    // Ward 37 drawing on warehouse 20 is the pairing the fixture statements expect, in LocationID
    // = '37' and '20'.
    static void setWard(records::ItemLookup& lookup)
    {
        lookup.LocationName("WARD 3");
        lookup.LocationID("37");
        lookup.SourceLocationID("20");
    }

    // Not owned; it points into the connection held by the login state and is valid between init
    // and cleanup.
    testing_support::FakeConnection* m_db = nullptr;
    std::optional<ui::ScopedScriptedPrompter> m_prompter;
    // Error boxes this test expects; cleanup compares against it and sets it back to 0.
    std::size_t m_expectedBoxes = 0;
    std::optional<ui::ScopedRecordedProgramEnd> m_end;
};

QTEST_MAIN(ItemLookupTest)
#include "ItemLookupTest.moc"
