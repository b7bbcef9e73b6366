/*
 * Drives the running program against a fixture server to delete a request listed on the main
 * screen, either a withdraw request or, at Q7XB, a request order. The helpers write saved rows
 * straight into the INVENTORY tables, start the program as user 1001 and select a document in
 * grdRequestList. Each test then clicks cmdDeleteReq, or calls its handler when the button is
 * disabled. Results are read from the prompter's shown texts and from marks(), which reports each
 * row's Status, ProcessBy and whether ProcessDate is set. Answers queued on the prompter stand in
 * for the user, and program.ends() confirms the program did not quit.
 */
#include "request/Verification.h"

#include "ActingPrompter.h"
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// A saved request of two lines, as the request screen writes it.
void savedRequest(FixtureServer& server, const std::string& document, const std::string& status,
    const std::string& verifiedBy, const std::string& user = "1001")
{
    // Each document gets one row per item, so marks() returns two entries per request; status and
    // verifiedBy go in as raw SQL literals, so callers pass NULL or an already quoted value.
    for (const char* item : {"AMOX500", "PARA500"})
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, "
                    "ForRetail, isADS, LocationID, TargetLocationID, TransDate, UserID, Remarks, Status, VerifiedBy) "
                    "VALUES ('"
            + document + "', '" + item + "', 2, 1.5, 'Y', 0, '20', '30', '01/10/2026 09:30:00 AM', '" + user
            + "', 'WARD STOCK', " + status + ", " + verifiedBy + ")");
}

// A saved request order of one line; posted ones carry isPosted 1.
void requestOrder(FixtureServer& server, const std::string& number, bool posted)
{
    // isPosted is written as 1 or 0; the posted case is refused without asking for confirmation.
    server.exec("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, Qty, "
                "UnitCost, TotalCost, UserID, TransDate, Remarks, ReqType, isPosted) VALUES ('"
        + number + "', '20', '30', 'AMOX500', 5, 2, 10, '1001', '01/08/2026 08:00:00 AM', 'NO STOCK', 0, "
        + (posted ? "1" : "0") + ")");
}

// Status, ProcessBy and whether ProcessDate is set, of every row of the document, as "D/1001/dated".
QStringList marks(const std::string& table, const QString& document)
{
    // ISNULL turns an unset Status or ProcessBy into an empty string, so a row nobody touched
    // reads as "//undated".
    db::Recordset rows = app::InvConnection().open(
        "SELECT ISNULL(Status, '') AS Status, ISNULL(ProcessBy, '') AS ProcessBy, ProcessDate FROM INVENTORY.." + table
        + " WHERE DocumentNumber = '" + document.toStdString() + "'");
    QStringList out;
    // One entry per row, in the order the server returns them.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << QString::fromStdString(rows.field("Status").toText() + "/" + rows.field("ProcessBy").toText() + "/"
            + (rows.field("ProcessDate").isNull() ? "undated" : "dated"));
    return out;
}

void selectDocument(ui::FlexGrid& grid, const QString& document)
{
    // Row 0 is the header, and column 1 holds the document number; when no row matches, QFAIL ends
    // the test instead of leaving the previous selection in place.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 1) == document) {
            grid.setRow(row);
            return;
        }
    }
    QFAIL(qPrintable(document + " is not listed"));
}

// The program of user 1001 at Q7XB on the request-order list, with its one request order selected.
ui::FlexGrid& selectedRequestOrder(FixtureServer& server, RunningProgram& program, const QString& number, bool posted)
{
    // The server's rows and site are set before start, so the list the program opens with already
    // holds the request order.
    requesttest::wards(server);
    server.site("Q7XB");
    requestOrder(server, number.toStdString(), posted);
    program.start(server.folder(), "1001", "DEMO1234");
    // This option switches the list from withdraw requests to request orders.
    program.find<QRadioButton>("optRequestOrder(1)").setChecked(true);
    auto& list = program.find<ui::FlexGrid>("grdRequestList");
    selectDocument(list, number);
    return list;
}

} // namespace

/** Deleting a listed request by marking it: what is refused and why, the user's confirmation, and the request
 *  order's justification at Q7XB. */
