// Posting of acknowledged transfers: the tagged lines received as pieces, the issue out of the source location
// (WD) and the receipt into the target location's stock (RT), each with a ledger row per line and location.
#include "db/embedded/procedures/ProcedureList.h"

#include "core/DateTime.h"

#include <algorithm>
#include <cmath>

namespace db::embedded::procedures {

namespace {

using db::ValueType;

/** One stock movement, as tbInvLedger keeps it. */
struct Movement {
    core::DateTime date;
    std::string location;
    std::string item;
    std::string type;
    std::string transferNumber;
    int64_t record = 0;
    double quantityIn = 0;
    double quantityOut = 0;
    double unitCost = 0;
    double balance = 0;
    std::string user;
};

/** A tag table and what its lines are called in messages. */
struct TagTable {
    const char* table;
    const char* kind;
};
constexpr TagTable itemTags{"tbInvWDItemTransfer", "item"};
constexpr TagTable kitTags{"tbInvWDKitItemTransfer", "kit"};

void writeLedger(Context& context, const Movement& m)
{
    context.execute("INSERT INTO INVENTORY.tbInvLedger (TransDate, LocationID, ItemID, TransType, TransNum,"
                    " RecordNumber, QtyIn, QtyOut, UnitCost, Balance, UserID, PostedDate)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m.date, m.location, m.item, m.type, m.transferNumber, m.record, m.quantityIn, m.quantityOut,
            db::Currency::fromDouble(m.unitCost), m.balance, m.user, core::DateTime::now()});
}

/** Adds a received quantity to the stock of item at location, averaging its cost; returns the new balance. */
double receive(Context& context, const std::string& location, const std::string& item, double quantity, double unitCost,
    const core::DateTime& date)
{
    const db::Recordset stock = context.query("SELECT COALESCE(OnHand, 0), COALESCE(AverageCost, 0) FROM "
                                              "INVENTORY.tbInvent WHERE LocationID = ? AND ItemID = ?",
        {location, item});
    if (stock.recordCount() == 0) {
        context.execute("INSERT INTO INVENTORY.tbInvent (ItemID, LocationID, OnHand, AverageCost, LastDeliveryDate,"
                        " LastDeliveryQty, ItemStatus) VALUES (?, ?, ?, ?, ?, ?, 0)",
            {item, location, quantity, db::Currency::fromDouble(unitCost), date, quantity});
        return quantity;
    }
    const double onHand = stock.at(0, 0).toDouble();
    const double averageCost = stock.at(0, 1).toDouble();
    // Stock below zero carries no value into the average.
    const double valued = std::max(onHand, 0.0);
    const double newAverage
        = valued + quantity > 0 ? (valued * averageCost + quantity * unitCost) / (valued + quantity) : unitCost;
    context.execute("UPDATE INVENTORY.tbInvent SET OnHand = ?, AverageCost = ?, LastDeliveryDate = ?,"
                    " LastDeliveryQty = ? WHERE LocationID = ? AND ItemID = ?",
        {onHand + quantity, db::Currency::fromDouble(newAverage), date, quantity, location, item});
    return onHand + quantity;
}

/** Takes an issued quantity out of the stock of item at location; returns the new balance. The goods have left,
 *  so the stock may go below zero rather than the posting fail. */
double issue(Context& context, const std::string& location, const std::string& item, double quantity)
{
    const long changed = context.execute("UPDATE INVENTORY.tbInvent SET OnHand = COALESCE(OnHand, 0) - ?"
                                         " WHERE LocationID = ? AND ItemID = ?",
        {quantity, location, item});
    if (changed == 0)
        context.execute("INSERT INTO INVENTORY.tbInvent (ItemID, LocationID, OnHand, ItemStatus) VALUES (?, ?, ?, 0)",
            {item, location, -quantity});
    return context.query("SELECT OnHand FROM INVENTORY.tbInvent WHERE LocationID = ? AND ItemID = ?", {location, item})
        .at(0, 0)
        .toDouble();
}

void requireTransfer(Context& context, int64_t record)
{
    if (context.query("SELECT 1 FROM INVENTORY.tbInvWithdrawHeader WHERE RecordNumber = ?", {record}).recordCount()
        == 0)
        throw procedureError("The transfer with record number " + std::to_string(record) + " does not exist.");
}

/** The cost a transfer line d is issued and received at: its own, else the average cost of its item at the source
 *  (stock row s), else in the item master (m). */
constexpr const char* kIssuedCost = "COALESCE(d.UnitCost, s.AverageCost, m.AverageCost, 0)";

/** Whether the transfer line d was received as pieces, by an item or a kit tag. */
constexpr const char* kReceivedAsPieces
    = "(EXISTS (SELECT 1 FROM INVENTORY.tbInvWDItemTransfer t WHERE t.RecordNumber = d.RecordNumber"
      " AND t.SourceItem = d.ItemID AND t.Status = 'P')"
      " OR EXISTS (SELECT 1 FROM INVENTORY.tbInvWDKitItemTransfer k WHERE k.RecordNumber = d.RecordNumber"
      " AND k.SourceItem = d.ItemID AND k.Status = 'P'))";

bool alreadyPosted(Context& context, int64_t record, const char* type)
{
    return context
               .query("SELECT 1 FROM INVENTORY.tbInvLedger WHERE RecordNumber = ? AND TransType = ? LIMIT 1",
                   {record, type})
               .recordCount()
        > 0;
}

const std::vector<db::Column> tagColumns = {
    {"SourceItem", ValueType::Text},
    {"ReceivingItem", ValueType::Text},
    {"SourceLocation", ValueType::Text},
    {"DocumentNo", ValueType::Text},
    {"Transdate", ValueType::Text},
    {"QtyTransferred", ValueType::Double},
    {"QtyReceived", ValueType::Double},
    {"AveCostSource", ValueType::Double},
    {"AveCostRec", ValueType::Double},
    {"ListCostSource", ValueType::Double},
    {"ListCostRec", ValueType::Double},
    {"UserID", ValueType::Text},
    {"TargetLocation", ValueType::Text},
};

/** The tagged lines of a transfer not yet posted, with the costs of both items. Transdate is the transfer's date
 *  as ISO text, which the posting procedures read back. */
db::Recordset unpostedTags(Context& context, const TagTable& tags, const Arguments& arguments)
{
    const int64_t record = integerArgument(arguments, 0, "record number");
    const std::string sql
        = std::string("SELECT t.SourceItem, t.ReceivingItem, h.LocationID, CAST(t.RecordNumber AS TEXT),")
        + " SUBSTR(h.TransDate, 1, 19), t.QtyTransferred, t.QtyReceived,"
          " COALESCE(si.AverageCost, sm.AverageCost, 0), COALESCE(ri.AverageCost, rm.AverageCost, 0),"
          " COALESCE(sm.ListCost, 0), COALESCE(rm.ListCost, 0), COALESCE(h.UserID, h.ReleasedBy, ''),"
          " h.TargetLocationID"
          " FROM INVENTORY."
        + tags.table
        + " t"
          " JOIN INVENTORY.tbInvWithdrawHeader h ON h.RecordNumber = t.RecordNumber"
          " LEFT JOIN INVENTORY.tbInvMaster sm ON sm.ItemID = t.SourceItem"
          " LEFT JOIN INVENTORY.tbInvMaster rm ON rm.ItemID = t.ReceivingItem"
          " LEFT JOIN INVENTORY.tbInvent si ON si.ItemID = t.SourceItem AND si.LocationID = h.LocationID"
          " LEFT JOIN INVENTORY.tbInvent ri ON ri.ItemID = t.ReceivingItem AND ri.LocationID = h.TargetLocationID"
          " WHERE t.RecordNumber = ? AND COALESCE(t.Status, '') <> 'P' ORDER BY t.rowid";
    return typed(context.query(sql, {record}), tagColumns);
}

/** Shares total among lines in proportion to their weights (equally when no weight is above 0) so that the shares
 *  add up to total exactly: each line takes the whole units of its part, and the units left go to the largest
 *  remainders, the earlier line first on a tie. */
std::vector<int64_t> shareOut(int64_t total, const std::vector<double>& weights)
{
    long double sum = 0;
    for (double weight : weights)
        sum += std::max(weight, 0.0);
    std::vector<int64_t> shares(weights.size());
    std::vector<std::pair<long double, std::size_t>> remainders;
    int64_t left = total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const long double part
            = sum > 0 ? total * (std::max(weights[i], 0.0) / sum) : total / static_cast<long double>(weights.size());
        shares[i] = static_cast<int64_t>(std::floor(part));
        left -= shares[i];
        remainders.emplace_back(part - shares[i], i);
    }
    std::stable_sort(
        remainders.begin(), remainders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; left > 0 && i < remainders.size(); ++i, --left)
        ++shares[remainders[i].second];
    return shares;
}

