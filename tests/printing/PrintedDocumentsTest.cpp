/*
 * Renders the report templates of withdrawal requests, request orders, MRIS and issued reports to
 * PDF against a fixture server and checks the text read back from each. SetUpTestSuite builds one
 * server per suite on this fixture, holding a request, four request orders and two transfers of
 * the same four half-cent lines. Its rows persist for the rest of the suite, so every document a
 * test adds uses a number no other test of the suite uses. text() renders a template with
 * positional parameter values into the test's own temporary folder. Parameterized suites check
 * printed arithmetic, the requester and status marks; the fixed tests check labels, wrapping, the
 * short form and received lines.
 */
#include "ReportFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace printingtest;

using Lines = std::vector<std::tuple<std::string, std::string, std::string>>;

// Amounts whose rounded values add up to another total than their exact sum: 3 x 0.335 = 1.005 prints 1.01, three
// times, and 2.5 x 0.445 = 1.1125 prints 1.11. The printed lines add up to 4.14; the exact sum 4.1275 would print 4.13.
const Lines kHalfCents
    = {{"IT001", "3", "0.335"}, {"IT002", "3", "0.335"}, {"IT003", "3", "0.335"}, {"IT004", "2.5", "0.445"}};

// Inserts one tbInvWithdrawRequest row per line, from location 0100 to 0200, saved by user 1001,
// with a fixed purpose in Remarks. Quantity and cost go in unquoted as SQL numbers. columns and
// values are spliced in as SQL text and must each begin with ", " and pair up one to one, e.g. ",
// VerifiedBy" with ", '1003'"; text values carry their own quotes, and "NULL" goes in as NULL.
void requestLines(testing_support::FixtureServer& server, const std::string& document, const Lines& lines,
    const std::string& columns = "", const std::string& values = "")
{
    for (const auto& [item, quantity, cost] : lines)
        server.exec(
            "INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, LocationID, "
            "TargetLocationID, TransDate, UserID, Remarks"
            + columns + ") VALUES ('" + document + "', '" + item + "', " + quantity + ", " + cost
            + ", '0100', '0200', '2026-03-14 09:30:00', '1001', 'FOR THE WARD'" + values + ")");
}

// A request order of a kind whose stored total cost keeps the line's exact amount, as the screen stores it.
void orderLines(testing_support::FixtureServer& server, const std::string& document, int kind, const Lines& lines,
    const std::string& status = "NULL")
{
    // TotalCost is computed by SQLite as quantity * cost, so it keeps the exact amount (3 * 0.335
    // stores 1.005, not 1.01). Items up to IT002 by string comparison go to supplier S01 and the
    // rest to S02, so kHalfCents gives ACME MEDICAL 1.01 + 1.01 = 2.02 and BETA PHARMA 1.01 + 1.11
    // = 2.12. status is spliced raw; the default "NULL" leaves it NULL.
    for (const auto& [item, quantity, cost] : lines)
        server.exec("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, "
                    "Qty, UnitCost, TotalCost, UserID, TransDate, ReqType, Reason, SupplierID, Status) VALUES ('"
            + document + "', '0100', '0200', '" + item + "', " + quantity + ", " + cost + ", " + quantity + " * " + cost
            + ", '1001', '2026-03-14', " + std::to_string(kind) + ", 'OUT OF STOCK', '"
            + (item <= "IT002" ? "S01" : "S02") + "', " + status + ")");
}

