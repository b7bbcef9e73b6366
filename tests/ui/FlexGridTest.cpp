#include "ui/FlexGrid.h"

#include "db/Recordset.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

namespace {

db::Recordset requestRows()
{
    return db::Recordset({{"DocumentNumber", db::ValueType::Text}, {"Location", db::ValueType::Text},
                             {"TotalCost", db::ValueType::Double}},
        {{"00012", "WARD 3", 150.5}, {"00013", db::Value::null(), db::Value::null()}});
}

/** Numbered rows "1", "2", ... up to `last`, handed out as asked; fails from row `failFrom` on. */
class NumberFetcher : public db::RowFetcher {
public:
    NumberFetcher(int next, int last, int failFrom)
        : m_next(next)
        , m_last(last)
        , m_failFrom(failFrom)
    {
    }

    std::vector<db::Recordset::Row> fetch(std::size_t count) override
    {
        if (m_next >= m_failFrom)
            throw std::runtime_error("The server went away.");
        std::vector<db::Recordset::Row> rows;
        for (; rows.size() < count && m_next <= m_last; ++m_next)
            rows.push_back({std::to_string(m_next)});
        return rows;
    }

private:
    int m_next;
    int m_last;
    int m_failFrom;
};

/** A result of the numbers 1 to `last` whose first 100 rows are read; the rest come from a NumberFetcher. */
db::Recordset fetchingNumbers(int last, int failFrom)
{
    std::vector<db::Recordset::Row> first;
    for (int n = 1; n <= 100; ++n)
        first.push_back({std::to_string(n)});
    return db::Recordset(
        {{"N", db::ValueType::Text}}, std::move(first), std::make_shared<NumberFetcher>(101, last, failFrom));
}

/** Scrolls to the last row, as a person dragging the scroll bar down, until the grid stops growing. */
void scrollToTheEnd(ui::FlexGrid& grid)
{
    for (int rows = 0; rows != grid.Rows();) {
        rows = grid.Rows();
        grid.scrollToBottom();
        QCoreApplication::processEvents();
    }
}

} // namespace

