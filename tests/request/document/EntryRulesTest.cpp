/*
 * Tests the item-entry helpers without a server: how item codes are compared and looked up, how
 * quantity and cost fields are normalised, how a field's number is read, which locations an item
 * search uses for each site and direction, how a found item is checked, and which unit cost is
 * offered. Each test passes literal strings and compares the result with expected text, so the
 * expected values record the entry rules themselves.
 */
#include "request/document/EntryRules.h"
#include "request/document/LineChecks.h"

#include <gtest/gtest.h>

using namespace request::document;

namespace {

struct CodePair {
    const char* a;
    const char* b;
    bool same;
};

// The test is parameterised so each pair is checked in both orders, which shows that sameItemCode
// gives the same answer either way round.
class SameItemCode : public testing::TestWithParam<CodePair> { };

TEST_P(SameItemCode, ComparesNumbersAsNumbersAndOtherCodesAsTrimmedText)
{
    const CodePair& pair = GetParam();
    EXPECT_EQ(sameItemCode(pair.a, pair.b), pair.same) << pair.a << " / " << pair.b;
    EXPECT_EQ(sameItemCode(pair.b, pair.a), pair.same) << "the other way round";
}

// Codes made only of digits compare as numbers ("00123" equals "123"); other codes compare as
// trimmed text and case counts ("P001" differs from "p001"); an empty code matches nothing, not
// even "0".
INSTANTIATE_TEST_SUITE_P(Codes, SameItemCode,
    testing::Values(CodePair{"00123", "123", true}, CodePair{"123", "124", false}, CodePair{"P001", "P002", false},
        CodePair{"P001", " P001 ", true}, CodePair{"P001", "p001", false}, CodePair{"0", "", false},
        CodePair{"", "P001", false}, CodePair{"1001", "1001A", false}));

TEST(FindItemCode, GivesTheFirstLineOfTheItem)
{
    const std::vector<std::string> codes{"1001", "P0001", "01001"};
    // "01001" is the same number as "1001", yet index 0 comes back: the first matching line wins.
    EXPECT_EQ(findItemCode(codes, "1001"), 0u);
    EXPECT_EQ(findItemCode(codes, "P0001"), 1u);
    EXPECT_EQ(findItemCode(codes, "P0002"), std::nullopt);
    EXPECT_EQ(findItemCode({}, ""), std::nullopt);
}

TEST(EntryFields, QuantityAndUnitCostAreKeptAsTheFieldsKeepThem)
{
    // Quantities are rounded to whole numbers with halves going up ("2.5" becomes "3"), and a
    // blank counts as 0; text with a unit after it is refused here, although fieldNumber reads "12
    // PCS" as 12.
    EXPECT_EQ(validQuantity("2.6"), "3");
    EXPECT_EQ(validQuantity("2.5"), "3");
    EXPECT_EQ(validQuantity(""), "0");
    EXPECT_EQ(validQuantity("12 PCS"), std::nullopt);
    // A negative cost is clamped to "0.00", while an accepted cost keeps the text as it was typed.
    EXPECT_EQ(validUnitCost("-1"), "0.00");
    EXPECT_EQ(validUnitCost(""), "0.00");
    EXPECT_EQ(validUnitCost("12.5"), "12.5");
    EXPECT_EQ(validUnitCost("ABC"), std::nullopt);
    // 3 × 1234.5 = 3703.5, shown with a thousands separator and four decimals; a quantity that
    // cannot be read gives a total of zero.
    EXPECT_EQ(lineTotal("3", "1234.5"), "3,703.5000");
    EXPECT_EQ(lineTotal("X", "2"), "0.0000");
}

TEST(FieldNumber, ReadsSeparatorsAndLeadingDigits)
{
    EXPECT_EQ(fieldNumber("1,234.5"), 1234.5);
    EXPECT_EQ(fieldNumber("12 PCS"), 12);
    EXPECT_EQ(fieldNumber("CONS"), 0);
    EXPECT_EQ(fieldNumber(""), 0);
}

TEST(ItemSearchArguments, FollowTheSiteAndTheDirection)
{
    // A request (true) searches the warehouse 20 as its source; giving (false) swaps the two
    // locations; at GRI the search stays at the ward itself and has no source.
    EXPECT_EQ(itemSearch("DEMO", true, "30", "WARD A", "20").sourceLocationID, "20");
    const ItemSearch giving = itemSearch("DEMO", false, "30", "WARD A", "20");
    EXPECT_EQ(giving.locationID, "20");
    EXPECT_EQ(giving.sourceLocationID, "30");
    const ItemSearch gri = itemSearch("GRI", true, "30", "WARD A", "20");
    EXPECT_EQ(gri.locationID, "30");
    EXPECT_EQ(gri.sourceLocationID, "");
    EXPECT_EQ(gri.locationName, "WARD A");
}

TEST(FoundItem, InactiveBeforeNoStockAndTheSitesWords)
{
    // The inactive notice comes before any stock check; with nothing on hand only a request (true)
    // is stopped, and the wording and icon depend on the site.
    const FoundItem inactive{1, 0, "PARACETAMOL", "500 MG TABLET"};
    EXPECT_EQ(checkFoundItem("DEMO", true, inactive).notice.text, "PARACETAMOL 500 MG TABLET is inactive.");
    const FoundItem empty{0, 0, "GAUZE", "4 X 4"};
    EXPECT_EQ(checkFoundItem("DEMO", false, empty).check, FoundItemCheck::Accepted);
    EXPECT_EQ(checkFoundItem("DEMO", true, empty).notice.text, "Quantity requested is greater than item on hand.");
    EXPECT_EQ(checkFoundItem("MOVKAT", true, empty).notice.text, "The item requested has no Stocks left.");
    EXPECT_EQ(checkFoundItem("MOVKAT", true, empty).notice.icon, Icon::Critical);
}

TEST(OfferedUnitCost, ListCostAtZepraElseBySwitch59)
{
    // ZEPRA offers the first cost, with four decimals; elsewhere the switch either offers the
    // second cost with four decimals or the first cost as plain text.
    EXPECT_EQ(offeredUnitCost("ZEPRA", true, 12.5, 11.25), "12.5000");
    EXPECT_EQ(offeredUnitCost("DEMO", true, 12.5, 11.25), "11.2500");
    EXPECT_EQ(offeredUnitCost("DEMO", false, 12.5, 11.25), "12.5");
}

} // namespace
