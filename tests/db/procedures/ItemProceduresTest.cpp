// An item's stock, kits, the procurement-plan list and the scalar functions.
#include "ProcedureServer.h"

#include "core/DateTime.h"

namespace proceduretest {
namespace {

using db::Value;
using db::ValueType;
using Texts = std::vector<std::string>;

// The fixture holds one unit of measure and four items. A2 is inactive in the master and 00123 has
// category KT. There are stock rows for A1 at 20, 21 and 10 and for A2 at 20, and kit 00123 is
// made of 2 A1 and 10 A2. Each test calls procedures or functions against these rows.
class ItemProcedures : public ProcedureServer {
protected:
    void SetUp() override
    {
        ProcedureServer::SetUp();
        // Only A1 at 20 fills every stock column. A1 at 10 carries PPMP 25, and A1 at 21 only a
        // quantity, which the sum and plan tests rely on. ItemName 'GAUZE ' keeps a trailing space
        // on purpose.
        exec("INSERT INTO INVENTORY.tbInvUnitOfMeasure VALUES (3, 'BOX', 'A');"
             "INSERT INTO INVENTORY.tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID, Packing, ListCost,"
             " AverageCost, PPMPCost, ItemStatus, ForRetail, GLCode, ItemCategory) VALUES"
             " ('A1', 'GAUZE ', '4X4 STERILE', 3, 100, 55.5, 50, NULL, 0, 1, 'GL-1', 'MS'),"
             " ('A2', 'SYRINGE', '5ML', NULL, NULL, 4, 3, 3.5, 1, 0, NULL, 'MS'),"
             " ('00123', 'KIT', 'SUTURE SET', 3, 1, 200, 180, NULL, 0, 0, NULL, 'KT'),"
             " ('B7', 'ALCOHOL', '70% 500ML', 3, 1, 90, 80, 85, 0, 1, NULL, 'DR');"
             "INSERT INTO INVENTORY.tbInvent (ItemID, LocationID, OnHand, OnOrder, Markup_In, AverageCost,"
             " MinStockLevel, MaxStockLevel, StartDate, LastDeliveryDate, LastDeliveryQty, IsADSStock, ADSStock,"
             " ItemStatus, PPMP) VALUES"
             " ('A1', '20', 120, 10, 5, 52.25, 20, 300, '2024-01-01 00:00:00.000', '2024-08-01 09:30:00.000', 60, 1,"
             " 15, 0, NULL),"
             " ('A1', '21', 30, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
             " ('A2', '20', 500, NULL, NULL, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),"
             " ('A1', '10', 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 25);"
             "INSERT INTO INVENTORY.tbInvKit VALUES ('00123', 'A1', 2), ('00123', 'A2', 10);");
    }
};

TEST_F(ItemProcedures, searchItemGivesTheStockColumnsOfTheItemAtTheLocation)
{
    // "a1" in lower case finds A1.
    const db::Recordset result = call("sp_Inv_SearchItem_In_Invent", {"a1", "20"});
    ASSERT_EQ(result.recordCount(), 1u);
    const struct {
        const char* column;
        Value value;
    } expected[] = {
        {"LocationID", "20"},
        {"ItemID", "A1"},
        {"Markup_In", 5},
        {"OnHand", 120.0},
        {"OnOrder", 10.0},
        {"MinStockLevel", 20.0},
        {"MaxStockLevel", 300.0},
        {"ItemStatus", 0},
        {"AverageCost", db::Currency::fromDouble(52.25)},
        {"ListCost", db::Currency::fromDouble(55.5)},
        {"NewGLCode", "GL-1"},
        {"UnitOfMeasureID", 3},
        {"UnitOfMeasure", "BOX"},
        {"Packing", 100},
        {"StartDate", dateTime(2024, 1, 1)},
        {"Last DDate", dateTime(2024, 8, 1, 9, 30)},
        {"Last Qty", 60.0},
        {"IsADSStock", true},
        {"ADSStock", 15.0},
        {"IsFloor", false},
    };
    // Expected values are given typed: quantities as doubles, costs as Currency, dates from
    // dateTime. Each comparison runs under the column's name.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.column);
        EXPECT_EQ(field(result, 0, e.column), e.value);
    }
    // For NetAmount and POMonthsToDeliver only the column type is checked, not the value.
    EXPECT_EQ(result.column(static_cast<std::size_t>(result.fieldIndex("NetAmount"))).type, ValueType::Currency);
    EXPECT_EQ(result.column(static_cast<std::size_t>(result.fieldIndex("POMonthsToDeliver"))).type, ValueType::Double);
}

TEST_F(ItemProcedures, searchItemNeverLeavesNullWhereTheRequestScreenNeedsAValue)
{
    // The screen converts the columns from MinimumOrAverage on without a fallback.
    const db::Recordset result = call("sp_Inv_SearchItem_In_Invent", {"A2", "20"});
    ASSERT_EQ(result.recordCount(), 1u);
    const int first = result.fieldIndex("MinimumOrAverage");
    // Every column from MinimumOrAverage to the last, MaxStockLevel excepted, must be non-null for
    // A2, whose stock row is mostly NULL.
    for (std::size_t c = static_cast<std::size_t>(first); c < result.fieldCount(); ++c) {
        if (result.column(c).name != "MaxStockLevel") {
            EXPECT_FALSE(result.at(0, c).isNull()) << result.column(c).name;
        }
    }
    // The missing StartDate becomes 1900-01-01 and the missing unit of measure an empty text.
    // ItemStatus takes the master's 1 although the stock row says 0, and AverageCost the stock
    // row's 3.
    EXPECT_EQ(field(result, 0, "StartDate"), Value(dateTime(1900, 1, 1)));
    EXPECT_EQ(field(result, 0, "UnitOfMeasure"), Value(""));
    EXPECT_EQ(field(result, 0, "ItemStatus"), Value(1)) << "inactive in the item master";
    EXPECT_EQ(field(result, 0, "AverageCost"), Value(db::Currency::fromDouble(3)));
}

TEST_F(ItemProcedures, searchItemFindsNoRowWhereTheItemIsNotStocked)
{
    // A2 has no stock row at 21 and ZZ is no item, so both return no row rather than a row of
    // nulls.
    EXPECT_EQ(call("sp_Inv_SearchItem_In_Invent", {"A2", "21"}).recordCount(), 0u);
    EXPECT_EQ(call("sp_Inv_SearchItem_In_Invent", {"ZZ", "20"}).recordCount(), 0u);
}

TEST_F(ItemProcedures, searchItemWithoutALocationSumsTheStockOfAllLocations)
{
    // An empty location sums A1 over 20, 21 and 10: OnHand is 120 + 30 + 4 = 154. OnOrder stays
    // 10, because the NULL at location 10 adds nothing.
    const db::Recordset result = call("sp_Inv_SearchItem_In_Invent", {"A1", ""});
    ASSERT_EQ(result.recordCount(), 1u);
    EXPECT_EQ(field(result, 0, "LocationID"), Value(""));
    EXPECT_EQ(field(result, 0, "OnHand"), Value(154.0));
    EXPECT_EQ(field(result, 0, "OnOrder"), Value(10.0));
}

TEST_F(ItemProcedures, kitOfItemsListsTheComponentsAtListCost)
{
    const db::Recordset result = call("sp_Inv_KitofItems", {"00123"});
    // The seven columns are checked by position as well as by name.
    ASSERT_EQ(result.fieldCount(), 7u);
    const Texts names = {"ItemID", "ItemName", "Qty", "UnitCost", "Packing", "RetailType", "Amount"};
    for (std::size_t c = 0; c < names.size(); ++c)
        EXPECT_EQ(result.column(c).name, names[c]);
    EXPECT_EQ(texts(result, "ItemID"), (Texts{"A1", "A2"}));
    // 'GAUZE ' and 'SYRINGE' both come out with one space before the description, so a trailing
    // space in the name is not doubled.
    EXPECT_EQ(texts(result, "ItemName"), (Texts{"GAUZE 4X4 STERILE", "SYRINGE 5ML"}));
    // RetailType is Y for ForRetail 1 (A1) and N for ForRetail 0 (A2).
    EXPECT_EQ(texts(result, "RetailType"), (Texts{"Y", "N"}));
    EXPECT_EQ(field(result, 1, "Qty"), Value(10.0));
    EXPECT_EQ(field(result, 0, "UnitCost"), Value(db::Currency::fromDouble(55.5)));
    // Amount is Qty times UnitCost: 2 × 55.5 = 111.
    EXPECT_EQ(field(result, 0, "Amount"), Value(db::Currency::fromDouble(111)));
}

TEST_F(ItemProcedures, kitCodesWrittenWithoutQuotesStillFindTheKit)
{
    // "sp_Inv_KitofItems_PerItem 00123,A2" reaches the procedure with the number 123.
    EXPECT_EQ(call("sp_Inv_KitofItems", {123}).recordCount(), 2u);
    // The number 123 must still match the text code '00123' and give only the A2 component.
    const db::Recordset one = call("sp_Inv_KitofItems_PerItem", {123, "A2"});
    EXPECT_EQ(texts(one, "ItemID"), (Texts{"A2"}));
    // A1 is a component, not a kit, so its kit list is empty.
    EXPECT_EQ(call("sp_Inv_KitofItems", {"A1"}).recordCount(), 0u) << "not a kit";
}

TEST_F(ItemProcedures, loadRequestListGivesTheUnitsPlanItemsOfThisYear)
{
    // Plan rows are for the current year, so the year is taken from now rather than written out.
    const int year = core::DateTime::now().year;
    // Unit 10 plans A1, B7 and A2 this year and 00123 last year; unit 11's A1 row belongs to
    // another unit.
    exec("INSERT INTO INVENTORY.tbInvPPMP VALUES ('10', 'A1', " + std::to_string(year)
        + ", 40),"
          " ('10', 'B7', "
        + std::to_string(year) + ", 12), ('10', 'A2', " + std::to_string(year)
        + ", 5),"
          " ('10', '00123', "
        + std::to_string(year - 1) + ", 9), ('11', 'A1', " + std::to_string(year) + ", 7);");
    // The arguments used here are location 20, unit 10, a name pattern, a category and a text
    // flag. The '%' wildcards match everything.
    const db::Recordset all = call("sp_InvReq_LoadRequestList", {"20", "10", "%", "%", "False"});
    EXPECT_EQ(texts(all, "ItemID"), (Texts{"B7", "A1"})) << "by name; inactive and last year's left out";
    EXPECT_EQ(field(all, 1, "PPMP"), Value(25.0)) << "what is left in the unit's stock row";
    EXPECT_EQ(field(all, 0, "PPMP"), Value(12.0)) << "the plan, without a stock row";
    EXPECT_EQ(field(all, 1, "OnHand"), Value(120.0)) << "at the source";
    // B7's PPMPCost of 85 is used over its ListCost of 90, while A1, which has no PPMPCost, falls
    // back to 55.5.
    EXPECT_EQ(field(all, 0, "UnitCost"), Value(db::Currency::fromDouble(85))) << "plan cost first";
    EXPECT_EQ(field(all, 1, "UnitCost"), Value(db::Currency::fromDouble(55.5)));
    EXPECT_EQ(field(all, 1, "UnitOfMeasure"), Value("BOX"));

    const struct {
        const char* pattern;
        const char* category;
        const char* inStockOnly;
        Texts found;
    } cases[] = {
        {"%GAUZE%", "%", "False", {"A1"}},
        {"B7", "", "False", {"B7"}},
        {"%", "MS", "False", {"A1"}},
        {"%", "%", "True", {"A1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.category + " " + c.inStockOnly);
        EXPECT_EQ(
            texts(call("sp_InvReq_LoadRequestList", {"20", "10", c.pattern, c.category, c.inStockOnly}), "ItemID"),
            c.found);
    }
}

TEST_F(ItemProcedures, planFunctionGivesWhatIsLeftOfTheUnitsAllocation)
{
    const int year = core::DateTime::now().year;
    // B7 gets a plan of 12 for unit 10 this year but no stock row, to exercise the plan branch.
    exec("INSERT INTO INVENTORY.tbInvPPMP VALUES ('10', 'B7', " + std::to_string(year) + ", 12);");
    const struct {
        const char* unit;
        const char* item;
        double ppmp;
    } cases[] = {
        {"10", "A1", 25}, // the stock row's remaining allocation
        {"10", "B7", 12}, // this year's plan, no stock row yet
        {"20", "A1", 0}, // stocked but not planned
        {"10", "ZZ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + "/" + c.item);
        // The function is called inside a SELECT, so it is tested as a scalar in an expression.
        const db::Recordset result
            = query(std::string("SELECT fn_InvReq_GetPPMP('") + c.unit + "', '" + c.item + "') AS PPMP");
        EXPECT_EQ(result.at(0, 0), Value(c.ppmp));
    }
}

TEST_F(ItemProcedures, expiredQuantityAddsTheLotsPastTheirDateInsideAnExpression)
{
    // A1 at 20 gets DamagedQty 2 and a NULL ReservedQty. Lots L1 (3) and L2 (4) are past their
    // dates; L3, dated 9999, is not expired, and L4 is at location 21.
    exec("UPDATE INVENTORY.tbInvent SET DamagedQty = 2, ReservedQty = NULL WHERE ItemID = 'A1' AND LocationID = '20';"
         "INSERT INTO INVENTORY.tbInvLotExpiry VALUES ('20', 'A1', 'L1', '2001-05-01 00:00:00.000', 3),"
         " ('20', 'A1', 'L2', '2002-05-01 00:00:00.000', 4), ('20', 'A1', 'L3', '9999-01-01 00:00:00.000', 50),"
         " ('21', 'A1', 'L4', '2001-05-01 00:00:00.000', 8);");
    const db::Recordset blocked = query(
        "SELECT fn_inv_getExpiredQty(itemid, locationid) + IFNULL(DamagedQty, 0) + IFNULL(ReservedQty, 0) AS BlockedQty"
        " FROM INVENTORY.tbInvent WHERE LocationID = '20' AND ItemID = 'A1'");
    // Expired 3 + 4 = 7, plus damaged 2, plus reserved NULL read as 0 by IFNULL, gives 9.
    EXPECT_EQ(blocked.at(0, 0), Value(9.0));
    // A2 has no lots, and the function still gives 0.0 rather than null.
    EXPECT_EQ(scalar("SELECT fn_inv_getExpiredQty('A2', '20')"), Value(0.0));
}

} // namespace
} // namespace proceduretest