class DeletionTest : public QObject {
    Q_OBJECT

private slots:
    void deletionMarksOnlyWhatMayGo_data()
    {
        // Each data row holds the site, the list option to choose, the document, the user's
        // answer, the expected DELETE state, the messages shown, and the marks stored afterwards.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("list"); // the option chosen, "verified" for the verified pending list
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("stored");
        const QString sure = "Are you sure you want to delete this record?";
        const QString prohibited = "Transaction already processed or verified. Deletion is prohibited.";
        // Document 10 is pending, saved by 1001 and unverified, so both rows get D, the user and a
        // date.
        QTest::newRow("pending: every line marked")
            << "DEMO"
            << "optOptions(0)"
            << "10" << true << true << QStringList{sure} << QStringList{"D/1001/dated", "D/1001/dated"};
        // Answering No after the question leaves both rows as saved.
        QTest::newRow("pending, answered No")
            << "DEMO"
            << "optOptions(0)"
            << "10" << false << true << QStringList{sure} << QStringList{"//undated", "//undated"};
        // Document 11 is verified by 1002 and appears only with chkVerified checked; DELETE is
        // disabled there, and the handler called directly still refuses.
        QTest::newRow("verified") << "DEMO"
                                  << "verified"
                                  << "11" << true << false << QStringList{prohibited}
                                  << QStringList{"//undated", "//undated"};
        // Document 20 already has status P, so it is refused and keeps its P.
        QTest::newRow("processing (the list shows verified requests)")
            << "DEMO"
            << "optOptions(1)"
            << "20" << true << false << QStringList{prohibited} << QStringList{"P//undated", "P//undated"};
        // At HUW, user 1001 cannot delete 1002's document 12 even with the button enabled, and the
        // refusal comes before any confirmation.
        QTest::newRow("HUW: another user's request")
            << "HUW"
            << "optOptions(0)"
            << "12" << true << true << QStringList{"User not Authorized for this Transaction."}
            << QStringList{"//undated", "//undated"};
    }

