/*
 * Exercises request::DetailLines on the main request screen, opened over an EntryServer fixture.
 * It covers the column layout per site and switch, the total and line counter, removing lines, the
 * checks run before saving, and quantity editing by double-click and through the in-cell editor.
 * Tests either fill grdDetails directly with fill() or add lines through addLine. They then call
 * DetailLines methods or send real mouse and key events, and check grid cells, counter texts and
 * the prompter's messages.
 */
#include "request/DetailLines.h"

#include "EntryFixture.h"
#include "ui/FlexGrid.h"

#include <QLineEdit>
#include <QtTest>

using requesttest::EntryServer;
using requesttest::openRequest;
using requesttest::RunningProgram;

namespace {

// Lines as opening a request leaves them: code, name, quantity, unit cost, total and on hand; one empty line after.
void fill(ui::FlexGrid& grid, const QList<QStringList>& lines)
{
    // The grid holds one header row, the given lines and one trailing empty row, so two lines make
    // four rows.
    grid.setRows(static_cast<int>(lines.size()) + 2);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList& line = lines[i];
        // Columns 0, 1, 3, 4 and 5 take entries 0 to 4, and column 8 (on hand) takes entry 5;
        // column 2 stays empty.
        for (int col : {0, 1, 3, 4, 5, 8})
            grid.setTextMatrix(i + 1, col, line.value(col == 8 ? 5 : col > 2 ? col - 1 : col));
    }
}

// A key as a person presses it: what the screen queued for after the key has run too.
void press(QWidget& widget, Qt::Key key)
{
    QTest::keyClick(&widget, key);
    // Processes what the key handler queued, such as moving focus or the editor, before the test
    // looks.
    QCoreApplication::processEvents();
}

} // namespace

/** The detail grid of the main screen: its layout by site and switch, totals and the line counter, removing lines,
 *  the checks saving runs, and the in-cell quantity editor. */
class DetailLinesTest : public QObject {
    Q_OBJECT

private slots:
    void initGridLaysOutTheColumnsForTheSite_data()
    {
        // Each data row gives the widths of all ten columns; a width of 0 hides that column.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QList<int>>("switches");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("any site") << "DEMO" << QList<int>{} << QList<int>{800, 4500, 0, 1000, 1000, 1000, 700, 0, 0, 0};
        QTest::newRow("TZRA shows the unit")
            << "TZRA" << QList<int>{} << QList<int>{800, 4500, 800, 1000, 1000, 1000, 700, 0, 0, 0};
        QTest::newRow("BOSQ hides the costs")
            << "BOSQ" << QList<int>{} << QList<int>{800, 4500, 0, 1000, 0, 0, 700, 0, 0, 0};
        // With all three switches on, the two cost columns are hidden and columns 8 and 9 are
        // shown at 800 and 1000.
        QTest::newRow("Switch118, 92 and 91")
            << "DEMO" << QList<int>{118, 92, 91} << QList<int>{800, 4500, 0, 1000, 0, 0, 700, 0, 800, 1000};
    }

