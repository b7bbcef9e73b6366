/*
 * Generates the demo's items, kits and per-location stock. writeItems expands each product into
 * one variant per form and cycles through the variants to reach the item count. writeKits appends
 * kits built from the first item of each named form. writeStock walks every item at every active
 * location to decide what is kept and write its stock, plan and lot rows. All three draw from the
 * shared m_random in a fixed order, so adding, removing or reordering a draw changes every value
 * generated after it.
 */
#include "db/embedded/schema/DemoBuilder.h"
#include "db/embedded/schema/DemoInserter.h"

#include "db/Error.h"

#include <cmath>
#include <optional>
#include <sstream>

// Items, kits and the stock of every location.

namespace db::embedded::schema {

namespace {

// Per unit of scale: 2,000 master rows, of which the last 20 are kits. A scale of 3 gives 5,940
// items and 60 kits.
constexpr int kItemsPerScale = 2000;
constexpr int kKitsPerScale = 20;

// Splits on separator with std::getline. An empty text gives no parts, "a;;b" gives "a", "", "b",
// and a trailing separator adds no empty last part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// Rounds half away from zero at the given decimals; roundTo(3.14159, 2) gives round(314.159) /
// 100, which is 3.14.
double roundTo(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

// A 13-digit article number with its check digit, as printed under the bar code.
std::string barCode(int number)
{
    // Twelve digits: the prefix 480 and the nine digits of 100000000 + number. For number 5 these
    // are 480100000005. The digits are weighted 1, 3, 1, 3, … from the left, which sums to 46
    // here, so the check digit is (10 - 6) % 10 = 4.
    std::string digits = "480" + std::to_string(100000000 + number).substr(0, 9);
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return digits + std::to_string((10 - sum % 10) % 10);
}

// A linear search of the category table; an id that is not there is a data error and throws
// db::Error.
const CategoryEntry& categoryOf(const std::string& id)
{
    for (const auto& category : categories()) {
        if (id == category.id)
            return category;
    }
    throw db::Error(0, "demo", "Unknown demo category " + id + ".");
}

// How a medicine is taken, read from its form: oral, injected, or neither.
const char* routeOf(const std::string& form)
{
    // Injection words are tested first, so a form naming both a syringe and a tablet counts as
    // injected. The space after "IV" makes it match only as a separate word.
    for (const char* word : {"VIAL", "AMPULE", "BAG", "SYRINGE", "PEN", "IV "}) {
        if (form.find(word) != std::string::npos)
            return "I";
    }
    for (const char* word : {"TABLET", "CAPSULE", "SYRUP", "SUSPENSION", "SACHET", "DROPS"}) {
        if (form.find(word) != std::string::npos)
            return "O";
    }
    return "X";
}

} // namespace

// A linear search of the names loaded by writeMasterData, so it needs that method to have run. It
// returns -1 when the name is absent.
int DemoBuilder::unitIndex(const std::string& name) const
{
    for (std::size_t u = 0; u < m_unitNames.size(); ++u) {
        if (m_unitNames[u] == name)
            return static_cast<int>(u);
    }
    return -1;
}

// Writes one master row per generated item and records each in m_items, which writeKits and
// writeStock read afterwards.
void DemoBuilder::writeItems()
{
    struct Variant {
        int product;
        int form;
        std::string description;
    };
    // Every product contributes one variant for each form in its ';'-separated list. Item i takes
    // variant i modulo the variant count, so later rounds repeat the same forms as further brands.
    std::vector<Variant> variants;
    const auto products = schema::products();
    for (std::size_t p = 0; p < products.size(); ++p) {
        const auto forms = split(products[p].forms, ';');
        for (std::size_t f = 0; f < forms.size(); ++f)
            variants.push_back({static_cast<int>(p), static_cast<int>(f), forms[f]});
    }

    m_variantCount = static_cast<int>(variants.size());
    Inserter master(m_db, "INVENTORY.tbInvMaster",
        {"ItemID", "ItemName", "ItemDesc", "SupplierID", "ManufacturerID", "ItemClassificationID", "ItemCategory",
            "GenericID", "UnitOfMeasureID", "Packing", "BarCode", "ListCost", "AverageCost", "PPMPCost", "MarkupIn",
            "MarkupOut", "DownTime", "Freight", "SalesTax", "VAT", "ItemStatus", "ForRetail", "OralInject",
            "MedicareType", "MedicareCategory", "IncludeInStatement", "IsSeniorDiscounted", "WithLotNumber", "GLCode"});

    // Item codes run from 1001 upwards. writeKits continues the numbering straight after the last
    // item.
    const int count = kItemsPerScale * m_options.scale - kKitsPerScale * m_options.scale;
    for (int i = 0; i < count; ++i) {
        const auto& variant = variants[static_cast<std::size_t>(i) % variants.size()];
        const auto& product = products[static_cast<std::size_t>(variant.product)];
        const auto& category = categoryOf(product.category);

        Item item;
        item.id = std::to_string(1001 + i);
        item.product = variant.product;
        item.form = variant.form;
        item.repetition = i / static_cast<int>(variants.size());
        item.category = product.category;
        item.medicine = category.medicine;
        item.fixedAsset = std::string(category.classificationId) == "06";
        // Items 7, 38, 69, … (codes 1008, 1039, …) are inactive.
        item.inactive = i % 31 == 7;

        // The unit is named by the product, or is the last word of the form ("500 MG TABLET").
        const std::string unit
            = product.unit ? product.unit : variant.description.substr(variant.description.rfind(' ') + 1);
        // A unit that is not a known unit falls back to PIECE. The stored id is the index plus
        // one, as in tbInvUnitOfMeasure.
        item.unit = unitIndex(unitIndex(unit) >= 0 ? unit : "PIECE");
        item.packing = schema::units()[static_cast<std::size_t>(item.unit)].packing;

        // Later brands of the same form cost a little more or less than the first.
        const double brand = item.repetition == 0 ? 1.0 : 0.8 + 0.5 * m_random.unit();
        // Each later form of a product costs 35% more than the one before. A product cost of 10.00
        // in its third form (form 2) and first brand gives 10 × 1.7 = 17.00.
        item.listCost = roundTo(product.cost * (1.0 + 0.35 * variant.form) * brand, 2);
        // The average cost lies between 92% and 105% of the list cost.
        item.averageCost = roundTo(item.listCost * (0.92 + 0.13 * m_random.unit()), 4);

        std::string description = variant.description;
        std::optional<std::string> manufacturer;
        if (item.repetition > 0) {
            const auto names = manufacturerNames();
            // The manufacturer is chosen by the brand round, offset by the product, so products in
            // the same round get different manufacturers.
            const std::size_t m = static_cast<std::size_t>(item.repetition - 1 + variant.product) % names.size();
            description += std::string(" (") + names[m] + ")";
            manufacturer = m_manufacturerIds[m];
        }
        // The id matches the generic rows that writeMasterData writes as "G" + (1000 + product
        // index).
        const std::optional<std::string> generic
            = item.medicine ? std::optional<std::string>("G" + std::to_string(1000 + variant.product)) : std::nullopt;
        // Every tenth item (i ending in 3) has no bar code, so that entry without one can be
        // tried.
        const std::optional<std::string> code = i % 10 == 3 ? std::nullopt : std::optional<std::string>(barCode(i));
        const std::optional<double> plannedCost
            = item.medicine ? std::optional<double>(roundTo(item.listCost * 0.95, 2)) : std::nullopt;
        const std::string glCode = std::string("5-01-") + category.classificationId;

        master.row(item.id, product.name, description, m_random.pick(m_supplierIds), manufacturer,
            category.classificationId, product.category, generic, item.unit + 1, item.packing, code, item.listCost,
            item.averageCost, plannedCost, item.medicine ? 20 : 15, item.medicine ? 30 : 25, 0.0, 0.0, 0.0, 12,
            item.inactive ? 1 : 0, item.medicine, item.medicine ? routeOf(variant.description) : "X", "N", "A", true,
            item.medicine, item.medicine, glCode);
        // m_items keeps the same order as the codes, so an index into it gives back code 1001 +
        // index.
        m_items.push_back(std::move(item));
    }
}

// Writes the kit master rows and their component rows, and appends each kit to m_items after the
// generated items.
void DemoBuilder::writeKits()
{
    // The first item of each product form, to find kit components by name.
    std::map<std::string, int> firstItems;
    const auto products = schema::products();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = m_items[i];
        if (item.repetition == 0) {
            const auto forms = split(products[static_cast<std::size_t>(item.product)].forms, ';');
            firstItems[std::string(products[static_cast<std::size_t>(item.product)].name) + "|"
                + forms[static_cast<std::size_t>(item.form)]]
                = static_cast<int>(i);
        }
    }