// One hospital for every test of this file: a request, request orders and transfers of the half-cent lines, and
// the documents the other tests add.
class PrintedDocuments : public testing::Test {
protected:
    // gtest runs this before the first test of each suite built on the fixture and
    // TearDownTestSuite after its last, so each derived suite gets a new server with these rows.
    static void SetUpTestSuite()
    {
        server = new testing_support::FixtureServer;
        hospital(*server, 9);
        // User 1003 is the VerifiedBy of the requests below; the Requester test expects it printed
        // as PEDRO LIM.
        server->user("1003", "LIM", "PEDRO", "x");
        // The two suppliers whose names head the order form's subtotals.
        server->exec("INSERT INTO INVENTORY..tbInvSupplier (SupplierID, SupplierName, Address1) VALUES "
                     "('S01', 'ACME MEDICAL', 'PIER 4'), ('S02', 'BETA PHARMA', 'HILL ROAD')");
        server->assign("1001", "0200");
        requestLines(*server, "WR-9", kHalfCents, ", VerifiedBy", ", '1003'");
        // The index is the order's ReqType (kind), which also picks the order's template in
        // RequestOrdersMarkedDeletedOrCancelled.
        const char* orders[] = {"RO-9", "CO-9", "RJEP-9", "OF-9"};
        for (int kind = 0; kind < 4; ++kind)
            orderLines(*server, orders[kind], kind, kHalfCents);
        // Transfers 70 and 71 are both dated within the range the issued-report cases ask for,
        // which is why those cases expect two transfers and 8.28.
        transfer(*server, 70, "0200", "2026-03-14 10:00:00", kHalfCents);
        transfer(*server, 71, "0200", "2026-03-15 10:00:00", kHalfCents);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // Resolves the template by file name and returns the text of the PDF rendered from it with
    // values.
    QString text(const char* file, const QStringList& values)
    {
        return pdfText(renderPdf(*server, sourceTemplate(QString::fromLatin1(file)), values, folder));
    }

    static testing_support::FixtureServer* server;
    // gtest makes a new fixture object for each test, so each test writes its PDFs to a fresh
    // directory.
    QTemporaryDir folder;
};

testing_support::FixtureServer* PrintedDocuments::server = nullptr;

// The first two parameter values of the templates that take the hospital's name and address before
// the document number.
const QStringList kHospital = {QStringLiteral("FIXTURE HOSPITAL"), QStringLiteral("1 MAIN ROAD")};

struct FiguresCase {
    const char* file;
    // Parameter values in template field order.
    QStringList values;
    std::size_t lines; ///< detail lines printed with quantity, unit cost and amount
    QStringList totals; ///< patterns of the printed totals, the figure captured; the last is the grand total
};

class PrintedFigures : public PrintedDocuments, public testing::WithParamInterface<FiguresCase> { };

// Each line's amount is its printed quantity times its printed unit cost to the cent, and each total is the sum of
// the printed amounts above it, also where the exact amounts would round to another total.
TEST_P(PrintedFigures, AddUpAsPrinted)
{
    const FiguresCase& c = GetParam();
    // Runs of spaces and tabs become one space, so the total patterns can match with single
    // spaces.
    const QString printed
        = text(c.file, c.values).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    const std::vector<PrintedLine> lines = printedLines(printed);
    EXPECT_EQ(lines.size(), c.lines) << printed.toStdString();
    qint64 sum = 0;
    for (const PrintedLine& line : lines) {
        // The product carries a million times the amount's scale; adding 500000 before dividing
        // rounds half up. A line of 3 at 0.335 must thus print 1.01, not the 1.00 a truncation
        // would give.
        EXPECT_EQ((line.quantity * line.unitCost + 500000) / 1000000, line.amount) << line.text.toStdString();
        sum += line.amount;
    }
    QRegularExpressionMatch total;
    // Every pattern must match; only the last match, the grand total, stays in total for the sum
    // check below.
    for (const QString& pattern : c.totals) {
        total = QRegularExpression(pattern).match(printed);
        EXPECT_TRUE(total.hasMatch()) << pattern.toStdString() << "\n" << printed.toStdString();
    }
    // Skipped for a case with no detail lines, such as IssuedRequests.rpt, whose sum stays 0 and
    // whose totals are only matched.
    if (c.lines > 0 && total.hasMatch()) {
        EXPECT_EQ(printedFigure(total.captured(1), 2), sum) << printed.toStdString();
    }
}

// Every case prints the kHalfCents lines: four lines summing to 4.14 per document, and 8 lines for
// 8.28 where both transfers fall in the date range. Only DepartmentRequest, its _short form and
// RequestOrder take the hospital values first.
INSTANTIATE_TEST_SUITE_P(EveryTemplate, PrintedFigures,
    testing::Values(FiguresCase{"DepartmentRequest.rpt", kHospital + QStringList{"WR-9"}, 4, {"TOTAL AMOUNT (4\\.14)"}},
        FiguresCase{"DepartmentRequest_short.rpt", kHospital + QStringList{"WR-9"}, 4, {"TOTAL AMOUNT (4\\.14)"}},
        FiguresCase{"RequestOrder.rpt", kHospital + QStringList{"RO-9"}, 4, {"GRAND TOTAL (4\\.14)"}},
        FiguresCase{"RequestOrder_Cons.rpt", {"CO-9"}, 4, {"GRAND TOTAL (4\\.14)"}},
        FiguresCase{"RequestOrder_RJEPS.rpt", {"RJEP-9"}, 4, {"GRAND TOTAL (4\\.14)"}},
        FiguresCase{"RequestOrder_OrderForm.rpt", {"OF-9"}, 4,
            {"Total for ACME MEDICAL (2\\.02)", "Total for BETA PHARMA (2\\.12)", "GRAND TOTAL (4\\.14)"}},
        FiguresCase{"rptMRISReport.rpt", {"0200", "0100-70", "70"}, 4, {"TOTAL AMOUNT (4\\.14)"}},
        FiguresCase{"DetailedIssuedRequests.rpt", {"1001", "03/01/2026", "03/31/2026"}, 8,
            {"Total of MRIS 0100-70 (4\\.14)", "Total of MRIS 0100-71 (4\\.14)", "GRAND TOTAL \\(8 lines\\) (8\\.28)"}},
        // One line per transfer, each the sum of its printed lines.
        FiguresCase{"IssuedRequests.rpt", {"1001", "03/01/2026", "03/31/2026"}, 0,
            {"0100-70 .* 4 (4\\.14)", "0100-71 .* 4 (4\\.14)", "2 transfers to WARD 2 MEDICAL (8\\.28)",
                "TOTAL (8\\.28)"}}));

// The three forms of the withdrawal request, with the values of one document.
QStringList requestForms(const char* document)
{
    // The three withdrawal request templates, with the document as the last element for callers to
    // take off with takeLast. The _Short and _short names are two templates that differ only in
    // case.
    return {QStringLiteral("DepartmentRequest.rpt"), QStringLiteral("DepartmentRequest_Short.rpt"),
        QStringLiteral("DepartmentRequest_short.rpt"), QString::fromLatin1(document)};
}

QStringList valuesFor(const QString& file, const QString& document)
{
    // DepartmentRequest_Short.rpt takes only the document; the other two take the hospital name
    // and address first.
    return file == QLatin1String("DepartmentRequest_Short.rpt") ? QStringList{document}
                                                                : kHospital + QStringList{document};
}

struct RequesterCase {
    const char* document;
    const char* requestedBy; ///< the column as stored: NULL outside the site that picks a requester
    // Name expected right before the verifier's name.
    const char* shown;
    // Name that must not appear anywhere on the form.
    const char* absent;
};

class Requester : public PrintedDocuments, public testing::WithParamInterface<RequesterCase> { };

// The request's saver (UserID) is its requester unless a requesting person was picked (Requestedby).
TEST_P(Requester, IsPrintedOnEveryForm)
{
    const RequesterCase& c = GetParam();
    // A one-line request with Requestedby spliced raw and verifier 1003. NULL and '' both fall
    // back to the saver 1001, printed as MARIA SANTOS; '1002' prints JOSE REYES instead.
    requestLines(*server, c.document, {{"IT001", "1", "1"}}, ", Requestedby, VerifiedBy",
        QStringLiteral(", %1, '1003'").arg(QString::fromLatin1(c.requestedBy)).toStdString());
    QStringList forms = requestForms(c.document);
    const QString document = forms.takeLast();
    for (const QString& form : forms) {
        const QString printed = pdfText(renderPdf(*server, sourceTemplate(form), valuesFor(form, document), folder));
        // The requester's name, whitespace, then the verifier 1003 as PEDRO LIM.
        EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("%1\\s+PEDRO LIM").arg(c.shown))))
            << form.toStdString() << "\n"
            << printed.toStdString();
        EXPECT_FALSE(printed.contains(QLatin1String(c.absent))) << form.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sites, Requester,
    testing::Values(RequesterCase{"WR-20", "NULL", "MARIA SANTOS", "JOSE REYES"},
        RequesterCase{"WR-21", "''", "MARIA SANTOS", "JOSE REYES"},
        RequesterCase{"WR-22", "'1002'", "JOSE REYES", "MARIA SANTOS"}));