    void initGridLaysOutTheColumnsForTheSite()
    {
        QFETCH(QString, site);
        QFETCH(QList<int>, switches);
        QFETCH(QList<int>, widths);
        EntryServer server;
        server.site(site.toStdString());
        for (int key : switches)
            server.switchOn(key);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        // initGrid(false) leaves only the header and one empty line, whatever the opening did.
        form.detailLines().initGrid(false);
        const ui::FlexGrid& grid = *requesttest::EntryControls(form).grdDetails;
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.Cols(), 10);
        for (int col = 0; col < 10; ++col)
            QCOMPARE(grid.ColWidth(col), widths[col]);
        QCOMPARE(grid.TextMatrix(0, 8), switches.contains(92) ? QString("On Hand") : QString());
        QCOMPARE(grid.TextMatrix(0, 9), switches.contains(91) ? QString("Lot Number") : QString());
    }

    void totalsCounterAndRemovingLines()
    {
        EntryServer server;
        server.item("1001", "PARACETAMOL", 100);
        server.item("1002", "ASPIRIN", 100);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        request::DetailLines& lines = form.detailLines();
        ui::FlexGrid& grid = *requesttest::EntryControls(form).grdDetails;

        lines.DisplayLineNumber();
        // On a grid holding only the empty line, the counter reads " 1/ 1", so the trailing empty
        // line counts as a line.
        QCOMPARE(requesttest::EntryControls(form).txtLineCounter->text(), QString(" 1/ 1"));
        lines.cmdDelete_Click(); // the empty line: nothing happens
        QCOMPARE(grid.Rows(), 2);

        fill(grid,
            {{"1001", "PARACETAMOL TABLET", "1", "1234.5", "1,234.5000", "100"},
                {"1002", "ASPIRIN TABLET", "2", "1.25", "2.5000", "100"}});
        lines.DisplayTotal();
        // 1234.5 + 2.5 = 1237, shown with a thousands separator and four decimals.
        QCOMPARE(requesttest::EntryControls(form).txtTotalCounter->text(), QString("1,237.0000"));

        grid.setRow(1);
        lines.cmdDelete_Click();
        // After removing the first line, three rows remain: the header, the ASPIRIN line and the
        // empty line; the total drops to ASPIRIN's 2.5.
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(1, 0), QString("1002"));
        QCOMPARE(grid.TextMatrix(2, 0), QString());
        QCOMPARE(requesttest::EntryControls(form).txtTotalCounter->text(), QString("2.5000"));
        QCOMPARE(requesttest::EntryControls(form).txtLineCounter->text(), QString(" 2/ 2"));
        grid.setRow(1);
        lines.cmdDelete_Click();
        // Removing the last real line leaves only the header and the empty line.
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(1, 0), QString());
        QCOMPARE(program.prompter().shownTexts(), QStringList());
    }

    // A 7-digit code and a 9-digit total are shown whole, in the line written and in the one opened after it.
    void codesAndFiguresAreNotCutOff()
    {
        EntryServer server;
        // 3333 × 99999.99 = 333,299,966.67, a nine-digit integer part.
        server.item("1234567", "PARACETAMOL", 5000, 99999.99);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        requesttest::addLine(form, "1234567", "3333");
        ui::FlexGrid& grid = *requesttest::EntryControls(form).grdDetails;
        QCOMPARE(grid.TextMatrix(1, 5), QString("333,299,966.6700"));
        for (int col : {0, 3, 4, 5}) {
            // What the cells' own drawing needs so as not to cut the text short with an ellipsis.
            QVERIFY2(grid.columnWidth(col) >= static_cast<QAbstractItemView&>(grid).sizeHintForColumn(col),
                qPrintable(QStringLiteral("%1 in %2 px").arg(grid.TextMatrix(1, col)).arg(grid.columnWidth(col))));
        }
    }

    void savingChecksTheQuantitiesAndThatThereAreLines()
    {
        EntryServer server;
        server.site("Q7XB");
        server.item("1001", "PARACETAMOL", 100);
        server.item("1002", "ASPIRIN", 100);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        request::DetailLines& lines = form.detailLines();
        ui::FlexGrid& grid = *requesttest::EntryControls(form).grdDetails;

        QVERIFY(lines.isGridEmpty());
        // isGridEmpty reports through the prompter as well as through its result.
        QCOMPARE(program.prompter().shownTexts(), QStringList{"There are no items in the list"});
        requesttest::EntryControls(form).fgRO->setTextMatrix(1, 0, "1001");
        // At Q7XB, a code in the request-order grid counts as something to save even with no
        // detail lines.
        QVERIFY(!lines.isGridEmpty()); // a request-order line alone is something to save at Q7XB

        fill(grid,
            {{"1001", "PARACETAMOL TABLET", "3", "1", "3", "100"}, {"", "", "0", "", "", ""},
                {"1002", "ASPIRIN TABLET", "0", "1", "0", "100"}});
        // The uncoded line with 0 is passed over; the ASPIRIN line with 0 fails, and the check
        // moves the row to it (row 3).
        QVERIFY(!lines.checkQty());
        QCOMPARE(program.prompter().shownTexts().last(), QString("Fill all Quantities!"));
        QCOMPARE(grid.Row(), 3);
        grid.setTextMatrix(3, 3, "2");
        QVERIFY(lines.checkQty());
    }

    // What is typed after a double-click on a quantity changes that quantity, never the item code.
    void aDoubleClickedQuantityTakesTheTyping_data()
    {
        QTest::addColumn<bool>("switch92");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typingGoesTo");
        QTest::newRow("the entry's quantity") << false << 3 << "txtWithdraw";
        QTest::newRow("the in-cell editor with Switch92") << true << 3 << "txtEntry";
        // A double-click on column 1 sends typing to the item code box instead.
        QTest::newRow("another cell loads the line for a new code") << false << 1 << "txtProdCode";
    }

    void aDoubleClickedQuantityTakesTheTyping()
    {
        QFETCH(bool, switch92);
        QFETCH(int, col);
        QFETCH(QString, typingGoesTo);
        EntryServer server;
        if (switch92)
            server.switchOn(92);
        server.item("1001", "PARACETAMOL", 100);
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        const requesttest::EntryControls c(form);
        requesttest::addLine(form, "1001", "3");
        ui::FlexGrid& grid = *c.grdDetails;
        // The cell's centre in viewport coordinates, used for both the click and the lookup below.
        const QPoint cell = grid.viewport()->mapFrom(&grid, grid.cellRect(1, col).center());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
        // The first click may place the in-cell editor over the cell, so the double-click goes to
        // whatever widget now lies under the point.
        QWidget* under = QApplication::widgetAt(grid.viewport()->mapToGlobal(cell));
        QTest::mouseDClick(under, Qt::LeftButton, {}, under->mapFromGlobal(grid.viewport()->mapToGlobal(cell)));
        // Focus may move through queued events, so the check retries until it settles.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), typingGoesTo);
        auto* typedInto = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QTest::keyClicks(typedInto, "7");
        QCOMPARE(typedInto->text(), QString("7")); // what the box held is replaced
        // Only the box that took the typing lost its old value; the other box keeps the code or
        // the quantity.
        QCOMPARE(c.txtProdCode->text() == u"1001", typingGoesTo != u"txtProdCode");
        QCOMPARE(c.txtWithdraw->text() == u"3", typingGoesTo != u"txtWithdraw");
    }

    void theInCellEditorEditsQuantitiesWithSwitch92()
    {
        EntryServer server;
        server.switchOn(92);
        server.item("1001", "PARACETAMOL", 100);
        server.item("1002", "ASPIRIN", 10);
        // This switch row sets the pharmacy stock limit that later refuses 11 against 10 on hand.
        server.exec("INSERT INTO INVENTORY..tbPharmaSwitch (IDKey, KeyValue) VALUES ('5', '1')");
        RunningProgram program;
        frmMain& form = openRequest(program, server.folder());
        ui::FlexGrid& grid = *requesttest::EntryControls(form).grdDetails;
        QLineEdit& editor = *requesttest::EntryControls(form).txtEntry;
        fill(grid,
            {{"1001", "PARACETAMOL TABLET", "3", "1.5", "4.5", "100"},
                {"1002", "ASPIRIN TABLET", "2", "2", "4", "10"}});
        grid.setRow(1);
        grid.setCol(3);
        // With Switch92 on, a click on the quantity column shows the editor over that cell.
        form.detailLines().grdDetails_Click();
        QVERIFY(editor.isVisible());
        // Over the quantity of its own line, not the line below (the header's height counted twice).
        QCOMPARE(QApplication::widgetAt(grid.mapToGlobal(grid.cellRect(1, 3).center())), &editor);
        QTRY_COMPARE(QApplication::focusWidget(), &editor);

        editor.selectAll();
        // Only digits are accepted, so of these keys only 1 and 2 reach the text.
        QTest::keyClicks(&editor, "-+,1X2");
        QCOMPARE(editor.text(), QString("12"));
        press(editor, Qt::Key_Return);
        QCOMPARE(grid.TextMatrix(1, 3), QString("12"));
        // 12 × 1.5 = 18, so the line total is recomputed when Enter commits the quantity.
        QCOMPARE(grid.TextMatrix(1, 5), QString("18"));
        QCOMPARE(grid.Row(), 2); // Enter moves the editor to the next line
        QVERIFY(editor.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), &editor); // held there once after the move
        QCOMPARE(QApplication::widgetAt(grid.mapToGlobal(grid.cellRect(2, 3).center())), &editor);

        editor.setText("11"); // above the 10 on hand with the pharmacy's limit
        press(editor, Qt::Key_Return);
        QCOMPARE(
            program.prompter().shownTexts(), QStringList{"Quantity must be less than or equal to Current Stock..."});
        // The refused quantity is not written, and the line keeps its 2.
        QCOMPARE(grid.TextMatrix(2, 3), QString("2"));
        // Up and Down change the row, and the editor follows while staying visible.
        press(editor, Qt::Key_Up);
        QCOMPARE(grid.Row(), 1);
        press(editor, Qt::Key_Down);
        QCOMPARE(grid.Row(), 2);
        QVERIFY(editor.isVisible());
        editor.setText("5");
        press(editor, Qt::Key_Return);
        QCOMPARE(grid.TextMatrix(2, 3), QString("5"));
        // 18 + 5 × 2 = 28, so the total counter updates on each commit.
        QCOMPARE(requesttest::EntryControls(form).txtTotalCounter->text(), QString("28.0000"));
        // Committing the last real line moves the row to the trailing empty line.
        QCOMPARE(grid.Row(), 3);
    }
};

QTEST_MAIN(DetailLinesTest)
#include "DetailLinesTest.moc"
