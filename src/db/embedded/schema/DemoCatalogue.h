#pragma once

#include <span>

namespace db::embedded::schema {

/** A classification of the item master (tbInvClassification). */
struct ClassificationEntry {
    const char* id;
    const char* name;
    bool fixedAsset;
};

/** An item category (tbInvCategory); medicine categories are also the generic-name classes. */
struct CategoryEntry {
    const char* id;
    const char* name;
    const char* classificationId;
    bool medicine;
};

/** A product and the forms it is stocked in: each form becomes an item. */
struct ProductEntry {
    const char* name; ///< the item name: the generic name of a medicine, the name of a supply
    const char* category;
    const char* forms; ///< item descriptions separated by ';'
    double cost; ///< list cost of the first form
    const char* unit; ///< unit of measure; nullptr when the description's form names it
};

/** A kit and its components, named by product name and first form. */
struct KitEntry {
    const char* name;
    const char* description;
    const char* components; ///< "PRODUCT NAME|FORM|QTY" separated by ';'
};

enum class LocationKind { Warehouse, Store, Pharmacy, Ward, Clinic, Office };

struct LocationEntry {
    const char* id;
    const char* name;
    LocationKind kind;
    bool active;
};

/** A unit of measure and how many of it come in one pack. */
struct UnitEntry {
    const char* name;
    int packing;
};

std::span<const ClassificationEntry> classifications();
std::span<const CategoryEntry> categories();
std::span<const ProductEntry> products();
std::span<const KitEntry> kits();
std::span<const LocationEntry> locations();
std::span<const UnitEntry> units();
std::span<const char* const> supplierNames();
std::span<const char* const> manufacturerNames();
std::span<const char* const> firstNames();
std::span<const char* const> lastNames();
std::span<const char* const> requestRemarks();

} // namespace db::embedded::schema