// Department and section are printed, with their labels, only where the request has them.
TEST_F(PrintedDocuments, DepartmentAndSectionLabelsOnlyWithTheirValues)
{
    // Section 7 (ICU) under revenue 10, the department WR-31 and WR-32 name.
    server->exec("INSERT INTO Build_File..tbCoSection (SectionID, SectionName, RevenueID) VALUES ('7', 'ICU', '10')");
    requestLines(*server, "WR-30", {{"IT001", "1", "1"}});
    requestLines(*server, "WR-31", {{"IT001", "1", "1"}}, ", DepartmentID", ", '10'");
    requestLines(*server, "WR-32", {{"IT001", "1", "1"}}, ", DepartmentID, SectionID", ", '10', '7'");
    // WR-30 has neither column, WR-31 only the department and WR-32 both; a label must appear only
    // with its value.
    const QString none = text("DepartmentRequest.rpt", kHospital + QStringList{"WR-30"});
    EXPECT_FALSE(none.contains(QLatin1String("Department:")));
    EXPECT_FALSE(none.contains(QLatin1String("Section:")));
    const QString department = text("DepartmentRequest.rpt", kHospital + QStringList{"WR-31"});
    EXPECT_TRUE(department.contains(QRegularExpression(QStringLiteral("Department:\\s+NURSING"))));
    EXPECT_FALSE(department.contains(QLatin1String("Section:")));
    const QString both = text("DepartmentRequest.rpt", kHospital + QStringList{"WR-32"});
    EXPECT_TRUE(both.contains(QRegularExpression(QStringLiteral("Section:\\s+ICU")))) << both.toStdString();
}