/** The value, in ten-thousandths, that the tagged lines of sourceItem bring to receivingItem: the value the source
 *  item's lines were issued at, shared among its tagged lines in proportion to each receiving item's own value at
 *  the source (its cost there times the quantity received). A kit's components together receive what the kit was
 *  issued at, and an item taken as pieces keeps its value. */
int64_t pieceValue(Context& context, const TagTable& tags, int64_t record, const std::string& sourceItem,
    const std::string& receivingItem)
{
    const double issued = context
                              .query(std::string("SELECT COALESCE(SUM(COALESCE(d.Quantity, 0) * ") + kIssuedCost
                                      + "), 0) FROM INVENTORY.tbInvWithdrawDetails d"
                                        " JOIN INVENTORY.tbInvWithdrawHeader h ON h.RecordNumber = d.RecordNumber"
                                        " LEFT JOIN INVENTORY.tbInvent s ON s.ItemID = d.ItemID"
                                        " AND s.LocationID = h.LocationID"
                                        " LEFT JOIN INVENTORY.tbInvMaster m ON m.ItemID = d.ItemID"
                                        " WHERE d.RecordNumber = ? AND d.ItemID = ?",
                                  {record, sourceItem})
                              .at(0, 0)
                              .toDouble();
    const db::Recordset lines = context.query(
        std::string("SELECT t.ReceivingItem, COALESCE(t.QtyReceived, 0) * COALESCE(s.AverageCost, m.AverageCost, 0)"
                    " FROM INVENTORY.")
            + tags.table
            + " t JOIN INVENTORY.tbInvWithdrawHeader h ON h.RecordNumber = t.RecordNumber"
              " LEFT JOIN INVENTORY.tbInvent s ON s.ItemID = t.ReceivingItem AND s.LocationID = h.LocationID"
              " LEFT JOIN INVENTORY.tbInvMaster m ON m.ItemID = t.ReceivingItem"
              " WHERE t.RecordNumber = ? AND t.SourceItem = ? ORDER BY t.rowid",
        {record, sourceItem});
    std::vector<double> weights;
    for (const auto& line : lines.rows())
        weights.push_back(line[1].toDouble());
    const std::vector<int64_t> shares = shareOut(db::Currency::fromDouble(issued).tenThousandths, weights);
    int64_t value = 0;
    for (std::size_t i = 0; i < shares.size(); ++i)
        if (lines.at(i, 0).toText() == receivingItem)
            value += shares[i];
    return value;
}

