/*
 * Renders the report templates against rows written into a fixture server and checks the PDF text
 * that pdftotext reads back. WithdrawalRequest gives each test its own server and folder. Its
 * tests cover choosing one document, paging, template errors, values that contain quotes or
 * statements, and cancellation. TenTemplates builds one hospital once per suite in a static
 * server. Each TemplateCase hands its values to the template's parameter fields in order and lists
 * texts that must or must not appear.
 */
#include "ReportFixture.h"
#include "printing/TemplateParser.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace printingtest;

// Each test gets a fresh server and temporary folder, so it sees only its own rows and PDFs.
class WithdrawalRequest : public testing::Test {
protected:
    testing_support::FixtureServer server;
    QTemporaryDir folder;
};

TEST_F(WithdrawalRequest, TheDocumentNumberSelectsTheRequestAndItsTotalAddsUp)
{
    // WR-1 goes to the operating room and WR-2 to ward 2, so the third value, the document number,
    // must pick WR-2's three lines alone.
    hospital(server, 3);
    withdrawalRequest(server, "WR-1", 2, "0300");
    withdrawalRequest(server, "WR-2", 3);
    const QString text = pdfText(renderPdf(server, sourceTemplate(QStringLiteral("DepartmentRequest.rpt")),
        {QStringLiteral("FIXTURE HOSPITAL"), QStringLiteral("1 MAIN ROAD"), QStringLiteral("WR-2")}, folder));
    for (const char* shown : {"FIXTURE HOSPITAL", "1 MAIN ROAD", "WITHDRAWAL REQUEST", "WR-2", "WARD 2 MEDICAL",
             "CENTRAL SUPPLY", "NURSING", "ITEM IT003 STERILE", "03/14/2026", "MARIA SANTOS", "JOSE REYES"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // Nothing of WR-1 may reach the page, neither its number nor its target unit.
    EXPECT_FALSE(text.contains(QLatin1String("WR-1")));
    EXPECT_FALSE(text.contains(QLatin1String("OPERATING ROOM")));
    // 2 x (1.25 + 2.50 + 3.75)
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL AMOUNT\\s+15\\.00"))));
    EXPECT_TRUE(text.contains(QLatin1String("Number of items: 3")));
}

TEST_F(WithdrawalRequest, TwoHundredLinesRunOverPagesThatEachRepeatTheHeader)
{
    hospital(server, 200);
    withdrawalRequest(server, "WR-200", 200);
    const QStringList pages = pdfPages(renderPdf(server, sourceTemplate(QStringLiteral("DepartmentRequest.rpt")),
        {QStringLiteral("FIXTURE HOSPITAL"), QStringLiteral("1 MAIN ROAD"), QStringLiteral("WR-200")}, folder));
    // Two hundred lines force several pages, and each page must carry the header, the document
    // number, the column titles and "Page i of n", where n is the page count pdfPages found.
    ASSERT_GE(pages.size(), 4);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(page.contains(QLatin1String("WITHDRAWAL REQUEST"))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QLatin1String("WR-200"))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QLatin1String("Item Description"))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()))) << "page " << i + 1;
    }
    const QString all = pages.join(QString());
    // Each item name appears exactly once across all pages, so no line is lost or printed twice at
    // a page break.
    for (int line = 1; line <= 200; ++line)
        EXPECT_EQ(all.count(QStringLiteral("ITEM IT%1 ").arg(line, 3, 10, QLatin1Char('0'))), 1) << line;
    // 2 x 1.25 x (1 + ... + 200)
    EXPECT_TRUE(pages.constLast().contains(QRegularExpression(QStringLiteral("TOTAL AMOUNT\\s+50,250\\.00"))));
    // The total is printed only at the end, so the first page must not show it.
    EXPECT_FALSE(pages.constFirst().contains(QLatin1String("TOTAL AMOUNT")));
}