/** The grid semantics the screens rely on: counting, cells, format strings, widths, binding and colours. */
class FlexGridTest : public QObject {
    Q_OBJECT

private slots:
    void rowsCountTheHeaderAndCellsRoundTrip()
    {
        ui::FlexGrid grid;
        grid.setCols(3);
        grid.setRows(4);
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.model()->rowCount(), 3); // rows 1 to 3 below the header
        grid.setTextMatrix(0, 1, "Code");
        grid.setTextMatrix(3, 2, "12.5");
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Code"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Code"));
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("12.5"));
        QCOMPARE(grid.model()->index(2, 2).data().toString(), QStringLiteral("12.5"));
        QCOMPARE(grid.TextMatrix(1, 0), QString());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.TextMatrix(4, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setTextMatrix(0, 3, "x"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, grid.setRows(0));

        grid.setRows(2); // shrinking drops the rows at the end and keeps the current row inside the grid
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Code"));
        QVERIFY(grid.Row() <= 1);
    }

    void addAndRemoveItems()
    {
        ui::FlexGrid grid;
        grid.setCols(3);
        grid.AddItem("A\tAlpha\t1");
        grid.AddItem("B\tBeta", 1);
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("Beta"));
        QCOMPARE(grid.TextMatrix(1, 2), QString());
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("1"));
        grid.RemoveItem(1);
        grid.RemoveItem(1); // the empty row that was there from the start
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, grid.RemoveItem(1));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, grid.RemoveItem(0));
    }

    void formatStringSetsHeadersAlignmentsAndWidths()
    {
        ui::FlexGrid grid;
        grid.setCols(10);
        grid.setFormatString("Code |< Product Name & Description |>Qty|^Mid|");
        QCOMPARE(grid.Cols(), 10); // never shrinks
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("Code "));
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral(" Product Name & Description "));
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("Qty"));
        QCOMPARE(grid.ColAlignment(0), ui::ColumnAlignment::General);
        QCOMPARE(grid.ColAlignment(1), ui::ColumnAlignment::Left);
        QCOMPARE(grid.ColAlignment(2), ui::ColumnAlignment::Right);
        QCOMPARE(grid.ColAlignment(3), ui::ColumnAlignment::Centre);
        // Padded header texts give the widths: the longer the text, the wider the column.
        QVERIFY(grid.ColWidth(1) > grid.ColWidth(0));
        QVERIFY(grid.ColWidth(0) > grid.ColWidth(4));
        QCOMPARE(grid.columnWidth(1) * ui::FlexGrid::kTwipsPerPixel, grid.ColWidth(1));

        ui::FlexGrid narrow;
        narrow.setFormatString("<A|<B|<C");
        QCOMPARE(narrow.Cols(), 3); // grows to the sections named
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, narrow.setFormatString("<A|B;row"));
    }

    void cellAlignmentFollowsTheColumn_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("horizontal");
        QTest::newRow("left") << "<Cost"
                              << "12.5" << int(Qt::AlignLeft);
        QTest::newRow("right") << ">Name"
                               << "abc" << int(Qt::AlignRight);
        QTest::newRow("centre") << "^Name"
                                << "abc" << int(Qt::AlignHCenter);
        QTest::newRow("general number") << "Cost"
                                        << "1,234.5000" << int(Qt::AlignRight);
        QTest::newRow("general text") << "Cost"
                                      << "N/A" << int(Qt::AlignLeft);
    }

    void cellAlignmentFollowsTheColumn()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(int, horizontal);
        ui::FlexGrid grid;
        grid.setFormatString(format);
        grid.setTextMatrix(1, 0, text);
        const auto alignment = grid.model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        QCOMPARE(int(alignment & Qt::AlignHorizontal_Mask), horizontal);
    }

    void widthsInTwipsWithZeroHiding()
    {
        ui::FlexGrid grid;
        grid.setCols(3);
        grid.setColWidth(1, 1500);
        QCOMPARE(grid.ColWidth(1), 1500);
        QCOMPARE(grid.columnWidth(1), 100);
        grid.setColWidth(2, 0);
        QCOMPARE(grid.ColWidth(2), 0);
        QVERIFY(grid.isColumnHidden(2));
        grid.setColWidth(2, 750);
        QVERIFY(!grid.isColumnHidden(2));
        QCOMPARE(grid.columnWidth(2), 50);
        grid.horizontalHeader()->resizeSection(1, 120); // the user drags the column wider
        QCOMPARE(grid.ColWidth(1), 1800);
        QCOMPARE(grid.ColWidth(2), 750);
        // A format string applied again gives every column its header width back, hidden ones included.
        grid.setColWidth(0, 0);
        grid.setFormatString("<Code|<Name");
        QVERIFY(!grid.isColumnHidden(0));
    }

    void bindingShowsTheRecordsetAfterTheFixedColumn()
    {
        ui::FlexGrid grid;
        grid.setDataSource(requestRows());
        QVERIFY(grid.isBound());
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Cols(), 4); // the row selector and three fields
        QCOMPARE(grid.TextMatrix(0, 0), QString());
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("DocumentNumber"));
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("00012"));
        QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("150.5"));
        QCOMPARE(grid.TextMatrix(2, 2), QString()); // Null
        QCOMPARE(grid.TextMatrix(2, 3), QString());
        QCOMPARE(grid.model()->index(0, 2).data().toString(), QStringLiteral("WARD 3"));
        QCOMPARE(grid.Row(), 1);

        ui::FlexGrid noFixed;
        noFixed.setFixedCols(0);
        noFixed.setDataSource(requestRows());
        QCOMPARE(noFixed.Cols(), 3);
        QCOMPARE(noFixed.TextMatrix(1, 0), QStringLiteral("00012"));
    }

    void editsAndRowChangesOfABoundGridKeepTheRest()
    {
        ui::FlexGrid grid;
        grid.setDataSource(requestRows());
        grid.setTextMatrix(2, 2, "PHARMACY");
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("PHARMACY"));
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("00013")); // the rest of the edited row
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("WARD 3"));
        QCOMPARE(grid.model()->index(1, 2).data().toString(), QStringLiteral("PHARMACY"));

        grid.AddItem("\t00014\tSTORE");
        grid.RemoveItem(1);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("PHARMACY"));
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("00014"));

        // Columns cut off and added again come back empty, not with the recordset's values.
        grid.setCols(2);
        grid.setCols(4);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("00013"));
        QCOMPARE(grid.TextMatrix(1, 3), QString());

        grid.Clear();
        QVERIFY(!grid.isBound());
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(0, 1), QString());
        QCOMPARE(grid.TextMatrix(1, 2), QString());
    }

    void cellBackColorOfTheCurrentOrAGivenCell()
    {
        const QColor pink(0xFF, 0xC0, 0xFF);
        ui::FlexGrid grid;
        grid.setDataSource(requestRows());
        grid.setRedraw(false);
        grid.setRow(2);
        grid.setCol(0);
        grid.setCellBackColor(pink);
        grid.setRedraw(true);
        QCOMPARE(grid.CellBackColor(2, 0), pink);
        QCOMPARE(grid.model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), pink);
        QVERIFY(!grid.CellBackColor(1, 0).isValid());
        // The fixed column shows the fixed background where no colour was given; data cells show none.
        QVERIFY(grid.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!grid.model()->index(0, 1).data(Qt::BackgroundRole).isValid());
        grid.setCellBackColor(2, 0, QColor());
        QVERIFY(!grid.CellBackColor(2, 0).isValid());
    }

    void rowsLeftOnTheServerAreReadAsTheGridScrolls()
    {
        ui::FlexGrid grid;
        grid.resize(300, 150);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setDataSource(fetchingNumbers(450, 1000));
        QCOMPARE(grid.Rows(), 101);
        scrollToTheEnd(grid);
        QCOMPARE(grid.Rows(), 451);
        QCOMPARE(grid.TextMatrix(101, 1), QStringLiteral("101"));
        QCOMPARE(grid.TextMatrix(450, 1), QStringLiteral("450"));

        // A failed read is reported once; the grid keeps what it has and reads no further.
        QSignalSpy failures(&grid, &ui::FlexGrid::FetchFailed);
        grid.setDataSource(fetchingNumbers(450, 301));
        scrollToTheEnd(grid);
        QCOMPARE(grid.Rows(), 301);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures.at(0).at(0).toString(), QStringLiteral("The server went away."));
        QVERIFY(!grid.model()->canFetchMore({}));
    }

    void currentCellSignalsAndTopRow()
    {
        ui::FlexGrid grid;
        grid.setCols(3);
        grid.setRows(200);
        grid.resize(300, 150);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy changes(&grid, &ui::FlexGrid::RowColChange);
        grid.setRow(5);
        grid.setCol(2);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(grid.currentIndex(), grid.model()->index(4, 2));
        grid.setCurrentIndex(grid.model()->index(9, 1)); // as a click or an arrow key would
        QCOMPARE(grid.Row(), 10);
        QCOMPARE(grid.Col(), 1);
        QCOMPARE(changes.count(), 3);
        grid.setRedraw(false); // a layout loop moves the current cell; the view follows once repainting is back
        grid.setRow(7);
        QCOMPARE(changes.count(), 4);
        grid.setRedraw(true);
        QCOMPARE(grid.currentIndex(), grid.model()->index(6, 1));
        grid.setTopRow(50);
        QCOMPARE(grid.TopRow(), 50);
    }
};

QTEST_MAIN(FlexGridTest)
#include "FlexGridTest.moc"
