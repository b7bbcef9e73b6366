// Every waiting transfer of a fresh demo hospital acknowledged in one run, its tagged items and kits taken as pieces:
// what a transfer issued is what its target received, to the ten-thousandth, wherever the target keeps stock; a
// ward consumes what it receives, and nothing is put into its stock. Prints the figures
// (scripts/reliability-figures.sh runs it on a bigger hospital).
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/tsql/Functions.h"
#include "receiving/Posting.h"

#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace {

struct Moved {
    bool keepsStock = false;
    int64_t issued = 0; ///< ten-thousandths
    int64_t received = 0;
    int pieceRows = 0;
};

/** value in ten-thousandths as "1,234.5678". */
std::string money(int64_t value)
{
    std::string whole = std::to_string(value / 10000);
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<std::size_t>(i), ",");
    const std::string fraction = std::to_string(10000 + value % 10000).substr(1);
    return whole + "." + fraction;
}

TEST(DemoPosting, everyWaitingTransferReceivesTheValueItIssued)
{
    QTemporaryDir dir;
    const std::string folder = dir.filePath(QStringLiteral("demo")).toStdString();
    db::embedded::schema::DemoOptions options;
    options.today = core::DateTime{2024, 8, 14, 22, 59, 0, 0};
    // A bigger hospital for the figures of docs/reliability.md.
    if (const char* scale = std::getenv("INVREQ_DEMO_SCALE"))
        options.scale = std::atoi(scale);
    db::embedded::schema::createDemoServer(
        folder, options, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
    db::embedded::EmbeddedConnection connection(folder);

    // Each by an employee who acts for its target.
    const db::Recordset waiting = connection.open(
        "SELECT h.RecordNumber, (SELECT MIN(u.UserID) FROM INVENTORY..tbInvUserLocation u WHERE u.LocationID = "
        "h.TargetLocationID) FROM INVENTORY..tbInvWithdrawHeader h WHERE h.Status = 'F' ORDER BY h.RecordNumber");
    for (const auto& row : waiting.rows())
        ASSERT_EQ(
            receiving::postTransfer(connection, row[0].toText(), {true, true}, {row[1].toText(), "", "DEMO"}).result,
            receiving::HeaderPosting::Posted);

    const db::Recordset ledger = connection.open(
        "SELECT g.RecordNumber, CASE WHEN l.isWarehouse = 0 OR l.isDispensingArea = 0 THEN 1 ELSE 0 END,"
        " g.TransType, g.QtyIn + g.QtyOut, g.UnitCost FROM INVENTORY..tbInvLedger g"
        " JOIN INVENTORY..tbInvWithdrawHeader h ON h.RecordNumber = g.RecordNumber"
        " JOIN INVENTORY..tbInvLocation l ON l.LocationID = h.TargetLocationID");
    std::map<int64_t, Moved> transfers;
    for (const auto& row : ledger.rows()) {
        Moved& moved = transfers[row[0].toInt()];
        moved.keepsStock = row[1].toInt() == 1;
        const double quantity = row[3].toDouble();
        ASSERT_EQ(quantity, std::round(quantity)) << "a demo quantity is whole";
        const int64_t value = static_cast<int64_t>(quantity) * row[4].toCurrency().tenThousandths;
        (row[2].toText() == "WD" ? moved.issued : moved.received) += value;
        moved.pieceRows += row[2].toText() == "TP";
    }
    ASSERT_EQ(transfers.size(), waiting.recordCount());

    Moved intoStock;
    Moved intoWards;
    int stockTransfers = 0;
    int withPieces = 0;
    for (const auto& [record, moved] : transfers) {
        SCOPED_TRACE(record);
        EXPECT_EQ(moved.received, moved.keepsStock ? moved.issued : 0);
        Moved& total = moved.keepsStock ? intoStock : intoWards;
        total.issued += moved.issued;
        total.received += moved.received;
        stockTransfers += moved.keepsStock;
        withPieces += moved.keepsStock && moved.pieceRows > 0;
    }
    EXPECT_GT(stockTransfers, 0) << "the demo has a receiving store";
    EXPECT_GT(withPieces, 0);
    std::cout << transfers.size() << " transfers acknowledged; into stock: " << stockTransfers << " (" << withPieces
              << " with pieces), issued " << money(intoStock.issued) << ", received " << money(intoStock.received)
              << "; into wards: " << transfers.size() - static_cast<std::size_t>(stockTransfers) << ", issued "
              << money(intoWards.issued) << ", received " << money(intoWards.received) << std::endl;
}

} // namespace
