/*
 * Reads single figures of an item from the inventory database for the line checks. Each figure
 * comes from one SQL query or stored procedure, with its text arguments passed through sqlText
 * inside quotes. The queries that read a value fall back to a fixed value when no row comes back,
 * and the yes-or-no ones only test whether any row comes back.
 */
#include "request/document/ItemFigures.h"

#include "app/SqlText.h"
#include "db/Connection.h"
#include "db/Recordset.h"

using app::sqlText;

namespace request::document {

namespace {

// The first row's field as text, or the fallback when there is no row.
std::string firstText(db::Connection& connection, const std::string& sql, const char* field, const char* fallback)
{
    db::Recordset rows = connection.open(sql);
    if (rows.recordCount() == 0)
        return fallback;
    rows.moveFirst();
    return rows.field(field).toText();
}

} // namespace

std::string ppmpAllocation(db::Connection& connection, const std::string& unitID, const std::string& itemCode)
{
    return firstText(connection,
        "SELECT INVENTORY.dbo.fn_InvReq_GetPPMP('" + sqlText(unitID) + "', '" + sqlText(itemCode) + "') AS PPMP",
        "PPMP", "0");
}

std::string blockedQuantity(db::Connection& connection, const std::string& sourceID, const std::string& itemCode)
{
    // ISNULL makes a missing damaged or reserved quantity count as 0. For example, 2 expired, a
    // null damaged quantity and 3 reserved sum to 5.
    return firstText(connection,
        "SELECT INVENTORY.dbo.fn_inv_getExpiredQty(itemid, locationid) + ISNULL(DamagedQty, 0) +  "
        "ISNULL(ReservedQty, 0) AS BlockedQty FROM INVENTORY..tbInvent WHERE LocationID = '"
            + sqlText(sourceID) + "' AND ItemID = '" + sqlText(itemCode) + "' ",
        "BlockedQty", "0");
}

double ppmpCost(db::Connection& connection, const std::string& itemCode)
{
    db::Recordset rows
        = connection.open("Select isnull(PPMPCost,Listcost) as PPMPCost from inventory..tbinvmaster where itemid = '"
            + sqlText(itemCode) + "'");
    if (rows.recordCount() == 0)
        return 0;
    rows.moveFirst();
    return db::NzValue(rows.field("PPMPCost"), 0.0).toDouble();
}

bool hasPendingRequest(db::Connection& connection, const std::string& itemCode, const std::string& unitID,
    const std::string& documentNumber, const std::string& requestOrderNumber)
{
    // Any row the procedure returns counts as a pending request; its columns are not read.
    return connection
               .open("EXEC INVENTORY..sp_inv_checkCurrentRequest '" + sqlText(itemCode) + "', '" + sqlText(unitID)
                   + "', '" + sqlText(documentNumber) + "', '" + sqlText(requestOrderNumber) + "'")
               .recordCount()
        > 0;
}

bool isKit(db::Connection& connection, const std::string& itemCode)
{
    return connection.open("Inventory..sp_Inv_KitofItems '" + sqlText(itemCode) + "'").recordCount() > 0;
}

} // namespace request::document