/** Whether the location keeps stock: a warehouse or a dispensing area (the flags are stored negated). A ward's
 *  receipt is consumption, of its whole lines as of its pieces. */
bool keepsStock(Context& context, const std::string& location)
{
    return context
               .query("SELECT 1 FROM INVENTORY.tbInvLocation WHERE LocationID = ?"
                      " AND COALESCE(isWarehouse, 0) <> 0 AND COALESCE(isDispensingArea, 0) <> 0",
                   {location})
               .recordCount()
        == 0;
}

/** Ledger rows of a receipt worth value (ten-thousandths) whose stock balance is now balance: one row when the
 *  value divides over the quantity, else whole pieces at the unit cost and the last few a ten-thousandth above it,
 *  so that quantity times unit cost adds up to the value exactly. */
void writeReceipt(Context& context, Movement movement, int64_t value, double balance)
{
    const double quantity = movement.quantityIn;
    const auto whole = static_cast<int64_t>(quantity);
    if (whole < 1 || whole != quantity || value < 0 || value % whole == 0) {
        movement.unitCost = static_cast<double>(value) / 10000 / quantity;
        movement.balance = balance;
        writeLedger(context, movement);
        return;
    }
    const int64_t dearer = value % whole;
    movement.quantityIn = static_cast<double>(whole - dearer);
    movement.unitCost = static_cast<double>(value / whole) / 10000;
    movement.balance = balance - static_cast<double>(dearer);
    writeLedger(context, movement);
    movement.quantityIn = static_cast<double>(dearer);
    movement.unitCost = static_cast<double>(value / whole + 1) / 10000;
    movement.balance = balance;
    writeLedger(context, movement);
}