// Long descriptions and a long purpose go on as many lines as they need, on every template that prints them.
TEST_F(PrintedDocuments, LongTextsWrapAndAreNeverCut)
{
    const QString name = QStringLiteral("CATHETERIZATION KIT URINARY ADULT");
    const QString description
        = QStringLiteral("(SIZE 16 FR) SILICONE COATED LATEX WITH PREFILLED SYRINGE AND DRAINAGE BAG");
    const QString purpose = QStringLiteral("FOR SCHEDULED SURGERY OF ORTHOPEDIC PATIENTS THIS COMING WEEK AND THE "
                                           "REPLENISHMENT OF THE EMERGENCY CART OF THE WARD");
    // An item whose name and description are long enough to wrap in any description column.
    server->exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID) VALUES ('IT050', '"
        + name.toStdString() + "', '" + description.toStdString() + "', 1)");
    // Two lines of WR-40 with the same long purpose, so the request forms must print it once.
    server->exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, LocationID, "
                 "TargetLocationID, TransDate, UserID, Remarks) VALUES ('WR-40', 'IT050', 1, 1, '0100', '0200', "
                 "'2026-03-14', '1001', '"
        + purpose.toStdString() + "'), ('WR-40', 'IT001', 1, 1, '0100', '0200', '2026-03-14', '1001', '"
        + purpose.toStdString() + "')");
    // A request order (kind 0), an order form (kind 3) and transfer 40 of the long item, for the
    // templates that print descriptions but no purpose.
    orderLines(*server, "RO-40", 0, {{"IT050", "1", "1"}});
    orderLines(*server, "OF-40", 3, {{"IT050", "1", "1"}});
    transfer(*server, 40, "0200", "2026-03-14 10:00:00", {{"IT050", "1", "1"}});
    const std::pair<QString, QStringList> printed[] = {
        {QStringLiteral("DepartmentRequest.rpt"), kHospital + QStringList{"WR-40"}},
        {QStringLiteral("DepartmentRequest_Short.rpt"), {"WR-40"}},
        {QStringLiteral("DepartmentRequest_short.rpt"), kHospital + QStringList{"WR-40"}},
        {QStringLiteral("RequestOrder.rpt"), kHospital + QStringList{"RO-40"}},
        {QStringLiteral("RequestOrder_OrderForm.rpt"), {"OF-40"}},
        {QStringLiteral("rptMRISReport.rpt"), {"0200", "0100-40", "40"}},
        {QStringLiteral("DetailedIssuedRequests.rpt"), {"1001", "03/14/2026", "03/14/2026"}},
    };
    for (const auto& [file, values] : printed) {
        // simplified() joins the wrapped lines into one run of words separated by single spaces.
        const QString words = pdfText(renderPdf(*server, sourceTemplate(file), values, folder)).simplified();
        // An ellipsis would mean a text was cut instead of wrapped.
        EXPECT_FALSE(words.contains(QStringLiteral("\u2026"))) << file.toStdString() << "\n" << words.toStdString();
        // The lines of a wrapped text follow each other, with the other columns' texts between them.
        const QString expected = file.startsWith(QLatin1String("DepartmentRequest"))
            ? name + " " + description + " " + purpose
            : name + " " + description;
        for (const QString& word : expected.split(QLatin1Char(' ')))
            EXPECT_TRUE(words.contains(word)) << file.toStdString() << ": " << word.toStdString();
    }
    const QString full = text("DepartmentRequest.rpt", kHospital + QStringList{"WR-40"});
    // Counting a word of the purpose checks that the two lines sharing it print it once.
    EXPECT_EQ(full.count(QLatin1String("ORTHOPEDIC")), 1) << "the shared purpose prints once";
}

