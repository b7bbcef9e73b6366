
/*
 * Tests the main screen's request list against a fixture server seeded with withdraw-request
 * lines. The status options and the verified box filter it, and the search box narrows it. Site
 * settings change the document numbers and their order, switches hide costs or tint returns, and
 * the timer refresh keeps the chosen document. Long lists load in batches, and a double-click
 * opens a request only when the user may act on it. Line and add build one INSERT per line,
 * passing SQL literals as text. requests seeds documents in each state, and column reads a grid
 * column below its header row.
 */
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

/** One line of a stock request as the request screen saves it. */
struct Line {
    std::string document;
    std::string status = "NULL"; // SQL: NULL, 'P', 'A', 'C'
    // Holds SQL text like status: NULL, or a quoted user ID such as '1002'. An empty '' also
    // counts as no verifier.
    std::string verifiedBy = "NULL";
    QDate date = QDate(2026, 1, 10);
    std::string target = "30";
    // Spliced unquoted into the INSERT, so it takes NULL, 0 or 1.
    std::string isRequest = "NULL";
    std::string isTOA = "0";
    std::string user = "1001";
    // Quantity times unit cost gives a line's share of the list's Total Cost.
    double quantity = 2;
    double unitCost = 1.5;
    // Verbatim table name after INVENTORY..; consolidated copies go to
    // tbInvWithdrawRequestConsolidation instead.
    std::string table = "tbInvWithdrawRequest";
};

void add(FixtureServer& server, const Line& line)
{
    // document, target and user are wrapped in quotes here, while status, verifiedBy, isRequest
    // and isTOA are inserted as given. ItemID, the source location 20 and the 09:30 time are the
    // same for every line.
    server.exec("INSERT INTO INVENTORY.." + line.table
        + " (DocumentNumber, ItemID, Quantity, UnitCost, LocationID, TargetLocationID, TransDate, UserID, "
          "Status, VerifiedBy, isRequest, isTOA) VALUES ('"
        + line.document + "', 'AMOX500', " + std::to_string(line.quantity) + ", " + std::to_string(line.unitCost)
        + ", '20', '" + line.target + "', '" + line.date.toString("yyyy-MM-dd").toStdString() + " 09:30:00', '"
        + line.user + "', " + line.status + ", " + line.verifiedBy + ", " + line.isRequest + ", " + line.isTOA + ")");
}

// Only the shared wards fixture; tests add their own lines.
void hospital(FixtureServer& server) { requesttest::wards(server); }

// Requests in every state; their dates give the list's order.
void requests(FixtureServer& server)
{
    // First day of the current month: on day 17, addDays(1 - 17) steps back 16 days to day 1.
    const QDate thisMonth = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    // Document 10 has two lines, 2 × 1.5 and 1 × 3, which gives the 6.0 total checked below.
    add(server, {.document = "10", .date = QDate(2026, 1, 5)});
    add(server, {.document = "10", .date = QDate(2026, 1, 5), .quantity = 1, .unitCost = 3}); // second line
    // Verified, so it shows only when the verified box is ticked.
    add(server, {.document = "11", .verifiedBy = "'1002'", .target = "31"});
    // Status and verifier are empty strings rather than NULL, yet it is still listed as pending
    // and unverified.
    add(server, {.document = "112", .status = "''", .verifiedBy = "''", .date = QDate(2026, 1, 6)});
    add(server, {.document = "12", .date = QDate(2026, 1, 7), .target = "31"});
    add(server, {.document = "20", .status = "'P'", .verifiedBy = "'1002'"});
    add(server, {.document = "21", .status = "'P'"});
    add(server, {.document = "30", .status = "'A'", .verifiedBy = "'1002'"});
    add(server, {.document = "40", .status = "'C'", .verifiedBy = "'1002'"});
    // Another user's document for target 32; it appears in none of the lists these tests expect.
    add(server, {.document = "60", .target = "32", .user = "1002"});
    // Consolidated copies: one in this period's window, one long before it.
    add(server,
        {.document = "12",
            .status = "'P'",
            .date = thisMonth,
            .target = "31",
            .table = "tbInvWithdrawRequestConsolidation"});
    // Dated two months before this month, so the consolidation window (optOptions(4)) leaves it
    // out and lists only 12.
    add(server, {.document = "112", .date = thisMonth.addMonths(-2), .table = "tbInvWithdrawRequestConsolidation"});
}