/** Receives one tagged line at the target as its receiving item: the quantity received, at its share of the value
 *  the source item was issued at. A target that keeps no stock consumes it. The tag must exist and not be posted
 *  yet, and the transfer must still wait. */
void postIntoPieces(Context& context, const TagTable& tags, const Arguments& arguments)
{
    const std::string sourceItem = textArgument(arguments, 0);
    const std::string receivingItem = textArgument(arguments, 1);
    const int64_t record = integerArgument(arguments, 3, "record number");
    const core::DateTime date = dateArgument(arguments, 4, "transaction date");
    const double received = numberArgument(arguments, 6, "quantity received");
    const std::string user = textArgument(arguments, 11);
    const std::string target = textArgument(arguments, 12);
    if (received <= 0)
        throw procedureError("The quantity received must be above zero.");

    context.allOrNothing([&] {
        const db::Recordset tag = context.query(std::string("SELECT COALESCE(Status, '') FROM INVENTORY.") + tags.table
                + " WHERE RecordNumber = ? AND SourceItem = ? AND ReceivingItem = ?",
            {record, sourceItem, receivingItem});
        if (tag.recordCount() == 0)
            throw procedureError(std::string("No tagged ") + tags.kind + " line " + sourceItem + " to " + receivingItem
                + " in transfer " + std::to_string(record) + ".");
        if (tag.at(0, 0).toText() == "P")
            throw procedureError(std::string("The tagged ") + tags.kind + " line " + sourceItem + " to " + receivingItem
                + " of transfer " + std::to_string(record) + " is already posted.");
        const db::Recordset header
            = context.query("SELECT COALESCE(TransNum, ''), COALESCE(Status, '') FROM INVENTORY.tbInvWithdrawHeader"
                            " WHERE RecordNumber = ?",
                {record});
        // Once the transfer is posted, its receipt has taken the line whole or passed over it: too late for pieces.
        if (header.recordCount() && header.at(0, 1).toText() == "P")
            throw procedureError("Transfer " + std::to_string(record) + " is already posted.");
        if (keepsStock(context, target)) {
            const int64_t value = pieceValue(context, tags, record, sourceItem, receivingItem);
            const double balance = receive(
                context, target, receivingItem, received, static_cast<double>(value) / 10000 / received, date);
            const std::string transferNumber = header.recordCount() ? header.at(0, 0).toText() : "";
            writeReceipt(context, {date, target, receivingItem, "TP", transferNumber, record, received, 0, 0, 0, user},
                value, balance);
        }
        // Marked here, with the stock, so that an acknowledgement ended before its own status update cannot
        // receive the line a second time.
        context.execute(std::string("UPDATE INVENTORY.") + tags.table
                + " SET Status = 'P' WHERE RecordNumber = ? AND SourceItem = ? AND ReceivingItem = ?",
            {record, sourceItem, receivingItem});
    });
}

} // namespace

// The item lines of the transfer tagged to be received as pieces and not yet posted.
db::Recordset sp_Inv_GetWDTransDetails(Context& context, const Arguments& arguments)
{
    return unpostedTags(context, itemTags, arguments);
}

// The kit lines of the transfer tagged to be received as their components and not yet posted.
db::Recordset sp_Inv_GetWDKitTransDetails(Context& context, const Arguments& arguments)
{
    return unpostedTags(context, kitTags, arguments);
}

