/*
 * Builds canned one-row result sets for record tests: a row of the stock procedure for an item and
 * a row of tbInvMaster, each filled with fixed default values that a test overrides by field name.
 * Both builders hand their field list to rowOf, which keeps the list's column order, swaps in any
 * changed values and passes the names with a single row to rows.
 */
#pragma once

#include "FakeConnection.h"
#include "core/DateTime.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using Fields = std::vector<std::pair<std::string, db::Value>>;

/** A one-row result of these fields, some of them replaced. */
inline db::Recordset rowOf(const Fields& fields, const std::map<std::string, db::Value>& changes)
{
    // Names and values grow in step, so the value at index i always belongs to column i.
    std::vector<std::string> names;
    db::Recordset::Row values;
    for (const auto& [name, value] : fields) {
        // Changes are looked up per field, so a key that names no field of the list is ignored and
        // never adds a column.
        const auto change = changes.find(name);
        names.push_back(name);
        // For example, stockRow({{"OnHand", 0.0}}) yields OnHand 0.0 in place of 40.0, with every
        // other field at its default.
        values.push_back(change == changes.end() ? value : change->second);
    }
    return rows(names, {values});
}

/** The stock procedure's row for an item at location 0005. */
inline db::Recordset stockRow(const std::map<std::string, db::Value>& changes = {}, const std::string& itemID = "A1")
{
    // The itemID argument fills ItemID, but an "ItemID" entry in changes still wins because
    // changes are applied last; LocationID stays "0005" unless changed.
    return rowOf(
        {
            {"LocationID", "0005"},
            {"ItemID", itemID},
            {"Markup_In", 20},
            {"Markup_Out", 30},
            {"NetAmount", db::Currency{125000}},
            {"OnHand", 40.0},
            {"MinStockLevel", 10.0},
            {"OnOrder", 5.0},
            {"SellingPriceIn", db::Currency{150000}},
            {"SellingPriceOut", db::Currency{160000}},
            {"ItemStatus", 0},
            {"AverageCost", db::Currency{123456}},
            {"AveConsumption", 2.5},
            {"LastInventoryCount", core::DateTime{2024, 3, 1}},
            {"ExpiryDate", core::DateTime{2026, 1, 31}},
            {"NewGLCode", "GL-1"},
            {"POMonthsToDeliver", 2.0},
            {"MinimumOrAverage", true},
            {"StartDate", core::DateTime{2024, 1, 1}},
            {"EndDate", core::DateTime{2024, 12, 31}},
            {"ListCost", 11.5},
            {"UnitOfMeasureID", 3},
            {"UnitOfMeasure", "BOX"},
            {"Last DDate", core::DateTime{2024, 2, 14}},
            {"Last Qty", 100.0},
            {"Packing", 12},
            {"IsFloor", false},
            {"IsCeiling", true},
            {"Floor", 4.0},
            {"Ceiling", 80.0},
            {"IsADSStock", true},
            {"ADSStock", 7.0},
            {"MaxStockLevel", 90.0},
        },
        changes);
}

/** A row of tbInvMaster for an item. */
inline db::Recordset masterRow(const std::map<std::string, db::Value>& changes = {}, const std::string& itemID = "A1")
{
    // As in stockRow, itemID sets ItemID and a matching entry in changes overrides it.
    return rowOf(
        {
            {"ItemID", itemID},
            {"ItemName", "PARACETAMOL"},
            {"ItemDesc", "500 MG TABLET"},
            {"SupplierID", "S1"},
            {"ManufacturerID", "M1"},
            {"ItemClassificationID", "C1"},
            {"ItemClass", "X"},
            {"GenericID", "G1"},
            {"UnitOfMeasureID", 3},
            {"Packing", 100},
            {"BarCode", "4800001"},
            {"ListCost", db::Currency{25000}},
            {"AverageCost", db::Currency{24500}},
            {"MarkupIn", 20},
            {"MarkupOut", 30},
            {"DownTime", 1.5},
            {"Freight", 0.0},
            {"SalesTax", 0.0},
            {"VAT", 12},
            {"ItemStatus", 0},
            {"OralInject", "O"},
            {"MedicareType", "M"},
            {"MedicareCategory", "B"},
            {"IsSeniorDiscounted", true},
            {"WithLotNumber", true},
            {"GLCode", "GL-9"},
        },
        changes);
}

} // namespace testing_support
