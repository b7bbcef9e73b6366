/*
 * Runs the item lookup and the code lookup against a real embedded server, so the statements'
 * joins and filters are tested on rows. initTestCase builds the server once from kRows and 250
 * dressings. Each test logs in afresh, and cleanup demands that no error box appeared. Results are
 * read as the codes in the grid below its header row.
 */
#include "dialogs/frmItemLookup.h"
#include "dialogs/frmLookup.h"

#include "FixtureServer.h"
#include "LoggedIn.h"
#include "ui/ErrorBox.h"
#include "ui/FlexGrid.h"
#include "ui/ScriptedPrompter.h"
#include "ui/SearchRunner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <string>
#include <vector>

namespace {

// A ward (37) drawing on the warehouse (20). Items: stocked at both, one with nothing at the source, one only at the
// ward, a fixed asset, a name with an apostrophe, and a name that holds another item's code.
const char* const kRows[] = {
    "INSERT INTO INVENTORY..tbInvClassification (ItemClassificationID, ItemClassificationName, IsFixedAsset) VALUES "
    "('MED', 'MEDICINES', 0), ('FIX', 'EQUIPMENT', 1)",
    "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, ItemStatus, ListCost) "
    "VALUES "
    "('1001', 'PARACETAMOL 500 MG', 'TAB', 'MED', 0, 1.5), ('1002', 'PARACETAMOL 250 MG', 'TAB', 'MED', 0, 0.75), "
    "('1003', 'PARACETAMOL SYRUP', 'BOT', 'MED', 0, 40), ('1004', 'O''NEIL''S SALVE', 'JAR', 'MED', NULL, 12), "
    "('1005', 'PARACETAMOL DRIP PUMP', 'UNIT', 'FIX', 0, 9000), ('2001', 'VITAMIN 1001 TABS', 'TAB', 'MED', 0, 2)",
    "INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, ItemStatus) VALUES "
    "('1001', '37', 5, 0), ('1001', '20', 50, 0), ('1002', '37', 1, 0), ('1002', '20', 0, 0), "
    "('1003', '37', 2, 0), ('1004', '37', 0, 0), ('1004', '20', 8, 0), ('1005', '37', 1, 0), ('1005', '20', 1, 0), "
    "('2001', '37', 3, NULL), ('2001', '20', 30, 0)",
    "INSERT INTO INVENTORY..tbInvSupplier (SupplierID, SupplierName, Status) VALUES "
    "('0007', 'MEDIPHARM', 'I'), ('0012', 'MERCURY DRUG', 'A'), ('0013', 'MERCK', NULL)",
    "INSERT INTO INVENTORY..tbInvTerms (TermsID, Terms, Status) VALUES (30, '30 DAYS', 'A'), (1234, 'SPECIAL', 'A')",
    "INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES "
    "(4, 'PATIENT''S PACK', 'A'), (5, 'PACK', 'A')",
};

// A second ward (38) drawing on a store (21) that both stock 250 dressings, more than a search reads at once.
constexpr int kDressings = 250;

// Returns two multi-row inserts: codes 5001 to 5250, each stocked 1 at ward 38 and 9 at store 21.
// Names are zero-padded to three digits, e.g. n = 7 gives code 5007, "DRESSING 007", so sorting by
// name matches code order.
std::vector<std::string> dressingRows()
{
    std::string master = "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, "
                         "ItemStatus, ListCost) VALUES ";
    std::string stock = "INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, ItemStatus) VALUES ";
    for (int n = 1; n <= kDressings; ++n) {
        const std::string code = std::to_string(5000 + n);
        const std::string number = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')).toStdString();
        master += (n > 1 ? ", ('" : "('") + code + "', 'DRESSING " + number + "', 'PC', 'MED', 0, 1)";
        stock += (n > 1 ? ", ('" : "('") + code + "', '38', 1, 0), ('" + code + "', '21', 9, 0)";
    }
    return {master, stock};
}

// Starts at row 1 because row 0 is the header.
QStringList codesIn(const ui::FlexGrid& grid, int codeColumn)
{
    QStringList codes;
    for (int row = 1; row < grid.Rows(); ++row)
        codes << grid.TextMatrix(row, codeColumn);
    return codes;
}

} // namespace

