/*
 * Renders the department request template to PDF against a fixture server and checks the text
 * taken from the file. The document number passed as a parameter must pick one request out of
 * several, sum its lines, and run long requests over pages that each repeat the header and show
 * "Page i of n". A template whose band names a field its query does not return must fail with the
 * file and line and leave no PDF behind. Each test gets a fresh server and temporary folder from
 * the fixture.
 */
#include "ReportFixture.h"
#include "request/printing/TemplateParser.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace printingtest;

class WithdrawalRequest : public testing::Test {
protected:
    // Filled by the hospital and request helpers before each render.
    testing_support::FixtureServer server;
    // Holds the written template and the PDF output; it is removed with the fixture.
    QTemporaryDir folder;
};

TEST_F(WithdrawalRequest, TheDocumentNumberSelectsTheRequestAndItsTotalAddsUp)
{
    hospital(server, 3);
    request(server, "WR-1", 2, "0300");
    request(server, "WR-2", 3);
    const QString text = pdfText(renderPdf(server, sourceTemplate(QStringLiteral("DepartmentRequest.rpt")),
        {QStringLiteral("FIXTURE HOSPITAL"), QStringLiteral("1 MAIN ROAD"), QStringLiteral("WR-2")}, folder));
    for (const char* shown : {"FIXTURE HOSPITAL", "1 MAIN ROAD", "WITHDRAWAL REQUEST", "WR-2", "WARD 2 MEDICAL",
             "CENTRAL SUPPLY", "NURSING", "ITEM IT003 STERILE", "03/14/2026", "MARIA SANTOS", "JOSE REYES"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // WR-1 is stored too, so its absence shows that the third parameter filters the query to WR-2.
    EXPECT_FALSE(text.contains(QLatin1String("WR-1")));
    EXPECT_FALSE(text.contains(QLatin1String("OPERATING ROOM")));
    // 2 x (1.25 + 2.50 + 3.75)
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL AMOUNT\\s+15\\.00"))));
    EXPECT_TRUE(text.contains(QLatin1String("Number of items: 3")));
}

TEST_F(WithdrawalRequest, TwoHundredLinesRunOverPagesThatEachRepeatTheHeader)
{
    hospital(server, 200);
    request(server, "WR-200", 200);
    const QStringList pages = pdfPages(renderPdf(server, sourceTemplate(QStringLiteral("DepartmentRequest.rpt")),
        {QStringLiteral("FIXTURE HOSPITAL"), QStringLiteral("1 MAIN ROAD"), QStringLiteral("WR-200")}, folder));
    // Two hundred lines cannot fit on three pages, so at least four are expected.
    ASSERT_GE(pages.size(), 4);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(page.contains(QLatin1String("WITHDRAWAL REQUEST"))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QLatin1String("WR-200"))) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QLatin1String("Item Description"))) << "page " << i + 1;
        // "of n" needs the final page count, so the numbering is only right if it is filled in
        // after the whole document is laid out.
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()))) << "page " << i + 1;
    }
    const QString all = pages.join(QString());
    for (int line = 1; line <= 200; ++line)
        EXPECT_EQ(all.count(QStringLiteral("ITEM IT%1 ").arg(line, 3, 10, QLatin1Char('0'))), 1) << line;
    // 2 x 1.25 x (1 + ... + 200)
    EXPECT_TRUE(pages.constLast().contains(QRegularExpression(QStringLiteral("TOTAL AMOUNT\\s+50,250\\.00"))));
    // The total belongs to the end of the report, so only the last page may show it.
    EXPECT_FALSE(pages.constFirst().contains(QLatin1String("TOTAL AMOUNT")));
}

TEST_F(WithdrawalRequest, AFieldTheQueryLacksIsATemplateErrorWithItsLine)
{
    hospital(server, 1);
    request(server, "WR-1", 1);
    QFile file(folder.filePath(QStringLiteral("Bad.rpt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("table R = INVENTORY.dbo.tbInvWithdrawRequest\nquery\nSELECT DocumentNumber FROM {R}\nend\n"
               "band detail 5\n  text 0 0 40 5 \"{DocumentNumber}\"\n  text 40 0 40 5 \"{Quantiy}\"\nend\n");
    file.close();
    try {
        renderPdf(server, file.fileName(), {}, folder);
        FAIL() << "no error";
    } catch (const printing::TemplateError& error) {
        EXPECT_STREQ(error.what(), "Bad.rpt, line 7: unknown field {Quantiy}");
    }
    // The error comes before anything is written, so no PDF named after the template exists.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Bad.pdf"))));
}

} // namespace
