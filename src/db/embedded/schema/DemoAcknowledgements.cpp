#include "db/embedded/schema/DemoBuilder.h"
#include "db/embedded/schema/DemoInserter.h"

#include "db/Error.h"

#include <sqlite3.h>

#include <set>

// The transfers waiting for the demo account: every other one carries a line to be received as another brand's
// pieces, so that acknowledging shows both "into pieces" questions (the kits come with the transfers themselves).

namespace db::embedded::schema {

namespace {

struct WaitingLine {
    int64_t record;
    std::string item;
    double quantity;
};

/** The lines of the transfers waiting for the user's locations that carry no tagged item yet. */
std::vector<WaitingLine> waitingUntaggedLines(sqlite3* db, const std::string& user)
{
    const char* sql = "SELECT h.RecordNumber, d.ItemID, d.Quantity FROM INVENTORY.tbInvWithdrawHeader h"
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
        lines.push_back({sqlite3_column_int64(statement, 0),
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), sqlite3_column_double(statement, 2)});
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
    for (const WaitingLine& line : waitingUntaggedLines(m_db, m_employees.front().code)) {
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
}

} // namespace db::embedded::schema
