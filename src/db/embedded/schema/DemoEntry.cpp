/*
 * Adds items with fixed codes to the demo server after the generated items and their stock.
 * writeEntryShowcase writes each kShowcase entry to the item master. It gives each one a stock row
 * at the warehouse (20) and at the medical ward (30), plus a plan row when it has a ward plan. It
 * then adds the dressing kit 9000004 with its three components, and one open request of the ward.
 * Stock rows use the same stockColumns as writeStock, so each row must pass exactly its values in
 * that order.
 */
#include "db/embedded/schema/DemoBuilder.h"
#include "db/embedded/schema/DemoInserter.h"

// Items with fixed codes that show each rule of item entry on the request screen (see README.md, "Trying item
// entry"), beyond the codes of the generated items at any scale; two codes begin with P, so that codes which are
// not numbers are entered side by side.

namespace db::embedded::schema {

namespace {

// One showcase item: its master fields, then the quantities that set up the case it shows on the
// request screen.
struct ShowcaseItem {
    const char* id;
    const char* name;
    const char* description;
    const char* barCode;
    double listCost;
    bool inactive;
    double warehouseOnHand; ///< at the central warehouse (20)
    double damaged; ///< blocked at the warehouse
    double adsStock; ///< > 0: an ADS item at the warehouse
    double wardPlan; ///< the medical ward's (30) remaining plan allocation; < 0: not planned
};

// Each entry shows one case. 9000001 has damaged stock, 9000002 is inactive, 9000003 has none at
// the warehouse, 9000007 has a plan with nothing left, and 9000008 carries ADS stock. Every
// wardPlan here is 0 or more, so every entry gets a ward plan row.
const ShowcaseItem kShowcase[] = {
    {"9000001", "PARACETAMOL", "500 MG TABLET (SHOWCASE)", "4809990000011", 1.25, false, 10, 2, 0, 500},
    {"9000002", "RANITIDINE", "150 MG TABLET (WITHDRAWN)", nullptr, 3.10, true, 40, 0, 0, 100},
    {"9000003", "SILVER SULFADIAZINE", "1% CREAM 25 G TUBE (SHOWCASE)", nullptr, 85.00, false, 0, 0, 0, 20},
    {"9000005", "GAUZE PAD", "STERILE 4 X 4 IN (SHOWCASE)", nullptr, 4.50, false, 600, 0, 0, 1000},
    {"9000006", "ADHESIVE TAPE", "MICROPORE 1 IN X 10 YD (SHOWCASE)", nullptr, 38.00, false, 120, 0, 0, 50},
    {"9000007", "POVIDONE IODINE", "10% SOLUTION 120 ML (SHOWCASE)", nullptr, 62.00, false, 80, 0, 0, 0},
    {"9000008", "ENOXAPARIN", "40 MG/0.4 ML PREFILLED SYRINGE (SHOWCASE)", nullptr, 410.00, false, 30, 0, 12, 60},
    {"9000009", "NORMAL SALINE", "0.9% 1 L BAG (SHOWCASE)", nullptr, 55.00, false, 300, 0, 0, 400},
    {"P9000010", "CHLORHEXIDINE GLUCONATE", "4% SOLUTION 1 L (SHOWCASE)", nullptr, 320.00, false, 40, 0, 0, 30},
    {"P9000011", "CHLORHEXIDINE GLUCONATE", "2% SOLUTION 1 L (SHOWCASE)", nullptr, 240.00, false, 40, 0, 0, 30},
};

// The dressing kit 9000004: gauze, tape and povidone iodine.
const std::pair<const char*, double> kKitComponents[] = {{"9000005", 4}, {"9000006", 1}, {"9000007", 1}};

} // namespace

// Writes the showcase master, stock, plan, kit and request rows.
void DemoBuilder::writeEntryShowcase()
{
    Inserter master(m_db, "INVENTORY.tbInvMaster",
        {"ItemID", "ItemName", "ItemDesc", "SupplierID", "ItemClassificationID", "ItemCategory", "UnitOfMeasureID",
            "Packing", "BarCode", "ListCost", "AverageCost", "PPMPCost", "MarkupIn", "MarkupOut", "VAT", "ItemStatus",
            "ForRetail", "OralInject", "MedicareType", "MedicareCategory", "IncludeInStatement", "IsSeniorDiscounted",
            "WithLotNumber", "GLCode"});
    Inserter stock(m_db, "INVENTORY.tbInvent", stockColumns());
    Inserter plan(m_db, "INVENTORY.tbInvPPMP", {"LocationID", "ItemID", "PlanYear", "PlanQty"});
    // Unit ids in tbInvUnitOfMeasure start at 1 (writeMasterData numbers them by position plus
    // one), so the index from unitIndex is shifted by one.
    const int piece = unitIndex("PIECE") + 1;
    const core::DateTime yearStart{m_today.year, 1, 1};
    const core::DateTime yearEnd{m_today.year, 12, 31};

    auto stockRow = [&](const std::string& id, const char* location, double onHand, double damaged, double ads,
                        double cost, std::optional<double> remainingPlan) {
        // The values follow stockColumns one for one. Expiry is daysAgo(-400), which is 400 days
        // after today. The selling prices are 15% and 25% over cost, and the net amount is onHand
        // times cost; for example, 10 on hand at 1.25 gives 12.5. IsADSStock is set only when ads
        // is above zero.
        stock.row(id, location, onHand, 0.0, damaged, 0.0, remainingPlan, 0, 15, 25, cost, onHand * cost, cost * 1.15,
            cost * 1.25, 10.0, 40.0, 12.0, false, 1.0, yearStart, yearEnd, daysAgo(30, 17, 0), daysAgo(-400, 0, 0),
            daysAgo(20, 10, 30), 100.0, false, false, 10.0, 40.0, ads > 0, ads);
    };
    auto masterRow = [&](const std::string& id, const char* name, const char* description, const char* barCode,
                         double cost, bool inactive) {
        master.row(id, name, description, m_supplierIds.front(), "02", "S01", piece, 1,
            barCode ? std::optional<std::string>(barCode) : std::nullopt, cost, cost, cost * 0.95, 15, 25, 12,
            inactive ? 1 : 0, false, "X", "N", "A", true, false, false, "5-01-02");
    };

    // Every showcase item gets a warehouse row with its own quantities. It also gets a ward row of
    // 5 on hand that carries the remaining plan.
    for (const ShowcaseItem& item : kShowcase) {
        masterRow(item.id, item.name, item.description, item.barCode, item.listCost, item.inactive);
        stockRow(item.id, "20", item.warehouseOnHand, item.damaged, item.adsStock, item.listCost, std::nullopt);
        // A negative wardPlan leaves the ward's PPMP column NULL and writes no plan row.
        const std::optional<double> remaining
            = item.wardPlan >= 0 ? std::optional<double>(item.wardPlan) : std::nullopt;
        // The ward row stores the remaining allocation in PPMP. The plan row stores the same
        // figure as the year's whole plan, so the remaining and planned quantities match.
        stockRow(item.id, "30", 5, 0, 0, item.listCost, remaining);
        if (remaining)
            plan.row("30", item.id, m_today.year, *remaining);
    }

    // The kit is written apart from kShowcase because its components in kKitComponents are
    // showcase items written above. It has no plan row at either location.
    masterRow("9000004", "DRESSING KIT", "WOUND CARE SET (SHOWCASE)", nullptr, 145.00, false);
    stockRow("9000004", "20", 25, 0, 0, 145.00, std::nullopt);
    stockRow("9000004", "30", 2, 0, 0, 145.00, std::nullopt);
    Inserter components(m_db, "INVENTORY.tbInvKit", {"KitItemID", "ItemID", "Qty"});
    for (const auto& [component, qty] : kKitComponents)
        components.row("9000004", component, qty);

    // A request of the medical ward that still waits for normal saline.
    Inserter requests(m_db, "INVENTORY.tbInvWithdrawRequest",
        {"DocumentNumber", "ItemID", "Quantity", "UnitCost", "ForRetail", "isADS", "LocationID", "TargetLocationID",
            "TransDate", "UserID", "Remarks", "isTOA", "isRequest"});
    // Takes the next document number from the builder's running count, which it shares with the
    // other request writers.
    ++m_documentCount;
    // Dated yesterday at 09:15, because m_today is the start of today. The user comes from
    // userFor, so for this demo ward it is most often the demo account.
    requests.row(std::to_string(m_documentCount), "9000009", 24.0, 55.0, "N", false, "20", "30", daysAgo(1, 9, 15),
        userFor(locationIndex("30")), "IV FLUIDS FOR THE WEEK", false, true);
}

} // namespace db::embedded::schema
