/*
 * Posts an acknowledged transfer into stock inside one database transaction, building each
 * statement as SQL text. taggedLines reads a transfer's not-yet-posted tagged lines into PieceLine
 * values. SaveStock and SaveStockKit run the matching posting procedure for one line, then mark
 * that line's tag 'P'. postTransfer first claims the header while it is still 'F' and reads it
 * with its target location. It then checks the user's rights and numbers a "NEW" transfer. Next it
 * receives the chosen tagged lines as pieces and runs the WD and, when it applies, the RT
 * procedures. The site's plan lowering follows, and status 'P' is set last, just before the single
 * commit.
 */
#include "receiving/Posting.h"

#include "app/SqlText.h"
#include "app/UserLocations.h"
#include "core/Convert.h"
#include "core/DateTime.h"

#include <algorithm>
#include <cctype>

namespace receiving {

namespace {

using app::sqlText;

// Chooses the tag table that hasTaggedLines searches: the item table for TagKind::Item, and the
// kit table for the other kind.
const char* tagTable(TagKind kind)
{
    return kind == TagKind::Item ? "Inventory..tbinvWDItemTransfer" : "Inventory..tbInvWDKitItemTransfer";
}

// Strips only spaces, not tabs, from both ends. For "  12 ", first is 2 and the last non-space is
// at 3, so the length is 3 - 2 + 1 = 2 and the result is "12". Text that is empty or all spaces
// gives "".
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Each character goes through unsigned char so that bytes above 127 never reach std::toupper as
// negative values.
std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Numbers in the procedure calls are written by core::numberText, so every numeric argument uses
// one text form.
std::string number(double value) { return core::numberText(value); }

/** The posting procedure's call and the tag's status update of one line. */
void postPieceLine(db::Connection& connection, const PieceLine& line, TagKind kind)
{
    // The item or the kit posting procedure, with its arguments in PieceLine's field order. Only
    // DocumentNo is trimmed before it is passed.
    const std::string procedure = kind == TagKind::Item ? "Inventory..sp_Inv_WithdrawalPosting_Auto '"
                                                        : "Inventory..sp_Inv_WithdrawalPosting_Auto_Kit '";
    const std::string table
        = kind == TagKind::Item ? "Update Inventory..tbinvWDItemTransfer" : "Update Inventory..tbInvWDKitItemTransfer";
    connection.execute(procedure + sqlText(line.SourceItem) + "', '" + sqlText(line.ReceivingItem) + "', '"
        + sqlText(line.SourceLocation) + "', '" + sqlText(trimmed(line.DocumentNo)) + "', '" + sqlText(line.Transdate)
        + "',  " + number(line.QtyTransferred) + ", " + number(line.QtyReceived) + ", " + number(line.AveCostSource)
        + ",  " + number(line.AveCostRec) + ", " + number(line.ListCostSource) + ", " + number(line.ListCostRec) + ", '"
        + sqlText(line.UserID) + "', '" + sqlText(line.TargetLocation) + "'");
    // Its own tag only: two kits of a transfer may share a component, and each is received as its own.
    connection.execute(table + " set Status = 'P' where RecordNumber = " + line.DocumentNo + " and ReceivingItem = '"
        + sqlText(line.ReceivingItem) + "' and SourceItem = '" + sqlText(line.SourceItem) + "'");
}

// Reads all pending tagged lines of the kind first, then posts them one by one. A failing line
// throws before the count is returned, so a returned count means every line was posted. No pending
// lines gives 0.
std::size_t transferIntoPieces(db::Connection& connection, TagKind kind, const std::string& record)
{
    const std::vector<PieceLine> lines = taggedLines(connection, kind, record);
    for (const PieceLine& line : lines)
        kind == TagKind::Item ? SaveStock(connection, line) : SaveStockKit(connection, line);
    return lines.size();
}

// Both helpers read a named field of the recordset's current row.
std::string text(const db::Recordset& records, const char* name) { return records.field(name).toText(); }
double value(const db::Recordset& records, const char* name) { return records.field(name).toDouble(); }

/** The date the transfer is posted on: its own date, unless it was issued at the moment the program started (the
 *  server's date as loaded), when it is now. */
std::string postingDate(const db::Value& transDate, const std::string& serverDate)
{
    // Both dates are formatted with the same pattern, so they are compared as text to the second.
    // A server date that does not parse never matches, and the transfer keeps its own date.
    const char* pattern = "mm/dd/yyyy HH:mm:ss AMPM";
    const std::string date = core::formatDateTime(transDate.toDateTime(), pattern);
    const auto server = core::parseDateTime(serverDate);
    if (server && core::formatDateTime(*server, pattern) == date)
        return core::regionalDateTimeText(core::DateTime::now());
    return date;
}

/** Lowers the target's plan quantities by what the transfer brought, each item by all of its lines. */
void lowerPlanQuantities(db::Connection& connection, const std::string& record)
{
    // Sums each item's quantities over all detail lines of the transfer, then subtracts the sum
    // from PPMP at the target location. Because of the inner join, an item with no inventory row
    // at the target is left alone.
    connection.execute(std::string("update a ") + " Set PPMP = (PPMP - b.Quantity) " + " from inventory..tbinvent a "
        + " inner join( select x.TargetLocationId,y.ItemID,sum(y.Quantity) as Quantity "
        + " from inventory..tbInvWithdrawHeader x "
        + " inner join inventory..tbInvWithdrawDetails y on x.RecordNumber = y.RecordNumber "
        + " where x.RecordNumber = '" + sqlText(record) + "' group by x.TargetLocationId,y.ItemID)"
        + " b on a.ItemID = b.ItemID and a.LocationID = b.TargetLocationId ");
}

} // namespace

// isnull turns a Null status into '', so only a stored 'P' counts. A record number with no header
// gives false.
bool IsAcknowledged(db::Connection& connection, const std::string& record)
{
    const db::Recordset status = connection.open(std::string(" Select isnull(status,'') as Status  ")
        + " from inventory..tbinvwithdrawheader  " + " where recordnumber = '" + sqlText(record) + "' ");
    return status.recordCount() > 0 && status.field("Status").toText() == "P";
}

// ltrim lets a record number stored with leading spaces still match. Lines already posted count
// too, so the answer is true even when nothing remains to post.
bool hasTaggedLines(db::Connection& connection, TagKind kind, const std::string& record)
{
    return connection
               .open(std::string("Select * from ") + tagTable(kind) + " where ltrim(RecordNumber) = '" + sqlText(record)
                   + "'")
               .recordCount()
        > 0;
}

// Copies each row the details procedure returns, in PieceLine's field order. An empty result gives
// an empty vector.
std::vector<PieceLine> taggedLines(db::Connection& connection, TagKind kind, const std::string& record)
{
    db::Recordset lines = connection.open(
        (kind == TagKind::Item ? "Inventory..sp_Inv_GetWDTransDetails " : "Inventory..sp_Inv_GetWDKitTransDetails ")
        + record);
    std::vector<PieceLine> result;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        result.push_back({text(lines, "SourceItem"), text(lines, "ReceivingItem"), text(lines, "SourceLocation"),
            text(lines, "DocumentNo"), text(lines, "Transdate"), value(lines, "QtyTransferred"),
            value(lines, "QtyReceived"), value(lines, "AveCostSource"), value(lines, "AveCostRec"),
            value(lines, "ListCostSource"), value(lines, "ListCostRec"), text(lines, "UserID"),
            text(lines, "TargetLocation")});
    return result;
}

void SaveStock(db::Connection& connection, const PieceLine& line) { postPieceLine(connection, line, TagKind::Item); }

void SaveStockKit(db::Connection& connection, const PieceLine& line) { postPieceLine(connection, line, TagKind::Kit); }

std::size_t TransferItemsIntoPieces(db::Connection& connection, const std::string& record)
{
    return transferIntoPieces(connection, TagKind::Item, record);
}

std::size_t TransferKitsIntoPieces(db::Connection& connection, const std::string& record)
{
    return transferIntoPieces(connection, TagKind::Kit, record);
}

PostedTransfer postTransfer(
    db::Connection& connection, const std::string& record, Pieces pieces, const Acknowledger& user)
{
    // Nothing is committed until the commit at the end. Every early return below leaves the claim
    // and any later statement uncommitted.
    db::Transaction transaction(connection);
    // Claimed first, with who acknowledges and when: a second acknowledger waits here for the first one's commit,
    // then finds it posted. The status follows last, so the piece postings still find the transfer waiting.
    if (connection.execute("Update Inventory..tbInvWithdrawHeader Set PostedBy = '" + sqlText(user.employeeCode)
            + "', PostedDate = GETDATE() Where RecordNumber = " + record + " And Status = 'F'")
        == 0)
        return {IsAcknowledged(connection, record) ? HeaderPosting::AlreadyAcknowledged : HeaderPosting::NotFound, {}};

    // The inner join makes a header whose target location has no tbInvLocation row come back
    // empty, which reports NotFound.
    const db::Recordset header = connection.open(std::string("Select A.*, cast(B.IsWarehouse as int) as isWarehouse, "
                                                             "cast(B.IsDispensingArea as int) as IsDispensingArea ")
        + " From Inventory..tbInvWithdrawHeader A Inner Join Inventory..tbInvLocation B ON A.TargetLocationID = "
          "B.LocationID "
        + " Where RecordNumber = " + record);
    if (header.recordCount() == 0)
        return {HeaderPosting::NotFound, {}};

    // A Null ReleasedBy is passed to the WD procedure as an empty string.
    const std::string releasedBy = header.field("ReleasedBy").isNull() ? "" : text(header, "ReleasedBy");
    const std::string source = text(header, "LocationID");
    const std::string target = text(header, "TargetLocationID");
    // Rights taken away since the list was read count: the claim above is rolled back with everything else.
    if (!app::actsForLocation(connection, user.employeeCode, target))
        return {HeaderPosting::NotAuthorised, {}};
    const std::string date = postingDate(header.field("Transdate"), user.serverDate);
    std::string transferNumber = text(header, "TransNum");
    // The "NEW" check ignores case. For example, source "WH1 " and record " 42" give "WH1-42",
    // which is also written to the header.
    if (upper(transferNumber) == "NEW") {
        transferNumber = trimmed(source) + "-" + trimmed(record);
        connection.execute("Update Inventory..tbInvWithdrawHeader Set TransNum = '" + sqlText(transferNumber)
            + "' Where RecordNumber =" + record);
    }
    PostedTransfer posted{HeaderPosting::Posted, transferNumber};
    // The piece procedures get the record number converted to a number and back through
    // numberText, not the text as listed.
    const std::string pieceRecord = core::numberText(core::toNumber(record));
    if (pieces.items)
        posted.itemLines = TransferItemsIntoPieces(connection, pieceRecord);
    if (pieces.kits)
        posted.kitLines = TransferKitsIntoPieces(connection, pieceRecord);

    // The last WD and RT argument is "0" only when tagged items were received as pieces. Kits
    // never change it.
    const std::string piecesFlag = pieces.items ? "0" : "";
    // Receipt is false only when the target is both a warehouse and a dispensing area. With
    // IsWarehouse 1 and IsDispensingArea 0, RT runs.
    const bool receipt
        = header.field("IsWareHouse").toDouble() == 0 || header.field("IsDispensingArea").toDouble() == 0;

    // WD runs for every posted transfer, after the piece postings.
    connection.execute("Inventory..sp_Inv_Insert_Withdrawal_WD '" + sqlText(source) + "', '" + sqlText(target) + "', '"
        + date + "', '" + sqlText(transferNumber) + "','" + sqlText(releasedBy) + "', " + record + ", '" + piecesFlag
        + "'");
    if (receipt)
        connection.execute("Inventory..sp_Inv_Insert_Withdrawal_RT  '" + date + "', '" + sqlText(target) + "', '"
            + sqlText(source) + "', '" + sqlText(user.employeeCode) + "', '" + sqlText(transferNumber) + "', " + record
            + ", '" + piecesFlag + "'");
    // Plan quantities are lowered only when the site code is exactly "Q7XB".
    if (user.site == "Q7XB")
        lowerPlanQuantities(connection, record);
    connection.execute("Update Inventory..tbInvWithdrawHeader Set Status = 'P' Where RecordNumber = " + record);
    // The only commit: the claim, numbering, pieces, WD, RT, plan and status persist together or
    // not at all.
    transaction.commit();
    return posted;
}

} // namespace receiving