    Inserter master(m_db, "INVENTORY.tbInvMaster",
        {"ItemID", "ItemName", "ItemDesc", "SupplierID", "ItemClassificationID", "ItemCategory", "UnitOfMeasureID",
            "Packing", "ListCost", "AverageCost", "MarkupIn", "MarkupOut", "VAT", "ItemStatus", "ForRetail",
            "OralInject", "MedicareType", "MedicareCategory", "IncludeInStatement", "IsSeniorDiscounted",
            "WithLotNumber", "GLCode"});
    Inserter components(m_db, "INVENTORY.tbInvKit", {"KitItemID", "ItemID", "Qty"});

    const auto kitList = schema::kits();
    const int count = kKitsPerScale * m_options.scale;
    // Kits cycle through the kit table like items cycle through variants. Later rounds are the
    // same kit with "(SET n)" added to the description.
    for (int k = 0; k < count; ++k) {
        const auto& entry = kitList[static_cast<std::size_t>(k) % kitList.size()];
        Item kit;
        kit.id = std::to_string(1001 + static_cast<int>(m_items.size()));
        // Product is left unset on the kit, and writeStock tells kits apart by a product below
        // zero.
        kit.repetition = k / static_cast<int>(kitList.size());
        kit.category = "S07";
        kit.unit = unitIndex("KIT");
        // Each component reads "name|form|qty". An unknown name and form throws db::Error. Missing
        // fields make at() throw, and a quantity that is not a number makes stod throw.
        for (const auto& part : split(entry.components, ';')) {
            const auto fields = split(part, '|');
            const auto found = firstItems.find(fields.at(0) + "|" + fields.at(1));
            if (found == firstItems.end())
                throw db::Error(0, "demo", std::string("The kit ") + entry.name + " names an unknown item " + part);
            const double qty = std::stod(fields.at(2));
            kit.components.emplace_back(found->second, qty);
            kit.listCost += qty * m_items[static_cast<std::size_t>(found->second)].listCost;
        }
        // The kit costs 10% over its components. For example, 4 × 1.50 + 1 × 38.00 = 44.00 becomes
        // 48.40, with an average cost of 46.948.
        kit.listCost = roundTo(kit.listCost * 1.1, 2);
        kit.averageCost = roundTo(kit.listCost * 0.97, 4);
        const std::string description = std::string(entry.description)
            + (kit.repetition == 0 ? "" : " (SET " + std::to_string(kit.repetition + 1) + ")");
        master.row(kit.id, entry.name, description, m_supplierIds.front(), "02", "S07", kit.unit + 1, 1, kit.listCost,
            kit.averageCost, 15, 25, 12, 0, false, "X", "N", "A", true, false, false, "5-01-02");
        for (const auto& [component, qty] : kit.components)
            components.row(kit.id, m_items[static_cast<std::size_t>(component)].id, qty);
        m_items.push_back(std::move(kit));
    }
}

// One list shared by writeStock and writeEntryShowcase. Every stock row must pass its values in
// exactly this order.
const std::vector<const char*>& DemoBuilder::stockColumns()
{
    static const std::vector<const char*> columns{"ItemID", "LocationID", "OnHand", "OnOrder", "DamagedQty",
        "ReservedQty", "PPMP", "ItemStatus", "Markup_In", "Markup_Out", "AverageCost", "NetAmount", "SellingPriceIn",
        "SellingPriceOut", "MinStockLevel", "MaxStockLevel", "AveConsumption", "MinimumOrAverage", "POMonthsToDeliver",
        "StartDate", "EndDate", "LastInventoryCount", "ExpiryDate", "LastDeliveryDate", "LastDeliveryQty", "IsFloor",
        "IsCeiling", "Floor", "Ceiling", "IsADSStock", "ADSStock"};
    return columns;
}

// For every item at every active location, decides whether the location keeps it. It then draws
// the quantities, plan and dates, writes the stock row, and records the quantity and ADS flag in
// m_stock. Medicines in stores also get lot rows.
void DemoBuilder::writeStock()
{
    Inserter stock(m_db, "INVENTORY.tbInvent", stockColumns());
    Inserter lots(m_db, "INVENTORY.tbInvLotExpiry", {"LocationID", "ItemID", "LOTNumber", "ExpiryDate", "Quantity"});
    Inserter plan(m_db, "INVENTORY.tbInvPPMP", {"LocationID", "ItemID", "PlanYear", "PlanQty"});

    const core::DateTime yearStart{m_today.year, 1, 1};
    const core::DateTime yearEnd{m_today.year, 12, 31};
    // The share of the year already gone. Seventy-three days after the first of January gives 0.2.
    const double yearElapsed = static_cast<double>(m_today.dayNumber() - yearStart.dayNumber()) / 365.0;

    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const bool kit = item.product < 0;
        for (std::size_t l = 0; l < m_locations.size(); ++l) {
            const Location& location = m_locations[l];
            if (!location.active)
                continue;
            // Wards, clinics and offices count as users of stock. Every other kind of location
            // counts as a store.
            const bool store = location.kind != LocationKind::Ward && location.kind != LocationKind::Clinic
                && location.kind != LocationKind::Office;
            // Which locations keep the item: the warehouse keeps everything, the stores their own kind of goods,
            // each ward a share of what it uses.
            bool keeps = false;
            // Fixed assets stay only at the warehouse. Other locations are tested by their id or
            // kind, and the remaining wards keep a random share, which is larger for the medical
            // ward and the demo account's wards.
            if (location.kind == LocationKind::Warehouse)
                keeps = true;
            else if (item.fixedAsset)
                keeps = false;
            else if (location.id == "19")
                keeps = item.medicine && m_random.chance(0.9);
            else if (location.id == "21")
                keeps = item.medicine && m_random.chance(0.4);
            else if (location.id == "94")
                keeps = item.medicine && m_random.chance(0.5);
            else if (location.id == "18")
                keeps = !item.medicine && item.category[0] != 'L' && m_random.chance(0.9);
            else if (location.id == "26")
                keeps = (kit || item.category == "S02" || item.category == "S05" || item.category == "S06"
                            || item.category == "C08")
                    && m_random.chance(0.8);
            else if (location.id == "119")
                keeps = item.category[0] == 'L';
            else if (location.kind == LocationKind::Office)
                keeps = item.category[0] == 'O' || item.category[0] == 'H';
            else
                keeps = m_random.chance(location.id == "30" ? 0.6 : (isDemoWard(static_cast<int>(l)) ? 0.45 : 0.25));
            if (!keeps)
                continue;

            // Some shelves are left empty on purpose, more often at wards than at stores.
            const bool emptyShelf = m_random.chance(store ? 0.04 : 0.15);
            double onHand = emptyShelf                     ? 0.0
                : location.kind == LocationKind::Warehouse ? m_random.range(100, 5000)
                : store                                    ? m_random.range(20, 800)
                                                           : m_random.range(1, 80);
            // Fixed assets are counted in a few units, whatever the location.
            if (item.fixedAsset)
                onHand = m_random.range(2, 20);
            const double minimum = store ? m_random.range(50, 200) : m_random.range(5, 20);
            const double monthly = store ? m_random.range(40, 400) : m_random.range(5, 60);
            // ADS stock is given only to medicines at wards 29, 24 and 35.
            const bool ads = !store && item.medicine
                && (location.id == "29" || location.id == "24" || location.id == "35") && m_random.chance(0.08);
            const int inactiveHere = m_random.chance(0.02) ? 1 : 0;
            const int markupIn = item.medicine ? 20 : 15;
            const int markupOut = item.medicine ? 30 : 25;

            std::optional<double> remainingPlan;
            // Only wards, clinics and offices get a plan, and never for kits. The remaining
            // allocation is the unused share of twelve months' use less up to 10, and never below
            // 0. For example, 50 a month gives a plan of 600; at mid-year that leaves 300 minus
            // the draw.
            if (!store && !kit && m_random.chance(0.9)) {
                const double planned = monthly * 12;
                plan.row(location.id, item.id, m_today.year, planned);
                remainingPlan = std::max(0.0, std::round(planned * (1.0 - yearElapsed) - m_random.range(0, 10)));
            }
            // Medicines expire 60 to 900 days from today. Other items have no expiry.
            const std::optional<core::DateTime> expiry
                = item.medicine ? std::optional<core::DateTime>(daysAgo(-m_random.range(60, 900), 0, 0)) : std::nullopt;

            stock.row(item.id, location.id, onHand, store && m_random.chance(0.05) ? 100.0 : 0.0,
                store && m_random.chance(0.03) ? static_cast<double>(m_random.range(1, 5)) : 0.0,
                store && m_random.chance(0.03) ? static_cast<double>(m_random.range(1, 10)) : 0.0, remainingPlan,
                inactiveHere, markupIn, markupOut, item.averageCost, roundTo(onHand * item.averageCost, 4),
                roundTo(item.averageCost * (1 + markupIn / 100.0), 2),
                roundTo(item.averageCost * (1 + markupOut / 100.0), 2), minimum, minimum * 4, monthly, false, 1.0,
                yearStart, yearEnd, daysAgo(m_random.range(5, 60), 17, 0), expiry,
                daysAgo(m_random.range(3, 90), 10, 30), static_cast<double>(m_random.range(10, 500)), false, false,
                minimum, minimum * 4, ads, ads ? static_cast<double>(m_random.range(5, 20)) : 0.0);
            // Kept by location index and item index, for the request and transfer writers that run
            // after this method.
            m_stock[stockKey(static_cast<int>(l), static_cast<int>(i))] = Stock{onHand, ads, inactiveHere != 0};

            // Medicines in the stores are kept by lot; now and then a lot has already expired.
            if (store && item.medicine && onHand > 0) {
                // An expired lot holds up to 20 of the stock, with an expiry 1 to 60 days ago. The
                // rest goes into a second lot numbered with this year, carrying the stock row's
                // expiry. Otherwise a single lot holds everything.
                const bool expired = m_random.chance(0.1);
                const double first = expired ? std::min(onHand, static_cast<double>(m_random.range(1, 20))) : onHand;
                lots.row(location.id, item.id, "L" + std::to_string(m_today.year - 1) + "-" + std::to_string(i),
                    expired ? daysAgo(m_random.range(1, 60), 0, 0) : *expiry, first);
                if (expired && onHand > first)
                    lots.row(location.id, item.id, "L" + std::to_string(m_today.year) + "-" + std::to_string(i),
                        *expiry, onHand - first);
            }
        }
    }
}

} // namespace db::embedded::schema