    // Where the list disables DELETE, the handler itself still refuses.
    void deletionMarksOnlyWhatMayGo()
    {
        QFETCH(QString, site);
        QFETCH(QString, list);
        QFETCH(QString, document);
        QFETCH(bool, answerYes);
        QFETCH(bool, buttonEnabled);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, stored);
        FixtureServer server;
        requesttest::wards(server);
        server.site(site.toStdString());
        server.assign("1002", "30");
        savedRequest(server, "10", "NULL", "NULL");
        savedRequest(server, "11", "NULL", "'1002'");
        savedRequest(server, "12", "NULL", "NULL", "1002");
        savedRequest(server, "20", "'P'", "'1002'");
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        if (list == u"verified")
            program.find<QCheckBox>("chkVerified").setChecked(true);
        else
            program.find<QRadioButton>(list).setChecked(true);
        selectDocument(program.find<ui::FlexGrid>("grdRequestList"), document);
        // The answer is queued before the click; in the cases where a refusal comes first, it is
        // never used.
        program.prompter().queueAnswer(answerYes ? ui::Answer::Yes : ui::Answer::No);
        auto& button = program.find<QPushButton>("cmdDeleteReq");
        QCOMPARE(button.isEnabled(), buttonEnabled);
        if (buttonEnabled)
            button.click();
        else
            form.verification().cmdDeleteReq_Click();
        QCOMPARE(program.prompter().shownTexts(), messages);
        QCOMPARE(marks("tbInvWithdrawRequest", document), stored);
        // No case may end the program; refusals and No answers leave it running.
        QCOMPARE(program.ends(), 0);
    }

    // The authority is asked again where the request is marked: rights taken away while the user confirms leave it.
    void aUnitTakenWhileTheUserConfirmsIsNotDeletedFrom()
    {
        FixtureServer server;
        requesttest::wards(server);
        savedRequest(server, "10", "NULL", "NULL");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        selectDocument(program.find<ui::FlexGrid>("grdRequestList"), "10");
        const QString sure = "Are you sure you want to delete this record?";
        // The action fires when the confirmation box with this text is shown, so 1001 loses the
        // location between the question and the marking.
        testing_support::ScopedActionOnBox revoke(
            sure, [&] { server.exec("DELETE FROM INVENTORY..tbInvUserLocation WHERE UserID = '1001'"); });
        program.find<QPushButton>("cmdDeleteReq").click();
        // The second message comes from the location check repeated after the Yes, which is what
        // keeps the rows unmarked.
        QCOMPARE(program.prompter().shownTexts(), (QStringList{sure, "User not Authorized for this Location."}));
        QCOMPARE(marks("tbInvWithdrawRequest", "10"), (QStringList{"//undated", "//undated"}));
        QCOMPARE(program.ends(), 0);
    }

    void aDeletedRequestLeavesThePendingList()
    {
        FixtureServer server;
        requesttest::wards(server);
        savedRequest(server, "10", "NULL", "NULL");
        savedRequest(server, "13", "NULL", "NULL");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        auto& grid = program.find<ui::FlexGrid>("grdRequestList");
        // The "1%" filter lists both 10 and 13 before the deletion.
        program.find<QLineEdit>("txtSearch").setText("1%");
        selectDocument(grid, "13");
        program.find<QPushButton>("cmdDeleteReq").click();
        // A successful deletion clears the search text and reloads the list, so only 10 remains:
        // the header plus one row.
        QCOMPARE(program.find<QLineEdit>("txtSearch").text(), QString());
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("10"));
        QCOMPARE(grid.Rows(), 2);
    }

    void aPostedRequestOrderIsNotDeleted()
    {
        FixtureServer server;
        RunningProgram program;
        selectedRequestOrder(server, program, "RO-2026-2", true);
        program.find<QPushButton>("cmdDeleteReq").click();
        // A posted order is refused at once: no confirmation, and the row is not marked.
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Transaction already posted. Deletion is prohibited."});
        QCOMPARE(marks("tbInvRequestOrder", "RO-2026-2"), QStringList{"//undated"});
    }

    // Cancel at the justification is the user's No: nothing is marked and the list keeps the request.
    void cancellingTheJustificationAbandonsTheDeletion()
    {
        FixtureServer server;
        RunningProgram program;
        const ui::FlexGrid& list = selectedRequestOrder(server, program, "RO-2026-1", false);
        // The confirmation takes the prompter's default answer, and the justification prompt is
        // then cancelled.
        program.prompter().queueCancelledInput();
        program.find<QPushButton>("cmdDeleteReq").click();
        QCOMPARE(program.prompter().shownTexts(),
            (QStringList{"Are you sure you want to delete this record?", "Enter justification for deleting."}));
        QCOMPARE(marks("tbInvRequestOrder", "RO-2026-1"), QStringList{"//undated"});
        // The selection still rests on the order, so the list was not reloaded without it.
        QCOMPARE(list.TextMatrix(list.Row(), 1), QStringLiteral("RO-2026-1"));
        QCOMPARE(program.ends(), 0);
    }

    // Blanks and apostrophes alone are no justification, and one longer than the Reason column is offered again to
    // be shortened; the one given is stored without its apostrophes.
    void theJustificationIsAskedUntilOneIsGiven()
    {
        FixtureServer server;
        RunningProgram program;
        selectedRequestOrder(server, program, "RO-2026-1", false);
        // This is one character over the 255 the message allows.
        const QString tooLong = QString(256, u'X');
        // The inputs are, in order: empty, only blanks and apostrophes, too long with a leading
        // blank and a trailing apostrophe, and a valid text with an apostrophe.
        for (const QString& typed :
            {QString(), QStringLiteral(" '' ' "), " " + tooLong + "'", QStringLiteral("  SUPPLIER'S STOCK ARRIVED ")})
            program.prompter().queueInput(typed);
        program.find<QPushButton>("cmdDeleteReq").click();
        const auto& shown = program.prompter().shown();
        // The six boxes are: the confirmation, three prompts for the first three inputs, the
        // too-long message, and the prompt offered again that takes the valid text.
        QCOMPARE(shown.size(), std::size_t{6});
        for (std::size_t box : {1, 2, 3, 5}) {
            QVERIFY(shown[box].isInput);
            QCOMPARE(shown[box].text, QStringLiteral("Enter justification for deleting."));
            QCOMPARE(shown[box].title, QStringLiteral("Remarks"));
        }
        QCOMPARE(shown[4].text, QStringLiteral("The justification may hold at most 255 characters."));
        // The text offered again is the long entry trimmed and without its apostrophe, which
        // leaves exactly the 256 X's.
        QCOMPARE(shown[5].defaultText, tooLong);
        QCOMPARE(program.ends(), 0);
        QCOMPARE(marks("tbInvRequestOrder", "RO-2026-1"), QStringList{"D/1001/dated"});
        db::Recordset reason = app::InvConnection().open(
            "SELECT Reason FROM INVENTORY..tbInvRequestOrder WHERE DocumentNumber = 'RO-2026-1'");
        // The stored reason is trimmed of its outer blanks and has its apostrophe removed.
        QCOMPARE(reason.field("Reason").toText(), std::string("SUPPLIERS STOCK ARRIVED"));
    }
};

QTEST_MAIN(DeletionTest)
#include "DeletionTest.moc"
