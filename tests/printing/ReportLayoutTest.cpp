#include "printing/ReportLayout.h"
#include "FixtureServer.h"
#include "printing/TemplateParser.h"

#include <gtest/gtest.h>

namespace {

using printing::DrawItem;
using printing::Element;
using printing::Page;

const QString kLong = QStringLiteral("CATHETERIZATION KIT URINARY ADULT SIZE 16 FR SILICONE COATED LATEX WITH "
                                     "PREFILLED SYRINGE AND DRAINAGE BAG, STERILE, SINGLE USE");

// The rows of a statement laid out on A5 pages by the bands given.
printing::ReportPages layout(const std::string& rows, const QString& bands)
{
    testing_support::FixtureServer server;
    const auto parsed = printing::parseTemplate(
        QStringLiteral("page A5 portrait\nmargins 10 10 10 10\nquery\nSELECT 1\nend\n") + bands,
        QStringLiteral("Rows.rpt"));
    return printing::layoutReport(parsed, server.open(rows), {}, {});
}

const DrawItem* find(const Page& page, const QString& text)
{
    for (const DrawItem& item : page.items)
        if (item.kind == Element::Kind::Text && item.text.startsWith(text))
            return &item;
    return nullptr;
}

// A wrapped text takes the lines it needs; its row grows by them and pushes down what lies below it in the row and
// the rows after it, so nothing overlaps.
TEST(ReportLayout, AWrappedTextGrowsItsRow)
{
    const auto pages
        = layout("SELECT 'A1' AS Code, '" + kLong.toStdString() + "' AS Description UNION ALL SELECT 'A2', 'SHORT'",
            QStringLiteral("band detail 5\n  text 0 0 15 5 \"{Code}\"\n  text 15 0 40 5 \"{Description}\" wrap\n"
                           "  line 0 5 128 5\nend\nband reportFooter 5\n  text 0 0 50 5 \"END\"\nend\n"));
    ASSERT_EQ(pages.pages.size(), 1u);
    const Page& page = pages.pages[0];
    const DrawItem* first = find(page, QStringLiteral("CATHETERIZATION"));
    const DrawItem* second = find(page, QStringLiteral("A2"));
    const DrawItem* end = find(page, QStringLiteral("END"));
    ASSERT_TRUE(first && second && end);
    EXPECT_GE(first->text.count(QLatin1Char('\n')), 3) << first->text.toStdString();
    EXPECT_EQ(QString(first->text).replace(QLatin1Char('\n'), QLatin1Char(' ')), kLong);
    EXPECT_LE(first->rect.bottom(), second->rect.top());
    const DrawItem* rule = nullptr;
    for (const DrawItem& item : page.items)
        if (item.kind == Element::Kind::Line && !rule)
            rule = &item;
    ASSERT_TRUE(rule);
    EXPECT_GE(rule->line.y1(), first->rect.bottom());
    EXPECT_LE(rule->line.y1(), second->rect.top());
    // The short row is one line, placed as an unwrapped text would be.
    const DrawItem* shortText = find(page, QStringLiteral("SHORT"));
    EXPECT_FALSE(shortText->text.contains(QLatin1Char('\n')));
    EXPECT_NEAR(shortText->rect.center().y(), second->rect.center().y(), 0.01);
    EXPECT_GE(end->rect.top(), shortText->rect.bottom());
}

// Rows grown by their texts still break over pages within the margins, and a box around a grown text grows with it.
TEST(ReportLayout, GrownRowsKeepToThePage)
{
    std::string rows = "SELECT 1 AS Code, '" + kLong.toStdString() + "' AS Description";
    for (int i = 2; i <= 40; ++i)
        rows += " UNION ALL SELECT " + std::to_string(i) + ", '" + kLong.toStdString() + "'";
    const auto pages = layout(rows,
        QStringLiteral("band detail 5\n  box 0 0 60 5\n  text 15 0 40 5 \"{Description}\" wrap\n"
                       "  text 0 0 15 5 \"{Code}\"\nend\nband pageFooter 6\n  text 0 0 50 5 \"FOOT\"\nend\n"));
    ASSERT_GE(pages.pages.size(), 4u);
    for (const Page& page : pages.pages) {
        const DrawItem* foot = find(page, QStringLiteral("FOOT"));
        ASSERT_TRUE(foot);
        for (const DrawItem& item : page.items) {
            if (&item == foot)
                continue;
            EXPECT_LE(item.rect.bottom(), foot->rect.top() + 0.001);
            if (item.kind == Element::Kind::Box) {
                EXPECT_GT(item.rect.height(), 10);
            }
        }
    }
}

// "when FIELD" draws an element only on rows where the field holds a value; "count FIELD" counts only those rows.
TEST(ReportLayout, ElementsAndCountsFollowTheirField)
{
    const auto pages = layout("SELECT 'A1' AS Code, 'X' AS Kept UNION ALL SELECT 'A2', NULL UNION ALL SELECT 'A3', '  '"
                              " UNION ALL SELECT 'A4', 'Y'",
        QStringLiteral("total Kept = count Kept\ntotal Rows = count\n"
                       "band detail 5\n  text 0 0 20 5 \"{Code} kept\" when Kept\n  box 0 0 20 5 when Kept\nend\n"
                       "band reportFooter 5\n  text 0 0 50 5 \"{=Kept} of {=Rows}\"\nend\n"));
    const Page& page = pages.pages.at(0);
    EXPECT_TRUE(find(page, QStringLiteral("A1 kept")));
    EXPECT_FALSE(find(page, QStringLiteral("A2")));
    EXPECT_FALSE(find(page, QStringLiteral("A3")));
    EXPECT_TRUE(find(page, QStringLiteral("A4 kept")));
    EXPECT_EQ(std::count_if(page.items.begin(), page.items.end(),
                  [](const DrawItem& item) { return item.kind == Element::Kind::Box; }),
        2);
    EXPECT_TRUE(find(page, QStringLiteral("2 of 4")));
}

} // namespace