TEST_F(WithdrawalRequest, AFieldTheQueryLacksIsATemplateErrorWithItsLine)
{
    hospital(server, 1);
    withdrawalRequest(server, "WR-1", 1);
    QFile file(folder.filePath(QStringLiteral("Bad.rpt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The seventh line of this template names {Quantiy}, a field the query does not select, and
    // the error must give the file name and that line.
    file.write("table R = INVENTORY.dbo.tbInvWithdrawRequest\nquery\nSELECT DocumentNumber FROM {R}\nend\n"
               "band detail 5\n  text 0 0 40 5 \"{DocumentNumber}\"\n  text 40 0 40 5 \"{Quantiy}\"\nend\n");
    file.close();
    try {
        renderPdf(server, file.fileName(), {}, folder);
        FAIL() << "no error";
    } catch (const printing::TemplateError& error) {
        EXPECT_STREQ(error.what(), "Bad.rpt, line 7: unknown field {Quantiy}");
    }
    QFile grouped(folder.filePath(QStringLiteral("Grouped.rpt")));
    ASSERT_TRUE(grouped.open(QIODevice::WriteOnly));
    // Here the unknown name is a group field on the template's fifth line, reported in the same
    // form.
    grouped.write("table R = INVENTORY.dbo.tbInvWithdrawRequest\nquery\nSELECT DocumentNumber FROM {R}\nend\n"
                  "group DocNum\n");
    grouped.close();
    try {
        renderPdf(server, grouped.fileName(), {}, folder);
        FAIL() << "no error";
    } catch (const printing::TemplateError& error) {
        EXPECT_STREQ(error.what(), "Grouped.rpt, line 5: unknown field {DocNum}");
    }
    // renderPdf throws before it reaches writePdf, so no PDF is left in the folder.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Bad.pdf"))));
}

// A value is a quoted text where it stands in the query, whatever it holds: it selects nothing and writes nothing.
TEST_F(WithdrawalRequest, ACraftedValueWritesNothing)
{
    hospital(server, 1);
    withdrawalRequest(server, "WR-1", 1);
    // everyRow snapshots the database, so any write made through a crafted value shows up as a
    // difference at the end.
    const std::string before = server.everyRow();
    // Each value tries to close the quote or start a new statement. Held as one quoted text, it
    // equals no document number, so no line prints.
    for (const QString& crafted : {QStringLiteral("WR-1'; UPDATE INVENTORY..tbInvLocation SET Location = 'X' --"),
             QStringLiteral("WR-1\n; DELETE INVENTORY..tbInvWithdrawRequest /*")}) {
        SCOPED_TRACE(crafted.toStdString());
        const QString text = pdfText(renderPdf(server, sourceTemplate(QStringLiteral("DepartmentRequest.rpt")),
            {QStringLiteral("H"), QStringLiteral("A"), crafted}, folder));
        EXPECT_FALSE(text.contains(QLatin1String("ITEM IT001")));
    }
    EXPECT_EQ(server.everyRow(), before);
}

TEST_F(WithdrawalRequest, ALongRenderingStopsWhenToldAndLeavesNoFile)
{
    hospital(server, 200);
    withdrawalRequest(server, "WR-200", 200);
    auto report = printing::Report::open(sourceTemplate(QStringLiteral("DepartmentRequest.rpt")));
    for (auto& table : report->databaseTables())
        table.logon = printing::Logon{"fixture", "Inventory", "", ""};
    report->parameterFields()[2].currentValue = QStringLiteral("WR-200");
    report->retrieve([&](const printing::Logon&) -> db::Connection& { return server.connection(); });
    int calls = 0;
    // pages stops with printing::Cancelled when its callback returns false. ++calls makes calls 1
    // on the first call, and 1 < 1 is false, so it stops at once.
    EXPECT_THROW(report->pages([&](int, int) { return ++calls < 1; }), printing::Cancelled);

    // Called again without a callback after the cancelled run, pages still lays out the whole
    // report.
    const auto& pages = report->pages();
    ASSERT_GT(pages.pages.size(), 2u);
    const QString path = folder.filePath(QStringLiteral("stopped.pdf"));
    // writePdf is told to stop once done reaches 2, and the partly written file must not remain.
    EXPECT_THROW(printing::writePdf(pages, path, {}, [](int done, int) { return done < 2; }), printing::Cancelled);
    EXPECT_FALSE(QFile::exists(path));
}

// One template run: its file, the values for its parameter fields in order, texts or patterns that
// must appear, and texts that must not.
struct TemplateCase {
    const char* file;
    QStringList values;
    QStringList shown; ///< texts, or patterns when they start with "^"
    QStringList absent;
};

// Every template on one hospital: the parameters pick one document among others, and its totals add up.
class TenTemplates : public testing::TestWithParam<TemplateCase> {
protected:
    // Runs once before all cases, so every parameterised case reads the same rows. The server
    // lives behind a static pointer that TearDownTestSuite deletes.
    static void SetUpTestSuite()
    {
        server = new testing_support::FixtureServer;
        hospital(*server, 3);
        server->exec("INSERT INTO INVENTORY..tbInvSupplier (SupplierID, SupplierName, Address1) VALUES "
                     "('S01', 'ACME MEDICAL', 'PIER 4'), ('S02', 'BETA PHARMA', 'HILL ROAD')");
        server->assign("1001", "0200");
        withdrawalRequest(*server, "WR-1", 2, "0300");
        withdrawalRequest(*server, "WR-2", 3);
        // RO-1 totals 10 + 20.5 = 30.50, and RO-2 holds the 99 that must not show. OF-1 splits
        // into S01 with 10 + 7 = 17 and S02 with 5, 22 in all.
        orderLine(*server, "RO-1", 0, "IT001", "10");
        orderLine(*server, "RO-1", 0, "IT002", "20.5");
        orderLine(*server, "RO-2", 0, "IT003", "99");
        orderLine(*server, "CO-1", 1, "IT001", "12", "S02");
        orderLine(*server, "RJEP-1", 2, "IT002", "40", "S01", "'ICU SURGE', 'PATIENT HARM', 'OUTBREAK'");
        orderLine(*server, "OF-1", 3, "IT001", "10", "S01");
        orderLine(*server, "OF-1", 3, "IT002", "5", "S02");
        orderLine(*server, "OF-1", 3, "IT003", "7", "S01");
        // Transfer 7 goes to ward 2 in March and sums 3 x 2.5 + 1 x 10 = 17.50. Transfer 8 goes to
        // the operating room and transfer 9 falls in April, so the March cases must leave out
        // both.
        transfer(*server, 7, "0200", "2026-03-14 10:00:00", {{"IT001", "3", "2.5"}, {"IT002", "1", "10"}});
        transfer(*server, 8, "0300", "2026-03-14 10:00:00", {{"IT003", "1", "1"}});
        transfer(*server, 9, "0200", "2026-04-20 10:00:00", {{"IT003", "2", "1"}});
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    static testing_support::FixtureServer* server;
    QTemporaryDir folder;
};

testing_support::FixtureServer* TenTemplates::server = nullptr;

TEST_P(TenTemplates, PrintTheChosenDocument)
{
    const TemplateCase& c = GetParam();
    const QString text = pdfText(renderPdf(*server, sourceTemplate(QString::fromLatin1(c.file)), c.values, folder));
    for (const QString& shown : c.shown) {
        // A leading caret marks a regular expression and is cut off before matching. For example,
        // "^TOTAL AMOUNT\s+15\.00" then finds TOTAL AMOUNT, blanks and 15.00 anywhere in the text.
        if (shown.startsWith(QLatin1Char('^')))
            EXPECT_TRUE(text.contains(QRegularExpression(shown.mid(1)))) << shown.toStdString() << "\n"
                                                                         << text.toStdString();
        else
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
    }
    for (const QString& absent : c.absent)
        EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
}

// kHospital fills the company name and address fields that come before the document number. kMarch
// gives a user and a date range covering March.
const QStringList kHospital = {QStringLiteral("FIXTURE HOSPITAL"), QStringLiteral("1 MAIN ROAD")};
const QStringList kMarch = {QStringLiteral("1001"), QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026")};

// DepartmentRequest_short.rpt with WR-1 expects 2 x (1.25 + 2.50) = 7.50. The second order-form
// case passes "S02 " and so expects only BETA PHARMA's 5.00.
INSTANTIATE_TEST_SUITE_P(Reports, TenTemplates,
    testing::Values(TemplateCase{"DepartmentRequest.rpt", kHospital + QStringList{"WR-2"},
                        {"WR-2", "1 MAIN ROAD", "^TOTAL AMOUNT\\s+15\\.00"}, {"WR-1"}},
        TemplateCase{"DepartmentRequest_Short.rpt", {"WR-2"},
            {"FIXTURE HOSPITAL", "WR-2", "Number of items: 3", "Issued"}, {"WR-1", "Unit Cost"}},
        TemplateCase{"DepartmentRequest_short.rpt", kHospital + QStringList{"WR-1"},
            {"WR-1", "OPERATING ROOM", "^TOTAL AMOUNT\\s+7\\.50"}, {"WR-2", "WARD 2"}},
        TemplateCase{"RequestOrder.rpt", kHospital + QStringList{"RO-1"},
            {"REQUEST ORDER", "RO-1", "OUT OF STOCK", "^GRAND TOTAL\\s+30\\.50"}, {"RO-2", "99.00"}},
        TemplateCase{"RequestOrder_Cons.rpt", {"CO-1"}, {"CONSIGNMENT ORDER", "BETA PHARMA", "^GRAND TOTAL\\s+12\\.00"},
            {"RO-1"}},
        TemplateCase{"RequestOrder_RJEPS.rpt", {"RJEP-1"},
            {"RJEP-1", "II. JUSTIFICATION", "ICU SURGE", "PATIENT HARM", "OUTBREAK", "^GRAND TOTAL\\s+40\\.00"}, {}},
        TemplateCase{"RequestOrder_OrderForm.rpt", {"OF-1"},
            {"ACME MEDICAL (S01)", "BETA PHARMA (S02)", "^Total for ACME MEDICAL\\s+17\\.00",
                "^Total for BETA PHARMA\\s+5\\.00", "^GRAND TOTAL\\s+22\\.00"},
            {}},
        // The runner gives a supplier field its value with a blank after it.
        TemplateCase{"RequestOrder_OrderForm.rpt", {"OF-1", "S02 "}, {"BETA PHARMA", "^GRAND TOTAL\\s+5\\.00"},
            {"ACME MEDICAL"}},
        TemplateCase{"rptMRISReport.rpt", {"0200", "0100-7", "7"},
            {"MATERIALS REQUISITION AND ISSUE SLIP", "0100-7", "WR-7", "LOT-IT001", "06/30/2028", "JOSE REYES",
                "^TOTAL AMOUNT\\s+17\\.50"},
            {"0100-8", "0100-9"}},
        TemplateCase{"IssuedRequests.rpt", kMarch,
            {"ISSUED REQUESTS", "From 03/01/2026 to 03/31/2026", "WARD 2 MEDICAL", "0100-7", "^TOTAL\\s+17\\.50"},
            {"0100-8", "0100-9"}},
        TemplateCase{"DetailedIssuedRequests.rpt", kMarch,
            {"DETAILED ISSUED REQUESTS", "0100-7", "ITEM IT002 STERILE", "^Total of MRIS 0100-7\\s+17\\.50",
                "^GRAND TOTAL \\(2 lines\\)\\s+17\\.50"},
            {"0100-8", "0100-9"}}));

} // namespace