/** Both lookups on a small embedded server: what the statements find, typing, direct hits, apostrophes. */
class ServerLookupTest : public QObject {
    Q_OBJECT

private slots:
    // The server files live in m_folder, which lasts for the whole run; every test logs in from
    // the path saved here.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        testing_support::FixtureServer server(m_folder.filePath("server"));
        for (const char* sql : kRows)
            server.exec(sql);
        for (const std::string& sql : dressingRows())
            server.exec(sql);
        server.demoUser();
        m_server = server.folder().toStdString();
    }

    void init()
    {
        m_prompter.emplace();
        m_end.emplace();
        app::resetState();
        QCOMPARE(testing_support::logInToServer(m_server), QString());
    }

    // This check runs even after a failure, and lists the texts of any boxes shown.
    void cleanup()
    {
        QCOMPARE((*m_prompter)->shownTexts(), QStringList()); // no error box on the way
        app::resetState();
        m_end.reset();
        m_prompter.reset();
    }

    // The full list is ordered by name and leaves out 1003, which has no row at source 20, and
    // 1005, a fixed asset. It keeps 1004 and 2001, whose status is NULL. 1002 is kept with 0 at
    // the source because a row exists there. The text "1001" finds only that code, not 2001 whose
    // name contains it.
    void theItemLookupFinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("everything on offer") << "" << QStringList{"1004", "1002", "1001", "2001"};
        QTest::newRow("part of the name, stocked at both") << "PARA" << QStringList{"1002", "1001"};
        QTest::newRow("a number is the code, never the name") << "1001" << QStringList{"1001"};
        QTest::newRow("an apostrophe searches for itself") << "O'NEIL" << QStringList{"1004"};
        QTest::newRow("nothing at the source") << "SYRUP" << QStringList{};
        QTest::newRow("a fixed asset") << "DRIP" << QStringList{};
    }

    void theItemLookupFinds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        frmItemLookup lookup;
        lookup.LocationID("37");
        lookup.SourceLocationID("20");
        lookup.SearchString(text.toStdString());
        lookup.Load();
        const ui::FlexGrid& grid = *lookup.findChild<ui::FlexGrid*>("grdLookup");
        QCOMPARE(codesIn(grid, 0), codes);
        // DirectHit holds exactly when one item is found, and then SearchString is replaced by its
        // code.
        QCOMPARE(lookup.DirectHit(), codes.size() == 1);
        if (codes.size() == 1)
            QCOMPARE(QString::fromStdString(lookup.SearchString()), codes[0]);
    }

    void typingNarrowsTheGridAndShowsTheSourceStock()
    {
        frmItemLookup lookup;
        lookup.LocationID("37");
        lookup.SourceLocationID("20");
        lookup.Load();
        lookup.show();
        auto& search = *lookup.findChild<QLineEdit*>("txtSearch");
        const ui::FlexGrid& grid = *lookup.findChild<ui::FlexGrid*>("grdLookup");
        QTest::keyClicks(&search, "para");
        ui::SearchRunner::finishAll();
        QCOMPARE(codesIn(grid, 0), (QStringList{"1002", "1001"}));
        // Column 11 is Stock Level: 1002 has 0 at the source so it shows "Without Stock", and 1001
        // has 50.
        QCOMPARE(grid.TextMatrix(1, 11), QStringLiteral("Without Stock"));
        QCOMPARE(grid.TextMatrix(2, 11), QStringLiteral("With Stock"));
        // The appended keys make "PARACETAMOL 5", which leaves only 1001.
        QTest::keyClicks(&search, "cetamol 5");
        ui::SearchRunner::finishAll();
        QCOMPARE(codesIn(grid, 0), QStringList{"1001"});
    }

    void aLongListShowsItsFirstRowsAndReadsTheRestAsTheGridScrolls()
    {
        frmItemLookup lookup;
        lookup.LocationID("38");
        lookup.SourceLocationID("21");
        lookup.Load();
        lookup.resize(800, 400);
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        ui::FlexGrid& grid = *lookup.findChild<ui::FlexGrid*>("grdLookup");
        QVERIFY(!lookup.DirectHit());
        QCOMPARE(grid.Rows(), 1 + static_cast<int>(ui::FlexGrid::kFirstRows));
        // Scrolls to the bottom until a pass adds no rows, since each scroll may read the next
        // block.
        for (int rows = 0; rows != grid.Rows();) {
            rows = grid.Rows();
            grid.scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid.Rows(), 1 + kDressings);
        // Thanks to the zero padding, the last row by name is the 250th dressing, code 5250.
        QCOMPARE(grid.TextMatrix(kDressings, 1), QStringLiteral("DRESSING 250"));
        grid.setRow(kDressings);
        lookup.findChild<QPushButton*>("cmdOptions(1)")->click();
        QCOMPARE(app::state().LookupResult.toText(), std::string("5250"));

        // One dressing found is still a direct hit.
        frmItemLookup single;
        single.LocationID("38");
        single.SourceLocationID("21");
        single.SearchString("DRESSING 125");
        single.Load();
        QVERIFY(single.DirectHit());
        QCOMPARE(single.SearchString(), std::string("5125"));
    }

    // Without location IDs the lookup reads only the item master, so 1003 is found even though the
    // source has none of it.
    void theItemMasterLookupNeedsNoStock()
    {
        frmItemLookup lookup;
        lookup.SearchString("PARACETAMOL S");
        lookup.Load();
        QVERIFY(lookup.DirectHit());
        QCOMPARE(lookup.SearchString(), std::string("1003"));
    }

    // VOQ adds the source's stock as a column, "w/o Stock" where it has none.
    void theItemLookupShowsTheSourceStockAtVOQ()
    {
        app::state().ClientName = "VOQ";
        frmItemLookup lookup;
        lookup.LocationID("37");
        lookup.SourceLocationID("20");
        lookup.SearchString("PARA");
        lookup.Load();
        const ui::FlexGrid& grid = *lookup.findChild<ui::FlexGrid*>("grdLookup");
        int stock = 0;
        // The column is found by its header text, not by a fixed index.
        while (stock < grid.Cols() && grid.TextMatrix(0, stock) != u"Stock")
            ++stock;
        QVERIFY(stock < grid.Cols());
        QCOMPARE(codesIn(grid, 0), (QStringList{"1002", "1001"}));
        QCOMPARE(grid.TextMatrix(1, stock), QStringLiteral("w/o Stock"));
        QCOMPARE(grid.TextMatrix(2, stock), QStringLiteral("50"));
    }

    // Type 1 is suppliers, 2 terms and 3 units; the search is case-insensitive. "me" excludes
    // MEDIPHARM, whose status is 'I', and keeps MERCK (NULL status) before MERCURY DRUG by name.
    // Spaces around the text are trimmed, and "1,234" is read as the code 1234.
    void theCodeLookupFinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("supplier names begin with the text, inactive left out")
            << 1 << "me" << QStringList{"0013", "0012"};
        QTest::newRow("supplier name, trimmed") << 1 << " mercury " << QStringList{"0012"};
        QTest::newRow("supplier code") << 1 << "0012" << QStringList{"0012"};
        QTest::newRow("terms name") << 2 << "30 days" << QStringList{"30"};
        QTest::newRow("terms code with a thousands separator") << 2 << "1,234" << QStringList{"1234"};
        QTest::newRow("unit name with an apostrophe") << 3 << "patient's" << QStringList{"4"};
        QTest::newRow("unit code, trimmed") << 3 << " 5 " << QStringList{"5"};
    }

    void theCodeLookupFinds()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        frmLookup lookup;
        lookup.LookupType(type);
        lookup.SearchString(text.toStdString());
        lookup.Load();
        // This lookup puts the code in column 1, not column 0.
        QCOMPARE(codesIn(*lookup.findChild<ui::FlexGrid*>("grdLookup"), 1), codes);
        QCOMPARE(lookup.DirectHit(), codes.size() == 1);
    }

private:
    // Holds the embedded server's files for the whole run.
    QTemporaryDir m_folder;
    std::string m_server;
    std::optional<ui::ScopedScriptedPrompter> m_prompter;
    std::optional<ui::ScopedRecordedProgramEnd> m_end;
};

QTEST_MAIN(ServerLookupTest)
#include "ServerLookupTest.moc"
