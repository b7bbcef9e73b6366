#pragma once

#include "FixtureServer.h"

#include <string>

namespace receivingtest {

using testing_support::FixtureServer;

/** A hospital with issued transfers waiting for user 1001 (password DEMO1234), who acts for the pharmacy 21 and
 *  the ward 30:
 *  - 7, still "NEW", from the warehouse 20 to the pharmacy: 10 A1 at 2.00 and 4 boxes B1 at 100.00, the boxes
 *    tagged to be received as 40 pairs B1PC;
 *  - 8, "20-8", from the warehouse to the ward: A1 on two lines (3 and 2) and one kit K1, tagged to be received as
 *    6 A1;
 *  - 9 waits for the ward 31, which is not the user's, and 10 is posted already.
 *  Stock before: warehouse A1 100, B1 50, K1 10; pharmacy A1 5 at 4.00; ward A1 0 with 20 left in its plan. */
inline void hospitalWithTransfers(FixtureServer& server)
{
    server.user("1001", "CRUZ", "ANA", "DEMO1234");
    server.location("20", "CENTRAL WAREHOUSE", true, false);
    server.location("21", "MAIN PHARMACY", false, true);
    server.location("30", "WARD A");
    server.location("31", "WARD B");
    server.assign("1001", "21");
    server.assign("1001", "30");
    server.exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'PC')");
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID, ListCost, "
                "AverageCost) VALUES ('A1', 'GAUZE', '4X4', 1, 2.5, 2), ('B1', 'GLOVES', 'BOX', 1, 120, 100), "
                "('B1PC', 'GLOVES', 'PAIR', 1, 3, 2.8), ('K1', 'DRESSING KIT', '', 1, 30, 30)");
    server.exec("INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, AverageCost, PPMP) VALUES "
                "('A1', '20', 100, 2, 0), ('B1', '20', 50, 100, 0), ('K1', '20', 10, 30, 0), ('A1', '21', 5, 4, 0), "
                "('A1', '30', 0, 2, 20)");
    server.exec("INSERT INTO INVENTORY..tbInvWithdrawHeader (RecordNumber, TransNum, TransDate, LocationID, "
                "TargetLocationID, ReleasedBy, Status, UserID) VALUES "
                "(7, 'NEW', '2024-08-14 22:59:00', '20', '21', 'E9', 'F', 'E9'), "
                "(8, '20-8', '2024-08-15 09:00:00', '20', '30', 'E9', 'F', 'E9'), "
                "(9, '20-9', '2024-08-15 10:00:00', '20', '31', 'E9', 'F', 'E9'), "
                "(10, '20-10', '2024-08-13 10:00:00', '20', '21', 'E9', 'P', 'E9')");
    server.exec("INSERT INTO INVENTORY..tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost) VALUES "
                "(7, 'A1', 10, 2), (7, 'B1', 4, 100), (8, 'A1', 3, 2), (8, 'A1', 2, 2), (8, 'K1', 1, 30), "
                "(9, 'A1', 1, 2), (10, 'A1', 1, 2)");
    server.exec("INSERT INTO INVENTORY..tbInvWDItemTransfer (RecordNumber, SourceItem, ReceivingItem, "
                "QtyTransferred, QtyReceived) VALUES (7, 'B1', 'B1PC', 4, 40)");
    server.exec("INSERT INTO INVENTORY..tbInvWDKitItemTransfer (RecordNumber, SourceItem, ReceivingItem, "
                "QtyTransferred, QtyReceived) VALUES (8, 'K1', 'A1', 1, 6)");
}

/** Transfer 11, "20-11", from the warehouse to the pharmacy, its kits tagged to be received as their components:
 *  2 kits K2 issued at 61.00, each of 3 gauze A1 (2.00 at the warehouse) and 4 pairs B1PC (none at the warehouse,
 *  2.80 in the master), and 1 kit K1 at 30.00 of 6 A1, a component the two kits share. */
