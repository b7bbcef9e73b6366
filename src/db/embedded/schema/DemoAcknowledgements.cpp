#include "db/embedded/schema/DemoBuilder.h"
#include "db/embedded/schema/DemoInserter.h"

#include "db/Error.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

// The transfers waiting for the demo account: every other one carries a line to be received as another brand's
// pieces, and one at least a kit to be received as its components, so that acknowledging shows both "into pieces"
// questions.

namespace db::embedded::schema {

namespace {

struct WaitingLine {
    int64_t record;
    std::string source;
    std::string item;
    double quantity;
    bool kitTagged; ///< the transfer has a line tagged to be received as a kit's components
};

/** The lines of the transfers waiting for the user's locations that carry no tagged item yet. */
std::vector<WaitingLine> waitingUntaggedLines(sqlite3* db, const std::string& user)
{
    const char* sql = "SELECT h.RecordNumber, h.LocationID, d.ItemID, d.Quantity,"
                      " EXISTS (SELECT 1 FROM INVENTORY.tbInvWDKitItemTransfer k WHERE k.RecordNumber = h.RecordNumber)"
                      " FROM INVENTORY.tbInvWithdrawHeader h"
                      " JOIN INVENTORY.tbInvWithdrawDetails d ON d.RecordNumber = h.RecordNumber"
                      " WHERE h.Status = 'F' AND h.TargetLocationID IN"
                      " (SELECT LocationID FROM INVENTORY.tbInvUserLocation WHERE UserID = ?)"
                      " AND NOT EXISTS (SELECT 1 FROM INVENTORY.tbInvWDItemTransfer t"
                      " WHERE t.RecordNumber = h.RecordNumber)"
                      " ORDER BY h.RecordNumber, d.rowid";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw db::Error::fromServer("demo", sqlite3_errmsg(db), sqlite3_extended_errcode(db));
    sqlite3_bind_text(statement, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<WaitingLine> lines;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        lines.push_back(
            {sqlite3_column_int64(statement, 0), reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)), sqlite3_column_double(statement, 3),
                sqlite3_column_int(statement, 4) != 0});
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw db::Error::fromServer("demo", sqlite3_errmsg(db), sqlite3_extended_errcode(db));
    return lines;
}

} // namespace

void DemoBuilder::tagDemoUserTransfers()
{
    std::map<std::string, int> itemIndex;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        itemIndex.emplace(m_items[i].id, static_cast<int>(i));

    Inserter taggedItems(m_db, "INVENTORY.tbInvWDItemTransfer",
        {"RecordNumber", "SourceItem", "ReceivingItem", "QtyTransferred", "QtyReceived", "Status"});
    std::map<int64_t, std::size_t> positions;
    std::set<int64_t> tagged;
    const std::vector<WaitingLine> lines = waitingUntaggedLines(m_db, m_employees.front().code);
    for (const WaitingLine& line : lines) {
        const auto position = positions.emplace(line.record, positions.size()).first->second;
        if (position % 2 == 0 || tagged.count(line.record))
            continue;
        const int item = itemIndex.at(line.item);
        const int receiving = otherBrand(item);
        if (receiving == item)
            continue;
        tagged.insert(line.record);
        taggedItems.row(line.record, line.item, m_items[static_cast<std::size_t>(receiving)].id, line.quantity,
            line.quantity * m_items[static_cast<std::size_t>(item)].packing, nullptr);
    }
    if (std::any_of(lines.begin(), lines.end(), [](const WaitingLine& line) { return line.kitTagged; }))
        return;

    // No kit came with them: the first whose source stocks one brings one, to be received as its components.
    Inserter details(m_db, "INVENTORY.tbInvWithdrawDetails", {"RecordNumber", "ItemID", "Quantity", "UnitCost"});
    Inserter taggedKits(m_db, "INVENTORY.tbInvWDKitItemTransfer",
        {"RecordNumber", "SourceItem", "ReceivingItem", "QtyTransferred", "QtyReceived", "Status"});
    for (const WaitingLine& line : lines) {
        const int source = locationIndex(line.source);
        for (std::size_t k = 0; k < m_items.size(); ++k) {
            const Item& kit = m_items[k];
            if (kit.product >= 0 || !stocked(source, static_cast<int>(k)))
                continue;
            details.row(line.record, kit.id, 1.0, kit.averageCost);
            for (const auto& [component, qty] : kit.components)
                taggedKits.row(line.record, kit.id, m_items[static_cast<std::size_t>(component)].id, 1.0, qty, nullptr);
            return;
        }
    }
}

} // namespace db::embedded::schema
