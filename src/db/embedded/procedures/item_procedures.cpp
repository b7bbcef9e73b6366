// Items: an item's stock at a location, kit components, and the requesting unit's procurement-plan items.
#include "db/embedded/procedures/ProcedureList.h"

#include "core/DateTime.h"

namespace db::embedded::procedures {

namespace {

using db::ValueType;

// clang-format off
const std::vector<db::Column> stockColumns = {
    {"LocationID", ValueType::Text},        {"ItemID", ValueType::Text},
    {"Markup_In", ValueType::Integer},      {"Markup_Out", ValueType::Integer},
    {"NetAmount", ValueType::Currency},     {"OnHand", ValueType::Double},
    {"MinStockLevel", ValueType::Double},   {"OnOrder", ValueType::Double},
    {"SellingPriceIn", ValueType::Currency}, {"SellingPriceOut", ValueType::Currency},
    {"ItemStatus", ValueType::Integer},     {"AverageCost", ValueType::Currency},
    {"AveConsumption", ValueType::Double},  {"LastInventoryCount", ValueType::DateTime},
    {"ExpiryDate", ValueType::DateTime},    {"NewGLCode", ValueType::Text},
    {"POMonthsToDeliver", ValueType::Double}, {"MinimumOrAverage", ValueType::Boolean},
    {"StartDate", ValueType::DateTime},     {"EndDate", ValueType::DateTime},
    {"ListCost", ValueType::Currency},      {"UnitOfMeasureID", ValueType::Integer},
    {"UnitOfMeasure", ValueType::Text},     {"Last DDate", ValueType::DateTime},
    {"Last Qty", ValueType::Double},        {"Packing", ValueType::Integer},
    {"IsFloor", ValueType::Boolean},        {"IsCeiling", ValueType::Boolean},
    {"Floor", ValueType::Double},           {"Ceiling", ValueType::Double},
    {"IsADSStock", ValueType::Boolean},     {"ADSStock", ValueType::Double},
    {"MaxStockLevel", ValueType::Double},
};
// clang-format on
constexpr std::size_t locationColumn = 0;
constexpr std::size_t onHandColumn = 5;
constexpr std::size_t onOrderColumn = 7;

// The request screen converts the columns from MinimumOrAverage on without a fallback, so none of them is Null.
const std::string stockSelect = std::string("SELECT i.LocationID, i.ItemID, i.Markup_In, i.Markup_Out, i.NetAmount,")
    + " i.OnHand, i.MinStockLevel, i.OnOrder, i.SellingPriceIn, i.SellingPriceOut,"
      " CASE WHEN m.ItemStatus = 1 THEN 1 ELSE i.ItemStatus END,"
      " COALESCE(i.AverageCost, m.AverageCost), i.AveConsumption, i.LastInventoryCount, i.ExpiryDate, m.GLCode,"
      " i.POMonthsToDeliver, COALESCE(i.MinimumOrAverage, 0),"
      " COALESCE(i.StartDate, '"
    + dayZero + "'), COALESCE(i.EndDate, '" + dayZero
    + "'),"
      " COALESCE(m.ListCost, 0), COALESCE(m.UnitOfMeasureID, 0), COALESCE(u.UnitOfMeasure, ''),"
      " COALESCE(i.LastDeliveryDate, '"
    + dayZero
    + "'), COALESCE(i.LastDeliveryQty, 0), COALESCE(m.Packing, 0),"
      " COALESCE(i.IsFloor, 0), COALESCE(i.IsCeiling, 0), COALESCE(i.Floor, 0), COALESCE(i.Ceiling, 0),"
      " COALESCE(i.IsADSStock, 0), COALESCE(i.ADSStock, 0), i.MaxStockLevel"
      " FROM INVENTORY.tbInvent i"
      " JOIN INVENTORY.tbInvMaster m ON m.ItemID = i.ItemID"
      " LEFT JOIN INVENTORY.tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID"
      " WHERE i.ItemID = ?";

/** The stock rows of every location as one row without a location: on hand and on order summed, the other figures
 *  those of the first location. */
db::Recordset summedOverLocations(const db::Recordset& perLocation)
{
    if (perLocation.recordCount() == 0)
        return perLocation;
    db::Recordset::Row row = perLocation.rows().front();
    double onHand = 0;
    double onOrder = 0;
    for (const auto& location : perLocation.rows()) {
        onHand += location[onHandColumn].toDouble();
        onOrder += location[onOrderColumn].toDouble();
    }
    row[locationColumn] = db::Value("");
    row[onHandColumn] = db::Value(onHand);
    row[onOrderColumn] = db::Value(onOrder);
    return db::Recordset(perLocation.columns(), {row});
}

const std::vector<db::Column> kitColumns = {
    {"ItemID", ValueType::Text},
    {"ItemName", ValueType::Text},
    {"Qty", ValueType::Double},
    {"UnitCost", ValueType::Currency},
    {"Packing", ValueType::Integer},
    {"RetailType", ValueType::Text},
    {"Amount", ValueType::Currency},
};

/** The components of a kit, or the one component of componentCondition. Components are costed at list cost. */
db::Recordset kitComponents(Context& context, const db::Value& kit, const db::Value* component)
{
    std::vector<db::Value> parameters;
    std::string sql = "SELECT k.ItemID, " + productNameSql("m")
        + ", k.Qty, COALESCE(m.ListCost, 0), m.Packing,"
          " CASE WHEN m.ForRetail = 1 THEN 'Y' ELSE 'N' END, k.Qty * COALESCE(m.ListCost, 0)"
          " FROM INVENTORY.tbInvKit k LEFT JOIN INVENTORY.tbInvMaster m ON m.ItemID = k.ItemID"
          " WHERE "
        + itemCodeCondition("k.KitItemID", kit, parameters);
    if (component)
        sql += " AND " + itemCodeCondition("k.ItemID", *component, parameters);
    sql += " ORDER BY k.ItemID";
    return typed(context.query(sql, parameters), kitColumns);
}

// clang-format off
const std::vector<db::Column> planColumns = {
    {"Tag", ValueType::Text},           {"ItemID", ValueType::Text},       {"ItemName", ValueType::Text},
    {"UnitOfMeasure", ValueType::Text}, {"PPMP", ValueType::Double},       {"UnitCost", ValueType::Currency},
    {"ForRetail", ValueType::Text},     {"OnHand", ValueType::Double},     {"CategoryID", ValueType::Text},
};
// clang-format on

std::string patternOrAll(const Arguments& arguments, std::size_t i)
{
    const std::string pattern = textArgument(arguments, i);
    return pattern.empty() ? "%" : pattern;
}

} // namespace

// The item as stocked at the location; no row when the location holds no stock row of it. A blank location stands
// for the whole hospital: on hand and on order summed over every location.
db::Recordset sp_Inv_SearchItem_In_Invent(Context& context, const Arguments& arguments)
{
    const std::string item = textArgument(arguments, 0);
    const std::string location = textArgument(arguments, 1);
    if (location.empty())
        return summedOverLocations(typed(context.query(stockSelect + " ORDER BY i.LocationID", {item}), stockColumns));
    return typed(context.query(stockSelect + " AND i.LocationID = ?", {item, location}), stockColumns);
}

// Every component of the kit.
db::Recordset sp_Inv_KitofItems(Context& context, const Arguments& arguments)
{
    return kitComponents(context, arguments.at(0), nullptr);
}

// One component of the kit.
db::Recordset sp_Inv_KitofItems_PerItem(Context& context, const Arguments& arguments)
{
    return kitComponents(context, arguments.at(0), &arguments.at(1));
}

// The requesting unit's procurement-plan items of this year, with what is left of each allocation and the source's
// stock. Arguments: source location, requesting unit, item pattern (code or name, LIKE), category pattern, and
// 'True' to list only the items the source has in stock.
db::Recordset sp_InvReq_LoadRequestList(Context& context, const Arguments& arguments)
{
    const std::string source = textArgument(arguments, 0);
    const std::string unit = textArgument(arguments, 1);
    const std::string pattern = patternOrAll(arguments, 2);
    const std::string category = patternOrAll(arguments, 3);
    std::string sql = "SELECT '', m.ItemID, " + productNameSql("m")
        + ", COALESCE(u.UnitOfMeasure, ''),"
          " COALESCE(t.PPMP, p.PlanQty, 0), COALESCE(m.PPMPCost, m.ListCost, 0),"
          " CASE WHEN m.ForRetail = 1 THEN 'Y' ELSE 'N' END, COALESCE(s.OnHand, 0), m.ItemCategory"
          " FROM INVENTORY.tbInvPPMP p"
          " JOIN INVENTORY.tbInvMaster m ON m.ItemID = p.ItemID"
          " LEFT JOIN INVENTORY.tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID"
          " LEFT JOIN INVENTORY.tbInvent t ON t.ItemID = p.ItemID AND t.LocationID = p.LocationID"
          " LEFT JOIN INVENTORY.tbInvent s ON s.ItemID = p.ItemID AND s.LocationID = ?"
          " WHERE p.LocationID = ? AND p.PlanYear = ? AND COALESCE(m.ItemStatus, 0) <> 1"
          " AND (m.ItemID LIKE ? OR "
        + productNameSql("m")
        + " LIKE ?)"
          " AND COALESCE(m.ItemCategory, '') LIKE ?";
    if (booleanArgument(arguments, 4, "in-stock-only"))
        sql += " AND COALESCE(s.OnHand, 0) > 0";
    sql += " ORDER BY m.ItemName, m.ItemDesc, m.ItemID";
    const db::Value year(static_cast<int64_t>(core::DateTime::now().year));
    return typed(context.query(sql, {source, unit, year, pattern, pattern, category}), planColumns);
}

} // namespace db::embedded::procedures