inline void kitTransfer(FixtureServer& server)
{
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID, ListCost, "
                "AverageCost) VALUES ('K2', 'GLOVED DRESSING KIT', '', 1, 70, 61)");
    server.exec(
        "INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, AverageCost) VALUES ('K2', '20', 10, 61)");
    server.exec("INSERT INTO INVENTORY..tbInvWithdrawHeader (RecordNumber, TransNum, TransDate, LocationID, "
                "TargetLocationID, ReleasedBy, Status, UserID) VALUES "
                "(11, '20-11', '2024-08-15 11:00:00', '20', '21', 'E9', 'F', 'E9')");
    server.exec("INSERT INTO INVENTORY..tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost) VALUES "
                "(11, 'K2', 2, 61), (11, 'K1', 1, 30)");
    server.exec(
        "INSERT INTO INVENTORY..tbInvWDKitItemTransfer (RecordNumber, SourceItem, ReceivingItem, "
        "QtyTransferred, QtyReceived) VALUES (11, 'K2', 'A1', 2, 6), (11, 'K2', 'B1PC', 2, 8), (11, 'K1', 'A1', 1, 6)");
}

/** What the ledger moved for a transfer: the value of the rows of a type (quantity × unit cost), in ten-thousandths,
 *  of one item or (item empty) of all. */
inline int64_t ledgerValue(FixtureServer& server, const std::string& type, int record, const std::string& item = {})
{
    const db::Recordset rows = server.open("SELECT QtyIn + QtyOut, UnitCost FROM INVENTORY..tbInvLedger WHERE "
                                           "TransType = '"
        + type + "' AND RecordNumber = " + std::to_string(record)
        + (item.empty() ? "" : " AND ItemID = '" + item + "'"));
    int64_t value = 0;
    for (const auto& row : rows.rows())
        value += static_cast<int64_t>(row[0].toDouble()) * row[1].toCurrency().tenThousandths;
    return value;
}

/** count transfers "NEW" from the warehouse 20 to the pharmacy 21 from record first on, waiting ('F'), each of one A1
 *  and one box B1; every fifth box is tagged to be received as 10 pairs B1PC. */
inline void waitingTransfers(FixtureServer& server, int first, int count)
{
    for (int record = first; record < first + count; ++record) {
        const std::string r = std::to_string(record);
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawHeader (RecordNumber, TransNum, TransDate, LocationID, "
                    "TargetLocationID, ReleasedBy, Status) VALUES ("
            + r + ", 'NEW', '2024-08-14 10:00:00', '20', '21', 'E9', 'F')");
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost) VALUES ("
            + r + ", 'A1', 1, 2), (" + r + ", 'B1', 1, 100)");
        if (record % 5 == 0)
            server.exec("INSERT INTO INVENTORY..tbInvWDItemTransfer (RecordNumber, SourceItem, ReceivingItem, "
                        "QtyTransferred, QtyReceived) VALUES ("
                + r + ", 'B1', 'B1PC', 1, 10)");
    }
}

/** The quantity on hand of an item at a location; -1 when the location has no stock row of it. */
inline double onHand(FixtureServer& server, const std::string& location, const std::string& item)
{
    const db::Recordset stock = server.open(
        "SELECT OnHand FROM INVENTORY..tbInvent WHERE LocationID = '" + location + "' AND ItemID = '" + item + "'");
    return stock.recordCount() ? stock.at(0, 0).toDouble() : -1;
}

/** One value of the server. */
inline db::Value scalar(FixtureServer& server, const std::string& sql) { return server.open(sql).at(0, 0); }

inline long ledgerRows(FixtureServer& server, const std::string& type, int record)
{
    return static_cast<long>(scalar(server,
        "SELECT COUNT(*) FROM INVENTORY..tbInvLedger WHERE TransType = '" + type
            + "' AND RecordNumber = " + std::to_string(record))
                                 .toInt());
}

} // namespace receivingtest
