// Adding lines of an earlier request (TZRA's "ADD FROM PREVIOUS MRIS") to the request being entered.
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards at TZRA: request 5 from the warehouse 20 to ward A (30), with a consolidated copy; request 6 went to ward
// B.
void hospital(FixtureServer& server)
{
    requesttest::wards(server);
    server.site("TZRA");
    server.exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'BOX')");
    server.exec("INSERT INTO INVENTORY..tbInvClassification (ItemClassificationID, ItemClassificationName, "
                "IsFixedAsset) VALUES ('C1', 'SUPPLIES', 0), ('C2', 'EQUIPMENT', 1)");
    server.exec(
        "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID, ListCost, "
        "ItemClassificationID, ItemStatus, IsSeniorDiscounted) VALUES ('1001', 'GAUZE', ' 4X4', 1, 2.5, 'C1', 0, 0), "
        "('1002', 'SYRINGE', ' 5ML', 1, 1, 'C1', 0, 0), ('1003', 'TAPE', '', 1, 1, 'C1', 1, 0), "
        "('1004', 'MONITOR', '', 1, 900, 'C2', 0, 0)");
    // The syringes already on the request are stocked at the source too: selecting their line loads them. Ward A
    // stocks both, so its look-up offers them.
    server.exec(
        "INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, ItemStatus) VALUES ('1001', '20', 80, 0), "
        "('1002', '20', 40, 0), ('1001', '30', 0, 0), ('1002', '30', 0, 0)");
    for (const char* table : {"tbInvWithdrawRequest", "tbInvWithdrawRequestConsolidation"})
        for (const char* item : {"1001", "1002", "1003", "1004"})
            server.exec("INSERT INTO INVENTORY.." + std::string(table)
                + " (DocumentNumber, ItemID, Quantity, LocationID, TargetLocationID, TransDate) VALUES ('5', '" + item
                + "', 4, '20', '30', '2026-01-05 09:00:00')");
    server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, LocationID, "
                "TargetLocationID, TransDate) VALUES ('6', '1001', 1, '20', '31', '2026-01-06 09:00:00')");
}

// A new RIS for ward A from the warehouse, with syringes already entered.
void newRequest(RunningProgram& program)
{
    program.runner().queue(
        [](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("cmdInvRequest(0)"))->click(); });
    program.find<QPushButton>("cmdNew").click();
    program.find<ui::DataCombo>("cboLocation").setBoundText("20");
    program.find<ui::DataCombo>("cboTargetLocation").setBoundText("30");
    auto& grid = program.find<ui::FlexGrid>("grdDetails");
    grid.setRows(3);
    grid.setTextMatrix(1, 0, "1002");
    grid.setTextMatrix(1, 3, "1");
}

QStringList rowTexts(const ui::FlexGrid& grid, int firstCol, int lastCol)
{
    QStringList rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        QStringList cells;
        for (int col = firstCol; col <= lastCol; ++col)
            cells << grid.TextMatrix(row, col);
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

/** The previous transactions picker as the main screen opens it: the documents between the two locations, their
 *  active lines, ticking and adding what the request does not hold yet. */
class PreviousTransactionsTest : public QObject {
    Q_OBJECT

private slots:
    void tickedLinesOfAPreviousRequestAreAddedOnce()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        newRequest(program);
        QStringList documents;
        QStringList offered;
        program.runner().queue([&](QDialog& picker) {
            documents = rowTexts(*picker.findChild<ui::FlexGrid*>("grdMRIS"), 1, 5);
            offered = rowTexts(*picker.findChild<ui::FlexGrid*>("grdDetails"), 1, 3);
            picker.findChild<QCheckBox*>("chkAll")->click();
            picker.findChild<QPushButton*>("cmdOK")->click();
        });
        program.find<QPushButton>("cmdAddFromPrevious").click();

        QCOMPARE(documents.size(), 2);
        QVERIFY(documents[0].startsWith("5|") && documents[0].endsWith("|CENTRAL WAREHOUSE|WARD A|0"));
        QVERIFY(documents[1].endsWith("|1"));
        QCOMPARE(offered, (QStringList{"1001|GAUZE 4X4|BOX", "1002|SYRINGE 5ML|BOX"}));
        const auto& grid = program.find<ui::FlexGrid>("grdDetails");
        QCOMPARE(rowTexts(grid, 0, 8),
            (QStringList{"1002|||1|||||", "1001|GAUZE 4X4|BOX|4|2.5|10.0000|Y|N|80", "||||||||"}));
        QCOMPARE(program.prompter().shownTexts(), QStringList());
        QCOMPARE(program.ends(), 0);
    }

    void cancellingThePickerChangesNothing()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        newRequest(program);
        program.runner().queue([](QDialog& picker) {
            picker.findChild<QCheckBox*>("chkAll")->click();
            picker.findChild<QLineEdit*>("txtSearch")->setText("'6");
            picker.findChild<QPushButton*>("cmdCancel")->click();
        });
        program.find<QPushButton>("cmdAddFromPrevious").click();
        QCOMPARE(rowTexts(program.find<ui::FlexGrid>("grdDetails"), 0, 3), (QStringList{"1002|||1", "|||"}));
        QCOMPARE(program.prompter().shownTexts(), QStringList());
    }
};

QTEST_MAIN(PreviousTransactionsTest)
#include "PreviousTransactionsTest.moc"