// Gives the grid the keyboard focus in the active main screen; false when it cannot have it.
bool focusOn(frmMain& form, ui::FlexGrid& grid)
{
    // The window must be active before setFocus can take effect; qWaitFor then polls until the
    // grid holds focus or times out.
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    grid.setFocus();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == &grid; });
}

// Starts at row 1 to skip the header; an empty list yields one "" entry from its blank row.
QStringList column(const ui::FlexGrid& grid, int col)
{
    QStringList texts;
    for (int row = 1; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

} // namespace

/** The request list: its filters, the site forms, the columns and colours, and opening a row. */
class RequestListTest : public QObject {
    Q_OBJECT

private slots:
    void everyFilterNarrowsTheList_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<bool>("verifiedBoxOpen");
        // Pending lines come out in date order: 10 (Jan 5), 112 (Jan 6), 12 (Jan 7). Document 11
        // is left out because it is verified.
        QTest::newRow("pending, unverified")
            << "optOptions(0)" << false << "" << QStringList{"10", "112", "12"} << true;
        QTest::newRow("pending, verified: an empty verifier is none")
            << "optOptions(0)" << true << "" << QStringList{"11"} << true;
        // Document 21 is processing but unverified, so only 20 is listed. The verified box is
        // disabled for this option and the two after it.
        QTest::newRow("processing: verified only") << "optOptions(1)" << false << "" << QStringList{"20"} << false;
        QTest::newRow("approved") << "optOptions(2)" << false << "" << QStringList{"30"} << false;
        QTest::newRow("cancelled") << "optOptions(3)" << false << "" << QStringList{"40"} << false;
        // The text is trimmed to "12" and matched exactly, so 112 is not found.
        QTest::newRow("search trimmed, no wildcard added")
            << "optOptions(0)" << false << "  12 " << QStringList{"12"} << true;
        // "1_" matches two-character numbers starting with 1, which gives 10 and 12. Document 11
        // is verified and 112 is too long.
        QTest::newRow("search with the user's wildcard")
            << "optOptions(0)" << false << "1_" << QStringList{"10", "12"} << true;
        QTest::newRow("consolidation window, any status")
            << "optOptions(4)" << false << "" << QStringList{"12"} << true;
        // No match still leaves one blank row.
        QTest::newRow("nothing found: one empty line") << "optOptions(0)" << false << "99" << QStringList{""} << true;
    }

    void everyFilterNarrowsTheList()
    {
        QFETCH(QString, option);
        QFETCH(bool, verified);
        QFETCH(QString, search);
        QFETCH(QStringList, documents);
        QFETCH(bool, verifiedBoxOpen);
        FixtureServer server;
        hospital(server);
        requests(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QLineEdit>("txtSearch").setText(search);
        program.find<QCheckBox>("chkVerified").setChecked(verified);
        auto& chosen = program.find<QRadioButton>(option);
        chosen.setChecked(true);
        if (option == u"optOptions(0)") // already chosen: Enter in the search box runs the list
            QTest::keyClick(&program.find<QLineEdit>("txtSearch"), Qt::Key_Return);
        const auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        QCOMPARE(column(grid, 1), documents);
        // Row 0 holds the column headings.
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Doc #"));
        QCOMPARE(program.find<QCheckBox>("chkVerified").isEnabled(), verifiedBoxOpen);
        QCOMPARE(program.prompter().shownTexts(), QStringList());
    }

    void theListShowsTotalsUnderTheirHeadings()
    {
        FixtureServer server;
        hospital(server);
        requests(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        const auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        // Column layout: 1 document, 2 requesting unit (target), 3 source location, 4 date, 5
        // total cost, 6 user name, 7 target ID, 8 user ID.
        QCOMPARE(grid.TextMatrix(0, 5), QStringLiteral("Total Cost"));
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("10"));
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("WARD A"));
        QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("CENTRAL WAREHOUSE"));
        QCOMPARE(grid.TextMatrix(1, 5).toDouble(), 6.0); // 2 × 1.5 + 1 × 3
        QCOMPARE(grid.TextMatrix(1, 6), QStringLiteral("CRUZ, ANA"));
        QCOMPARE(grid.TextMatrix(1, 7), QStringLiteral("30"));
        QCOMPARE(grid.TextMatrix(1, 8), QStringLiteral("1001"));
        QCOMPARE(grid.ColWidth(5), 1500);
        // The target ID column is read by the code but hidden at width zero.
        QCOMPARE(grid.ColWidth(7), 0);
    }

    void aReadOnlyListStillScrollsButOpensNothing()
    {
        FixtureServer server;
        hospital(server);
        // Sixty approved documents, A101 to A160, on consecutive days, so they list in that order
        // and fill 60 rows plus the header.
        for (int day = 1; day <= 60; ++day)
            add(server,
                {.document = "A" + std::to_string(100 + day),
                    .status = "'A'",
                    .verifiedBy = "'1002'",
                    .date = QDate(2025, 1, 1).addDays(day)});
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        program.find<QRadioButton>("optOptions(2)").setChecked(true);
        auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        QCOMPARE(grid.Rows(), 61);
        QVERIFY(grid.isEnabled());

        // An angle delta of -120 is one wheel notch downward, sent straight to the viewport.
        QWheelEvent wheel(QPointF(10, 10), grid.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
        QVERIFY(grid.TopRow() > 1);
        grid.verticalScrollBar()->setValue(0);
        QVERIFY(focusOn(form, grid));
        // Ctrl+End moves the current row to the last document, A160, and scrolls the grid.
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.TextMatrix(grid.Row(), 1), QStringLiteral("A160"));
        QVERIFY(grid.TopRow() > 1);

        // A double-click on the approved list emits no editCommand, although the grid stays
        // enabled and scrollable.
        QSignalSpy edits(&form, &frmMain::editCommand);
        emit grid.DblClick();
        QCOMPARE(edits.count(), 0);
    }

    void theMinuteRefreshKeepsTheChosenDocumentAndTheWidths()
    {
        FixtureServer server;
        hospital(server);
        requests(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        QCOMPARE(column(grid, 1), (QStringList{"10", "112", "12"}));
        // Row 3 is document 12, the third pending line by date.
        grid.setRow(3);
        grid.horizontalHeader()->resizeSection(2, 300); // the user drags Requesting Unit wider
        // Dated Jan 1, so it sorts before Jan 5 and pushes 12 to row 4.
        add(server, {.document = "09", .date = QDate(2026, 1, 1)}); // sorts first: "12" moves down a row
        // Invoking the timer's timeout signal runs the refresh now, without waiting a minute.
        QVERIFY(QMetaObject::invokeMethod(&program.form().tmrRefresh(), "timeout")); // the minute is up
        QCOMPARE(column(grid, 1), (QStringList{"09", "10", "112", "12"}));
        // The selection follows the document, not the row number: it moves from row 3 to row 4.
        QCOMPARE(grid.TextMatrix(grid.Row(), 1), QStringLiteral("12"));
        QCOMPARE(grid.columnWidth(2), 300);
        QCOMPARE(grid.ColWidth(7), 0);
    }

    void datesWholeCostsInOneFormatAndTabLeavesTheList()
    {
        FixtureServer server;
        hospital(server);
        requests(server);
        // 1000 × 1.25 gives a total of 1250, which exercises the thousands separator.
        add(server, {.document = "13", .date = QDate(2026, 12, 28), .quantity = 1000, .unitCost = 1.25});
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        QCOMPARE(column(grid, 1), (QStringList{"10", "112", "12", "13"}));
        for (int row = 1; row < grid.Rows(); ++row) {
            const QString date = grid.TextMatrix(row, 4);
            // Each date must fit inside its column, checked with the grid's own font metrics.
            QVERIFY2(grid.fontMetrics().horizontalAdvance(date) < grid.columnWidth(4), qPrintable(date));
        }
        const auto* costs = qobject_cast<const QStyledItemDelegate*>(grid.itemDelegateForColumn(5));
        QVERIFY(costs);
        // Model rows start at 0 while grid rows count the header, hence row - 1. The delegate's
        // displayText is the shown form of the raw value.
        auto shown = [&](int row) { return costs->displayText(grid.model()->index(row - 1, 5).data(), QLocale()); };
        QCOMPARE(shown(1), QStringLiteral("6.0000"));
        QCOMPARE(shown(4), QStringLiteral("1,250.0000"));

        QVERIFY(focusOn(form, grid));
        grid.setCol(1);
        // Tab moves focus out of the grid instead of stepping to the next cell.
        QTest::keyClick(&grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != &grid);
    }

    void theSiteFormsOfTheList_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("documents");
        // At TZRA, document 112 is flagged isTOA by the UPDATE below, so it is shown as TOA-112
        // and the others as RIS.
        QTest::newRow("TZRA: RIS and TOA numbers") << "TZRA" << QStringList{"RIS-10", "TOA-112", "RIS-12"};
        // At DRUX the same pending documents come in reverse date order.
        QTest::newRow("DRUX: newest first") << "DRUX" << QStringList{"12", "112", "10"};
    }

    void theSiteFormsOfTheList()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, documents);
        FixtureServer server;
        hospital(server);
        requests(server);
        server.exec("UPDATE INVENTORY..tbInvWithdrawRequest SET isTOA = 1 WHERE DocumentNumber = '112'");
        server.site(site.toStdString());
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QCOMPARE(column(program.find<ui::FlexGrid>("grdRequestList"), 1), documents);
    }

    void switch118HidesTheCosts()
    {
        FixtureServer server;
        hospital(server);
        requests(server);
        server.switchOn(118);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // With switch 118 on, the Total Cost column is collapsed to width zero.
        QCOMPARE(program.find<ui::FlexGrid>("grdRequestList").ColWidth(5), 0);
    }

    void switch91PaintsTheFirstCellOfAReturnPink()
    {
        FixtureServer server;
        hospital(server);
        add(server, {.document = "70", .date = QDate(2026, 1, 1), .isRequest = "1"});
        add(server, {.document = "71", .date = QDate(2026, 1, 2), .isRequest = "0"});
        // Documents 70 (1), 71 (0) and 72 (NULL) cover every value of isRequest. Only 71, with
        // isRequest 0, is tinted.
        add(server, {.document = "72", .date = QDate(2026, 1, 3)}); // Null counts as a request
        server.switchOn(91);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        const auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        QCOMPARE(column(grid, 1), (QStringList{"70", "71", "72"}));
        const QColor pink(0xFF, 0xC0, 0xFF);
        QVERIFY(grid.CellBackColor(1, 0) != pink);
        QCOMPARE(grid.CellBackColor(2, 0), pink);
        QVERIFY(grid.CellBackColor(3, 0) != pink);
        // The tint is limited to column 0 of that row.
        QVERIFY(grid.CellBackColor(2, 1) != pink);
    }

    void aLongListShowsItsFirstRowsColoursTheRestAsTheyComeAndKeepsTheChoiceBeyondThem()
    {
        FixtureServer server;
        hospital(server);
        // Every third day has isRequest 0, so the tinted rows are 3, 6, …, 249.
        constexpr int kDocuments = 250;
        for (int day = 1; day <= kDocuments; ++day)
            add(server,
                {.document = "A" + std::to_string(1000 + day),
                    .status = "'A'",
                    .verifiedBy = "'1002'",
                    .date = QDate(2025, 1, 1).addDays(day),
                    .isRequest = day % 3 == 0 ? "0" : "1"});
        server.switchOn(91);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QRadioButton>("optOptions(2)").setChecked(true);
        auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        // At first only the header and kFirstRows rows are loaded.
        QCOMPARE(grid.Rows(), 1 + static_cast<int>(ui::FlexGrid::kFirstRows));
        // Each scroll to the bottom may fetch another batch; the loop stops when a pass adds no
        // rows.
        for (int rows = 0; rows != grid.Rows();) {
            rows = grid.Rows();
            grid.scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid.Rows(), 1 + kDocuments);
        const QColor pink(0xFF, 0xC0, 0xFF);
        auto pinkRows = [&] {
            QList<int> rows;
            for (int row = 1; row < grid.Rows(); ++row) {
                if (grid.CellBackColor(row, 0) == pink)
                    rows << row;
            }
            return rows;
        };
        QList<int> returns;
        for (int row = 3; row <= kDocuments; row += 3)
            returns << row;
        QCOMPARE(pinkRows(), returns);

        // The chosen document lies beyond the first rows of the refreshed list, one row further down.
        grid.setRow(230);
        // Dated 2025-01-01, one day before A1001, so it sorts first and shifts every row down by
        // one.
        add(server, {.document = "A0999", .status = "'A'", .verifiedBy = "'1002'", .date = QDate(2025, 1, 1)});
        QVERIFY(QMetaObject::invokeMethod(&program.form().tmrRefresh(), "timeout"));
        QCOMPARE(grid.Row(), 231);
        QCOMPARE(grid.TextMatrix(grid.Row(), 1), QStringLiteral("A1230"));
        // The list reads on in batches past the kept row; here it ends with all 251 documents
        // loaded.
        QCOMPARE(grid.Rows(), 1 + kDocuments + 1); // read on in batches past it
        for (int& row : returns)
            ++row;
        QCOMPARE(pinkRows(), returns);
    }

    void requestOrdersAtQ7XBStandUnderTheRightHeadings()
    {
        FixtureServer server;
        hospital(server);
        server.site("Q7XB");
        // At Q7XB the list reads tbInvRequestOrder, whose columns are Qty and TotalCost rather
        // than Quantity.
        auto order = [&](const std::string& number, const std::string& status, const std::string& verifiedBy) {
            server.exec("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, "
                        "ItemID, Qty, UnitCost, TotalCost, UserID, TransDate, Status, VerifiedBy) VALUES ('"
                + number + "', '20', '30', 'AMOX500', 5, 2, 10, '1001', '2026-01-08 08:00:00', " + status + ", "
                + verifiedBy + ")");
        };
        // RO-2026-1 is unverified with a NULL status, so it alone shows in the first list.
        order("RO-2026-1", "NULL", "NULL");
        order("RO-2026-2", "'P'", "'1002'");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        const auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        QCOMPARE(column(grid, 1), QStringList{"RO-2026-1"});
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("WARD A"));
        // The total column stays blank for these orders.
        QCOMPARE(grid.TextMatrix(1, 5), QString());
        QCOMPARE(grid.TextMatrix(1, 6), QStringLiteral("CRUZ, ANA"));
        QCOMPARE(grid.TextMatrix(1, 7), QStringLiteral("30"));
        QCOMPARE(grid.TextMatrix(1, 8), QStringLiteral("1001"));

        // Choosing optRequestOrder(1) also checks optOptions(7) by itself. Switching to
        // optOptions(6) then lists the processing, verified order and disables the verified box.
        program.find<QRadioButton>("optRequestOrder(1)").setChecked(true);
        QVERIFY(program.find<QRadioButton>("optOptions(7)").isChecked());
        program.find<QRadioButton>("optOptions(6)").setChecked(true);
        QCOMPARE(column(grid, 1), QStringList{"RO-2026-2"});
        QVERIFY(!program.find<QCheckBox>("chkVerified").isEnabled());
    }

    void doubleClickOpensARequestTheUserMayActOn_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("verifiedList");
        QTest::addColumn<bool>("unassignAfterListing");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("assigned to the unit") << "DEMO" << false << false << true << QStringList{};
        // The assignment is removed after the list is built, so the check must happen at the
        // double-click.
        QTest::newRow("no longer assigned")
            << "DEMO" << false << true << false << QStringList{"User not Authorized for this Location."};
        // Document 80 belongs to user 1002, while the session runs as 1001.
        QTest::newRow("HUW: another user's request")
            << "HUW" << false << false << false << QStringList{"User not Authorized for this Transaction."};
        // With the verified box ticked, row 1 is document 81. It does not open, and no message is
        // shown.
        QTest::newRow("verified list: never opened") << "DEMO" << true << false << false << QStringList{};
    }

    void doubleClickOpensARequestTheUserMayActOn()
    {
        QFETCH(QString, site);
        QFETCH(bool, verifiedList);
        QFETCH(bool, unassignAfterListing);
        QFETCH(bool, opened);
        QFETCH(QStringList, messages);
        FixtureServer server;
        hospital(server);
        server.site(site.toStdString());
        server.assign("1002", "30");
        add(server, {.document = "80", .user = "1002"});
        add(server, {.document = "81", .verifiedBy = "'1002'", .user = "1002"});
        // Opening a request loads its first line into the entry fields, so its item is stocked at the source.
        server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID, ListCost, "
                    "ItemClassificationID, ItemStatus, IsSeniorDiscounted) "
                    "VALUES ('AMOX500', 'AMOXICILLIN', ' 500 MG', 1, 1.5, 'C1', 0, 0)");
        server.exec("INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, ItemStatus) "
                    "VALUES ('AMOX500', '20', 50, 0)");
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        program.find<QCheckBox>("chkVerified").setChecked(verifiedList);
        // Deleting every tbInvUserLocation row for 1001 takes away the user's assignment to the
        // location.
        if (unassignAfterListing)
            server.exec("DELETE INVENTORY..tbInvUserLocation WHERE UserID = '1001'");
        QSignalSpy edits(&form, &frmMain::editCommand);
        auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        grid.setRow(1);
        emit grid.DblClick();
        // A successful open emits editCommand exactly once; a refused one emits nothing and shows
        // the expected message.
        QCOMPARE(edits.count(), opened ? 1 : 0);
        QCOMPARE(program.prompter().shownTexts(), messages);
    }
};

QTEST_MAIN(RequestListTest)
#include "RequestListTest.moc"
