/*
 * Checks the report template parser from the outside: parseTemplate takes the template text and
 * the file name to use in messages, and either returns the parsed template or throws
 * TemplateError. A table of broken texts pins each error message word for word. One full template
 * is read back field by field, and loadTemplate is checked to name a file it cannot open. Line
 * numbers, in messages and in parsed parts, count every line from 1, comments and blank lines
 * included.
 */
#include "printing/TemplateParser.h"

#include <gtest/gtest.h>

namespace {

using printing::parseTemplate;
using printing::TemplateError;

const QString kMinimal = QStringLiteral("query\nSELECT 1 AS One\nend\n");

// One broken template and the exact text its TemplateError must return from what().
struct ErrorCase {
    const char* text;
    const char* message;
};

class TemplateErrors : public testing::TestWithParam<ErrorCase> { };

// The FAIL line is reached only when parseTemplate returns, so a text the parser accepts fails the
// case; the comparison is exact, so rewording a parser message means changing this table too.
TEST_P(TemplateErrors, NameTheFileAndTheLine)
{
    try {
        parseTemplate(QString::fromUtf8(GetParam().text), QStringLiteral("Broken.rpt"));
        FAIL() << "no error for: " << GetParam().text;
    } catch (const TemplateError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Parser, TemplateErrors,
    testing::Values(ErrorCase{"report \"R\"\n", "Broken.rpt: the template has no query"},
        ErrorCase{"# a comment\n\nlandscape\n", "Broken.rpt, line 3: unknown statement \"landscape\""},
        ErrorCase{"page A3 portrait\n", "Broken.rpt, line 1: unknown paper \"A3\" (A4, A5, Letter or Legal)"},
        ErrorCase{
            "table T = tbInvMaster\n", "Broken.rpt, line 1: the location \"tbInvMaster\" is not database.owner.table"},
        ErrorCase{"query\nSELECT 1\n", "Broken.rpt, line 1: the query has no \"end\""},
        ErrorCase{"query\nSELECT 1\nFROM {Items}\nend\n", "Broken.rpt, line 3: unknown table {Items}"},
        ErrorCase{"parameter Doc\nquery\nSELECT 1\nWHERE x = {?Document}\nend\n",
            "Broken.rpt, line 4: unknown parameter field {?Document}"},
        ErrorCase{"query\nSELECT 1\nend\nband detail 5\n  text 0 0 10 5 \"{=Sum}\"\nend\n",
            "Broken.rpt, line 5: unknown total {=Sum}"},
        ErrorCase{"query\nSELECT 1\nend\nband detail 5\n  text 0 0 10 5 \"{Price\"\nend\n",
            "Broken.rpt, line 5: a \"{\" is not closed in: {Price"},
        ErrorCase{"query\nSELECT 1\nend\nband detail 5\n  text 0 0 10 5 \"open\n",
            "Broken.rpt, line 5: a quoted text is not closed"},
        ErrorCase{"query\nSELECT 1\nend\nband detail 5\n  text 0 0 10 \"x\"\nend\n",
            "Broken.rpt, line 5: the height must be a number of millimetres or points, not \"x\""},
        ErrorCase{"query\nSELECT 1\nend\nband detail 5\n  circle 0 0 10 5\nend\n",
            "Broken.rpt, line 5: unknown element \"circle\" (text, line or box)"},
        ErrorCase{"query\nSELECT 1\nend\nband detail 5\n  text 0 0 10 5 \"x\" blinking\nend\n",
            "Broken.rpt, line 5: unknown option \"blinking\""},
        ErrorCase{"query\nSELECT 1\nend\nband detail 5\n", "Broken.rpt, line 4: the band has no \"end\""},
        ErrorCase{"query\nSELECT 1\nend\nband groupHeader Doc 5\nend\n",
            "Broken.rpt, line 4: no group on Doc is declared before this band"},
        ErrorCase{"total Page = count\nquery\nSELECT 1\nend\n", "Broken.rpt, line 1: the total name Page is taken"},
        ErrorCase{"parameter A\nparameter a\n", "Broken.rpt, line 2: the parameter a is declared twice"},
        ErrorCase{"parameter Ward\nquery\nSELECT 1\nWHERE Location LIKE '%{?Ward}%'\nend\n",
            "Broken.rpt, line 4: the parameter field {?Ward} stands inside a quoted text; its value is put between "
            "quotes where it stands, so write it outside them (Name = {?Ward})"},
        ErrorCase{"parameter Ward\nquery\nSELECT 'it''s\n{?Ward}' AS Two\nend\n",
            "Broken.rpt, line 4: the parameter field {?Ward} stands inside a quoted text; its value is put between "
            "quotes where it stands, so write it outside them (Name = {?Ward})"},
        ErrorCase{"parameter Ward\nquery\nSELECT 1 -- for {?Ward}\nend\n",
            "Broken.rpt, line 3: the parameter field {?Ward} stands inside a comment; its value is put between "
            "quotes where it stands, so write it outside them (Name = {?Ward})"},
        ErrorCase{"parameter Ward\nquery\nSELECT 1 /* /* */ {?Ward} */\nend\n",
            "Broken.rpt, line 3: the parameter field {?Ward} stands inside a comment; its value is put between "
            "quotes where it stands, so write it outside them (Name = {?Ward})"},
        ErrorCase{"parameter Ward\nquery\nSELECT 1 AS [{?Ward}]\nend\n",
            "Broken.rpt, line 3: the parameter field {?Ward} stands inside a quoted name; its value is put between "
            "quotes where it stands, so write it outside them (Name = {?Ward})"},
        ErrorCase{"table L = INVENTORY.dbo.tbInvLocation\nquery\nUPDATE {L} SET Location = 'X'\nend\n",
            "Broken.rpt, line 3: A query that only reads begins with SELECT or WITH, not UPDATE."},
        ErrorCase{"table L = INVENTORY.dbo.tbInvLocation\nquery\nSELECT 1 AS One;\nDELETE {L}\nend\n",
            "Broken.rpt, line 3: A query that only reads is one statement; a second one follows the \";\"."}));

TEST(TemplateParser, AParameterAfterQuotesAndCommentsIsPartOfTheStatement)
{
    const auto parsed = parseTemplate(QStringLiteral("parameter Ward\nquery\n-- the ward's rows, 'quoted'\n"
                                                     "SELECT 'a /* b' AS A /* it's */ WHERE x = {?Ward}\nend\n"),
        QStringLiteral("Fine.rpt"));
    EXPECT_EQ(parsed.queryLine, 3);
}

TEST(TemplateParser, ReadsEveryPartOfATemplate)
{
    const auto parsed = parseTemplate(QStringLiteral(R"(report "Stock ""Card"""
page Letter landscape
margins 5 6 7 8
parameter Doc
parameter @SupplierCode default ""
table Items = PHARMA.dbo.tbInvMaster
query
SELECT ItemID, Cost FROM {Items} WHERE ItemID = {?Doc}
end
group ItemID
total Cost = sum Cost reset group ItemID
band groupFooter ItemID 8
  text 0 0 50 5 "{=Cost}" bold right format "#,##0.00"
  line 0 6 50 6 width 0.5
end
)"),
        QStringLiteral("Card.rpt"));
    EXPECT_EQ(parsed.title, QStringLiteral("Stock \"Card\""));
    EXPECT_EQ(parsed.page.width(), 279.4);
    EXPECT_EQ(parsed.page.bottom, 8);
    ASSERT_EQ(parsed.parameters.size(), 2u);
    EXPECT_EQ(parsed.parameters[1].name, QStringLiteral("@SupplierCode"));
    // Writing default "" gives an empty default value.
    EXPECT_EQ(parsed.parameters[1].defaultValue, QString());
    EXPECT_EQ(parsed.tables.at(0).location, QStringLiteral("PHARMA.dbo.tbInvMaster"));
    EXPECT_EQ(parsed.queryLine, 8);
    EXPECT_EQ(parsed.totals.at(0).reset, printing::RunningTotal::Reset::Group);
    const auto* footer = parsed.band(printing::Band::Kind::GroupFooter, QStringLiteral("ItemID"));
    ASSERT_NE(footer, nullptr);
    ASSERT_EQ(footer->elements.size(), 2u);
    EXPECT_EQ(footer->elements[0].format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(footer->elements[0].line, 13);
    EXPECT_EQ(footer->elements[1].penWidth, 0.5);
}

// The inner catch checks the start of the message and then rethrows, so EXPECT_THROW still sees a
// TemplateError; without the rethrow the outer check would fail.
TEST(TemplateParser, AMissingFileIsNamed)
{
    EXPECT_THROW(
        {
            try {
                printing::loadTemplate(QStringLiteral("/nowhere/Missing.rpt"));
            } catch (const TemplateError& error) {
                EXPECT_TRUE(
                    QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral("/nowhere/Missing.rpt: the report template cannot be opened")));
                throw;
            }
        },
        TemplateError);
}

} // namespace
