#pragma once

#include "core/DateTime.h"
#include "db/embedded/schema/DemoCatalogue.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/schema/DemoRandom.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;

namespace db::embedded::schema {

/** Writes the demo hospital into a handle where the four databases are attached under their names. Each part
 *  writes its tables and keeps what the later parts refer to (locations, employees, items, stock). */
class DemoBuilder {
public:
    DemoBuilder(sqlite3* db, const DemoOptions& options);

    /** Writes every table; the caller holds the transaction. */
    void build();

private:
    struct Location {
        std::string id;
        std::string name;
        LocationKind kind;
        bool active;
    };
    struct Employee {
        std::string code;
        std::string firstName;
        std::string lastName;
        std::vector<int> locations; ///< indexes into m_locations
    };
    struct Item {
        std::string id;
        int product = -1; ///< index into products(), -1 for a kit
        int form = 0;
        int repetition = 0; ///< 0 for the first item of a product form, then one per further brand
        std::string category;
        bool medicine = false;
        bool fixedAsset = false;
        bool inactive = false;
        double listCost = 0;
        double averageCost = 0;
        int unit = 0;
        int packing = 1;
        std::vector<std::pair<int, double>> components; ///< a kit's items and quantities
    };
    struct Stock {
        double onHand = 0;
        bool ads = false;
        bool inactive = false;
    };

    // DemoReference.cpp
    void writeHospital();
    void writeSwitches();
    void writeLocations();
    void writeOrganisation();
    void writeEmployees();
    void writeMasterData();
    // DemoItems.cpp
    int unitIndex(const std::string& name) const;
    void writeItems();
    void writeKits();
    /** The stock columns every demo stock row is written in, in the order of its values. */
    static const std::vector<const char*>& stockColumns();
    void writeStock();
    // DemoActivity.cpp
    void writeRequests();
    void writeRequestOrders();
    void writeCounters();
    int pickTarget();
    // DemoEntry.cpp
    void writeEntryShowcase();
    const std::vector<int>& requestable(int target, int source);
    const std::string& staffOf(int location);
    /** Another brand of the item's product form, or the item itself when it has none (or is a kit). */
    int otherBrand(int item) const;
    // DemoAcknowledgements.cpp
    void tagDemoUserTransfers();

    int locationIndex(const std::string& id) const;
    bool isDemoWard(int location) const;
    const std::string& userFor(int location);
    static uint64_t stockKey(int location, int item)
    {
        return (static_cast<uint64_t>(location) << 32) | static_cast<uint32_t>(item);
    }
    bool stocked(int location, int item) const { return m_stock.count(stockKey(location, item)) != 0; }
    core::DateTime daysAgo(int days, int hour, int minute) const;

    sqlite3* m_db;
    DemoOptions m_options;
    Random m_random;
    core::DateTime m_today;

    std::vector<Location> m_locations;
    std::vector<Employee> m_employees;
    std::map<int, std::vector<int>> m_staffByLocation; ///< employee indexes per location
    std::vector<std::string> m_supplierIds;
    std::vector<std::string> m_manufacturerIds;
    std::vector<std::string> m_unitNames; ///< unit of measure names by ID - 1
    std::vector<Item> m_items;
    int m_variantCount = 0; ///< product forms: item i and item i + m_variantCount are brands of one form
    std::unordered_map<uint64_t, Stock> m_stock; ///< stockKey(location, item) -> stock row
    std::map<std::pair<int, int>, std::vector<int>> m_requestable; ///< (target, source) -> items both stock
    int m_requestOrderCount[4] = {0, 0, 0, 0};
    int m_documentCount = 0;
};

} // namespace db::embedded::schema