// Receives one tagged item line at the target location as pieces.
db::Recordset sp_Inv_WithdrawalPosting_Auto(Context& context, const Arguments& arguments)
{
    postIntoPieces(context, itemTags, arguments);
    return {};
}

// Receives one tagged kit line at the target location as the component it names.
db::Recordset sp_Inv_WithdrawalPosting_Auto_Kit(Context& context, const Arguments& arguments)
{
    postIntoPieces(context, kitTags, arguments);
    return {};
}

// The issue of an acknowledged transfer: every line leaves the source location's stock, with a 'WD' ledger row.
// Arguments: source, target, posting date, transfer number, released by, record number, pieces flag. A transfer
// already issued is not issued again.
db::Recordset sp_Inv_Insert_Withdrawal_WD(Context& context, const Arguments& arguments)
{
    const std::string source = textArgument(arguments, 0);
    const core::DateTime date = dateArgument(arguments, 2, "posting date");
    const std::string transferNumber = textArgument(arguments, 3);
    const std::string releasedBy = textArgument(arguments, 4);
    const int64_t record = integerArgument(arguments, 5, "record number");
    context.allOrNothing([&] {
        requireTransfer(context, record);
        if (alreadyPosted(context, record, "WD"))
            return;
        const db::Recordset lines
            = context.query(std::string("SELECT d.ItemID, COALESCE(d.Quantity, 0), ") + kIssuedCost
                    + " FROM INVENTORY.tbInvWithdrawDetails d"
                      " LEFT JOIN INVENTORY.tbInvent s ON s.ItemID = d.ItemID AND s.LocationID = ?"
                      " LEFT JOIN INVENTORY.tbInvMaster m ON m.ItemID = d.ItemID"
                      " WHERE d.RecordNumber = ? ORDER BY d.rowid",
                {source, record});
        for (const auto& line : lines.rows()) {
            const std::string item = line[0].toText();
            const double quantity = line[1].toDouble();
            const double balance = issue(context, source, item, quantity);
            writeLedger(context,
                {date, source, item, "WD", transferNumber, record, 0, quantity, line[2].toDouble(), balance,
                    releasedBy});
        }
    });
    return {};
}

// The receipt of an acknowledged transfer into the target location's stock: every line not already received as
// pieces is added at its issued cost, with an 'RT' ledger row.
// Arguments: posting date, target, source, user, transfer number, record number, pieces flag. A transfer already
// received is not received again.
db::Recordset sp_Inv_Insert_Withdrawal_RT(Context& context, const Arguments& arguments)
{
    const core::DateTime date = dateArgument(arguments, 0, "posting date");
    const std::string target = textArgument(arguments, 1);
    const std::string source = textArgument(arguments, 2);
    const std::string user = textArgument(arguments, 3);
    const std::string transferNumber = textArgument(arguments, 4);
    const int64_t record = integerArgument(arguments, 5, "record number");
    context.allOrNothing([&] {
        requireTransfer(context, record);
        if (alreadyPosted(context, record, "RT"))
            return;
        const db::Recordset lines
            = context.query(std::string("SELECT d.ItemID, COALESCE(d.Quantity, 0), ") + kIssuedCost
                    + " FROM INVENTORY.tbInvWithdrawDetails d"
                      " LEFT JOIN INVENTORY.tbInvent s ON s.ItemID = d.ItemID AND s.LocationID = ?"
                      " LEFT JOIN INVENTORY.tbInvMaster m ON m.ItemID = d.ItemID"
                      " WHERE d.RecordNumber = ?"
                      " AND NOT "
                    + kReceivedAsPieces + " ORDER BY d.rowid",
                {source, record});
        for (const auto& line : lines.rows()) {
            const std::string item = line[0].toText();
            const double quantity = line[1].toDouble();
            const double unitCost = line[2].toDouble();
            const double balance = receive(context, target, item, quantity, unitCost, date);
            writeLedger(
                context, {date, target, item, "RT", transferNumber, record, quantity, 0, unitCost, balance, user});
        }
    });
    return {};
}

} // namespace db::embedded::procedures
