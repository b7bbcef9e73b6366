// Two programs acknowledging the same 50 transfers at once: each transfer is posted exactly once.
#include "Transfers.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace receivingtest {
namespace {

// Records 101 to 150, of which ten (105, 110, … 150) are multiples of five; waitingTransfers tags
// those, so kCount / 5 below counts the tagged transfers.
constexpr int kFirst = 101;
constexpr int kCount = 50;

TEST(ConcurrentAcknowledgement, twoProgramsPostEachTransferExactlyOnce)
{
    FixtureServer server;
    hospitalWithTransfers(server);
    waitingTransfers(server, kFirst, kCount);

    QProcess first;
    QProcess second;
    // Both helpers get the same inclusive range, first 101 and last 150, so every record is
    // contested.
    const QStringList arguments{server.folder(), QString::number(kFirst), QString::number(kFirst + kCount - 1)};
    first.start(QStringLiteral(ACKNOWLEDGE_HELPER), arguments);
    second.start(QStringLiteral(ACKNOWLEDGE_HELPER), arguments);
    // Both programs are started before either is waited on, so their postings overlap; each gets
    // two minutes.
    for (QProcess* program : {&first, &second}) {
        ASSERT_TRUE(program->waitForFinished(120000));
        EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
    }
    const int postedByFirst = first.readAllStandardOutput().trimmed().toInt();
    const int postedBySecond = second.readAllStandardOutput().trimmed().toInt();
    // Each helper prints how many headers it posted, so a sum of 50 means no transfer was posted
    // twice or skipped.
    EXPECT_EQ(postedByFirst + postedBySecond, kCount);

    const std::string range = " BETWEEN " + std::to_string(kFirst) + " AND " + std::to_string(kFirst + kCount - 1);
    EXPECT_EQ(scalar(server,
                  "SELECT COUNT(*) FROM INVENTORY..tbInvWithdrawHeader WHERE Status = 'P' AND "
                  "TransNum = '20-' + CAST(RecordNumber AS VARCHAR(10)) AND RecordNumber"
                      + range)
                  .toInt(),
        kCount);
    const struct {
        const char* type;
        int rows;
    } ledger[] = {{"WD", 2 * kCount}, {"RT", 2 * kCount - kCount / 5}, {"TP", kCount / 5}};
    for (const auto& l : ledger)
        EXPECT_EQ(scalar(server,
                      std::string("SELECT COUNT(*) FROM INVENTORY..tbInvLedger WHERE TransType = '") + l.type
                          + "' AND RecordNumber" + range)
                      .toInt(),
            l.rows)
            << l.type;
    // Before: warehouse A1 100, B1 50; pharmacy A1 5, no B1, no B1PC.
    EXPECT_EQ(onHand(server, "20", "A1"), 50.0);
    EXPECT_EQ(onHand(server, "20", "B1"), 0.0);
    EXPECT_EQ(onHand(server, "21", "A1"), 55.0);
    // The 40 untagged boxes arrive as B1; the 10 tagged boxes arrive as 10 pairs each, 100 B1PC.
    EXPECT_EQ(onHand(server, "21", "B1"), 40.0);
    EXPECT_EQ(onHand(server, "21", "B1PC"), 100.0);
}

} // namespace
} // namespace receivingtest
