/*
 * Drives the two request-order dialogs directly, without a save: the RJEP remarks editor and the
 * order form's supplier editor. Each test seeds a fixture server with hospital() and starts the
 * program through its login. It then queues a handler on the scripted modal runner, calls the
 * dialog's entry function and reads back what the stored row holds. The handler is queued before
 * the call because the dialog opens inside that call, and the handler is what fills it in and
 * closes it.
 */
#include "dialogs/frmOFSupplier.h"
#include "dialogs/frmRemarks.h"

#include "FixtureServer.h"
#include "RunningProgram.h"

#include <QLineEdit>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// A Q7XB hospital with one saved request order of each kind that has a dialog: RJEP (2) and order form (3).
void hospital(FixtureServer& server)
{
    // Both fixture rows carry the same values except their document number. A test that writes to
    // one can therefore check that the other stayed as it was.
    server.site("Q7XB");
    server.user("1001", "CRUZ", "ANA", "DEMO1234");
    server.location("20", "CENTRAL WAREHOUSE", true, false);
    server.location("30", "WARD A");
    server.assign("1001", "30");
    // Supplier 0012 has Status 'A' and 0013 a NULL status. Both request orders start with 0013, so
    // the supplier dialog opens showing it.
    server.exec("INSERT INTO INVENTORY..tbInvSupplier (SupplierID, SupplierName, Status) VALUES "
                "('0012', 'MERCURY DRUG', 'A'), ('0013', 'MERCK', NULL)");
    for (const char* number : {"RJEP-2026-1", "OF-2026-1"})
        server.exec(std::string("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, "
                                "TargetLocationID, ItemID, Qty, UnitCost, TotalCost, UserID, TransDate, ReqType, "
                                "SupplierID) VALUES ('")
            + number + "', '20', '30', 'AMOX500', 5, 2, 10, '1001', '01/08/2026 08:00:00 AM', 2, '0013')");
}

// Reads one column of the request-order row with this document number, as text, through the
// program's current connection. Each fixture document number has a single row.
std::string stored(const std::string& column, const std::string& number)
{
    db::Recordset row = modInventory::CurrentConnection().open(
        "SELECT " + column + " FROM INVENTORY..tbInvRequestOrder WHERE DocumentNumber = '" + number + "'");
    return row.field(column).toText();
}

} // namespace

/** The dialogs a request order's save opens: the RJEP justification and the order form's supplier. */
class RequestOrderDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The handler first checks that the dialog shows the remarks passed in, then types apostrophes
    // into two fields. The stored values show each apostrophe turned into a backtick and the
    // untouched second remark kept. The other document's remarks stay empty.
    void theJustificationIsStoredWithBackticks()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Takes no captures: every value the handler needs is a literal.
        program.runner().queue([](QDialog& remarks) {
            QCOMPARE(remarks.windowTitle(), QStringLiteral("Remarks"));
            auto* first = remarks.findChild<QLineEdit*>("txtRemarks1");
            QCOMPARE(first->text(), QStringLiteral("STORED BEFORE"));
            first->setText("THE WARD'S STOCK RAN OUT");
            remarks.findChild<QLineEdit*>("txtRemarks3")->setText("'NONE'");
            remarks.findChild<QPushButton*>("cmdOK")->click();
        });
        // The third remark is passed empty, so what ends up in RJEPRemarks3 can only be the text
        // typed into txtRemarks3.
        dialogs::EditRJEPRemarks("RJEP-2026-1", {"STORED BEFORE", "PATIENTS AT RISK", ""});
        QCOMPARE(stored("RJEPRemarks1", "RJEP-2026-1"), std::string("THE WARD`S STOCK RAN OUT"));
        QCOMPARE(stored("RJEPRemarks2", "RJEP-2026-1"), std::string("PATIENTS AT RISK"));
        QCOMPARE(stored("RJEPRemarks3", "RJEP-2026-1"), std::string("`NONE`"));
        QVERIFY(stored("RJEPRemarks1", "OF-2026-1").empty());
    }

    // Each row gives the code typed over the shown 0013, whether OK is clicked (true) or Enter
    // pressed (false), the name shown afterwards, the message boxes expected and the SupplierID
    // stored once the call returns.
    void theSupplierIsCheckedAndStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressOK");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("supplier");
        QTest::newRow("a known code") << "0012" << true << "MERCURY DRUG" << QStringList{} << "0012";
        QTest::newRow("an unknown code: OK refused, the stored one kept")
            << "9999" << true << "" << QStringList{"Supplier not found!"} << "0013";
        QTest::newRow("cleared: no supplier") << "" << true << "" << QStringList{} << "";
        QTest::newRow("Enter checks, closing stores") << "0012" << false << "MERCURY DRUG" << QStringList{} << "0012";
    }

    // The code lookup opens for an unknown code and is closed here without a pick.
    void theSupplierIsCheckedAndStored()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressOK);
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(QString, supplier);
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Captures by reference so the fetched row values reach the handler. The opening checks
        // prove the dialog starts from the stored supplier 0013 and its name MERCK from
        // tbInvSupplier.
        program.runner().queue([&](QDialog& dialog) {
            auto* code = dialog.findChild<QLineEdit*>("txtSupplierID");
            auto* shownName = dialog.findChild<QLineEdit*>("txtSupplierName");
            QCOMPARE(code->text(), QStringLiteral("0013"));
            QCOMPARE(shownName->text(), QStringLiteral("MERCK"));
            code->setText(typed);
            if (pressOK)
                dialog.findChild<QPushButton*>("cmdOK")->click();
            else
                QTest::keyClick(code, Qt::Key_Return);
            // Checked before the handler returns, so the click or key itself must already have
            // refreshed the name: MERCURY DRUG for 0012, empty for 9999 or a cleared code.
            QCOMPARE(shownName->text(), name);
        });
        dialogs::EditOrderFormSupplier("OF-2026-1", "0013");
        // Only the unknown code raises a box. A cleared code raises none and stores an empty
        // SupplierID.
        QCOMPARE(program.prompter().shownTexts(), messages);
        QCOMPARE(QString::fromStdString(stored("SupplierID", "OF-2026-1")), supplier);
    }
};

QTEST_MAIN(RequestOrderDialogsTest)
#include "RequestOrderDialogsTest.moc"