struct MarkCase {
    const char* document;
    // Status as spliced into SQL: quoted text, '' or NULL.
    const char* status;
    // VerifiedBy as spliced into SQL: quoted user, '' or NULL.
    const char* verifiedBy;
    const char* mark; ///< empty: none
};

class Marks : public PrintedDocuments, public testing::WithParamInterface<MarkCase> { };

// A deleted, cancelled or unverified request cannot pass for an approved one: every page of every form says so.
TEST_P(Marks, OnEveryPageOfEveryForm)
{
    const MarkCase& c = GetParam();
    // 63 lines, items IT001 to IT009 each at quantities 1 to 7 (the second tuple element is the
    // quantity), enough for every form to run to at least two pages, as ASSERT_GE requires.
    Lines lines;
    for (int i = 1; i <= 9; ++i)
        for (const char* lot : {"1", "2", "3", "4", "5", "6", "7"})
            lines.push_back({QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')).toStdString(), lot, "1"});
    requestLines(*server, c.document, lines, ", Status, VerifiedBy",
        QStringLiteral(", %1, %2").arg(QString::fromLatin1(c.status), QString::fromLatin1(c.verifiedBy)).toStdString());
    QStringList forms = requestForms(c.document);
    const QString document = forms.takeLast();
    for (const QString& form : forms) {
        const QStringList pages = pdfPages(renderPdf(*server, sourceTemplate(form), valuesFor(form, document), folder));
        ASSERT_GE(pages.size(), 2) << form.toStdString();
        // Each of the three marks must appear on a page exactly when it is the case's mark; an
        // empty mark means none appears.
        for (const char* mark : {"DELETED", "CANCELLED", "NOT VERIFIED"})
            for (qsizetype page = 0; page < pages.size(); ++page)
                EXPECT_EQ(pages[page].contains(QLatin1String(mark)), std::string(mark) == c.mark)
                    << form.toStdString() << " page " << page + 1 << ": " << mark;
    }
}

// Deleted shows DELETED even unverified; cancelled shows CANCELLED; no verifier, as NULL or '',
// shows NOT VERIFIED when the status is NULL or ''. Pending, approved or no status with a verifier
// shows no mark.
INSTANTIATE_TEST_SUITE_P(Statuses, Marks,
    testing::Values(MarkCase{"WR-50", "'D'", "NULL", "DELETED"}, MarkCase{"WR-51", "'C'", "'1003'", "CANCELLED"},
        MarkCase{"WR-52", "NULL", "NULL", "NOT VERIFIED"}, MarkCase{"WR-53", "''", "''", "NOT VERIFIED"},
        MarkCase{"WR-54", "'P'", "'1003'", ""}, MarkCase{"WR-55", "'A'", "'1003'", ""},
        MarkCase{"WR-56", "NULL", "'1003'", ""}));

// Request orders are verified outside this program: only a deletion or a cancellation is marked on them.
TEST_F(PrintedDocuments, RequestOrdersMarkedDeletedOrCancelled)
{
    // Each tuple: document, kind (ReqType and index into files), status, expected mark. OF-63 has
    // no status and no verifier and must still show no mark.
    const std::tuple<const char*, int, const char*, const char*> orders[] = {{"RO-60", 0, "'D'", "DELETED"},
        {"CO-61", 1, "'C'", "CANCELLED"}, {"RJEP-62", 2, "'D'", "DELETED"}, {"OF-63", 3, "NULL", ""}};
    for (const auto& [document, kind, status, mark] : orders) {
        orderLines(*server, document, kind, {{"IT001", "1", "1"}}, status);
        const char* files[]
            = {"RequestOrder.rpt", "RequestOrder_Cons.rpt", "RequestOrder_RJEPS.rpt", "RequestOrder_OrderForm.rpt"};
        // Only RequestOrder.rpt (kind 0) takes the hospital values before the document.
        const QString printed = text(
            files[kind], kind == 0 ? kHospital + QStringList{document} : QStringList{QString::fromLatin1(document)});
        for (const char* any : {"DELETED", "CANCELLED", "NOT VERIFIED"})
            EXPECT_EQ(printed.contains(QLatin1String(any)), std::string(any) == mark) << document << ": " << any;
    }
}

TEST_F(PrintedDocuments, TheShortFormHasAReceiverLine)
{
    // The short form takes only the document number.
    const QString printed = text("DepartmentRequest_Short.rpt", {"WR-9"});
    // ("Verified" is left out: the PDF writes its "fi" as one glyph.)
    for (const char* signature : {"Requested by", "Issued by / Date", "Received by / Date"})
        EXPECT_TRUE(printed.contains(QLatin1String(signature))) << signature << "\n" << printed.toStdString();
}

// The MRIS of an acknowledged transfer shows who received it and when, and what was received in place of a line
// taken into pieces or a kit taken as its components; the amounts stay those issued.
TEST_F(PrintedDocuments, TheMrisShowsWhatWasReceived)
{
    server->exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID) VALUES "
                 "('IT060', 'GAUZE PAD', '4 X 4 PIECE', 1), ('IT061', 'DRESSING KIT', '', 1), "
                 "('IT062', 'SCISSORS', 'SUTURE', 1), ('IT063', 'FORCEPS', 'THUMB', 1), ('IT064', 'GAUZE BOX', '', 1)");
    // Transfers 80 and 81 issue the same lines: 2 x 120 = 240, 3 x 10.5 = 31.5 and 1 x 4 = 4, for
    // the TOTAL AMOUNT of 275.50 over three items.
    for (const int record : {80, 81})
        transfer(*server, record, "0200", "2026-03-14 10:00:00",
            {{"IT064", "2", "120"}, {"IT061", "3", "10.5"}, {"IT001", "1", "4"}});
    // Only transfer 80 is acknowledged: status P, posted by 1001, whose name and posting time the
    // MRIS prints as the receiver and the received time.
    server->exec("UPDATE INVENTORY..tbInvWithdrawHeader SET Status = 'P', PostedBy = '1001', "
                 "PostedDate = '2026-03-15 14:00:00' WHERE RecordNumber = 80");
    for (const int record : {80, 81}) {
        const std::string status = record == 80 ? "'P'" : "NULL";
        const std::string number = std::to_string(record);
        // IT064 issued 2 and received as 200 of IT060; kit IT061 issued 3 and received as 3 of
        // IT062 and 6 of IT063. Each row takes its transfer's status.
        server->exec("INSERT INTO INVENTORY..tbInvWDItemTransfer (RecordNumber, SourceItem, ReceivingItem, "
                     "QtyTransferred, QtyReceived, Status) VALUES ("
            + number + ", 'IT064', 'IT060', 2, 200, " + status + ")");
        server->exec("INSERT INTO INVENTORY..tbInvWDKitItemTransfer (RecordNumber, SourceItem, ReceivingItem, "
                     "QtyTransferred, QtyReceived, Status) VALUES ("
            + number + ", 'IT061', 'IT062', 3, 3, " + status + "), (" + number + ", 'IT061', 'IT063', 3, 6, " + status
            + ")");
    }

    // Runs of spaces and tabs become one space so the expected phrases match.
    const QString received = text("rptMRISReport.rpt", {"0200", "0100-80", "80"})
                                 .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    for (const char* shown : {"Received by: MARIA SANTOS", "Received: 03/15/2026 02:00 PM",
             "IT060 received as GAUZE PAD 4 X 4 PIECE BOX 200.00", "IT062 received as SCISSORS SUTURE BOX 3.00",
             "IT063 received as FORCEPS THUMB BOX 6.00", "Number of items: 3", "TOTAL AMOUNT 275.50"})
        EXPECT_TRUE(received.contains(QLatin1String(shown))) << shown << "\n" << received.toStdString();
    EXPECT_FALSE(received.contains(QLatin1String("NOT ACKNOWLEDGED")));
    // Received lines follow the line they replace.
    EXPECT_LT(received.indexOf(QLatin1String("IT064")), received.indexOf(QLatin1String("IT060 received")));
    EXPECT_LT(received.indexOf(QLatin1String("IT061")), received.indexOf(QLatin1String("IT062 received")));
    // The kit's received lines print before the IT064 line.
    EXPECT_LT(received.indexOf(QLatin1String("IT063 received")), received.indexOf(QLatin1String("IT064")));

    // Transfer 81 is unposted: it has transfer rows but must print none of them, only NOT
    // ACKNOWLEDGED.
    const QString waiting = text("rptMRISReport.rpt", {"0200", "0100-81", "81"});
    EXPECT_TRUE(waiting.contains(QLatin1String("NOT ACKNOWLEDGED")));
    EXPECT_FALSE(waiting.contains(QLatin1String("received as")));
}

} // namespace
