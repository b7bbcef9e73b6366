// A program saving requests and one acknowledging transfers share a server folder and are killed with SIGKILL at a
// random moment, again and again: after each kill the folder passes the integrity checks, every request is wholly
// there or wholly absent, every transfer wholly posted or still waiting, and no stock appeared or vanished.
// INVREQ_KILLS sets how many kills (5 by default; scripts/reliability-figures.sh runs 100).
#include "Transfers.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

using receivingtest::FixtureServer;
using receivingtest::scalar;

constexpr int kTransfersPerRound = 30;
constexpr int kFirstRecord = 1000;

int kills()
{
    const char* set = std::getenv("INVREQ_KILLS");
    return set ? std::atoi(set) : 5;
}

int count(FixtureServer& server, const std::string& sql) { return static_cast<int>(scalar(server, sql).toInt()); }

// What must hold whenever no program is running, whatever moment the last one was killed at.
void expectWholeOrAbsent(FixtureServer& server)
{
    db::embedded::EmbeddedConnection check(server.folder().toStdString());
    EXPECT_EQ(check.checkIntegrity(), std::vector<std::string>{});
    EXPECT_EQ(count(server,
                  "SELECT COUNT(*) FROM (SELECT DocumentNumber FROM INVENTORY..tbInvWithdrawRequest "
                  "GROUP BY DocumentNumber HAVING COUNT(*) <> 3) x"),
        0)
        << "requests with some of their three lines";
    EXPECT_EQ(count(server,
                  "SELECT COUNT(*) FROM INVENTORY..tbInvWithdrawHeader h WHERE h.RecordNumber >= 1000 AND "
                  "(SELECT COUNT(*) FROM INVENTORY..tbInvLedger l WHERE l.RecordNumber = h.RecordNumber AND "
                  "l.TransType = 'WD') <> CASE WHEN h.Status = 'P' THEN 2 ELSE 0 END"),
        0)
        << "transfers whose issue and status disagree";
    EXPECT_EQ(count(server,
                  "SELECT COUNT(*) FROM INVENTORY..tbInvWDItemTransfer t WHERE t.RecordNumber >= 1000 AND "
                  "(SELECT COUNT(*) FROM INVENTORY..tbInvLedger l WHERE l.RecordNumber = t.RecordNumber AND "
                  "l.TransType = 'TP') <> CASE WHEN t.Status = 'P' THEN 1 ELSE 0 END"),
        0)
        << "tagged lines whose pieces and mark disagree";
    EXPECT_EQ(count(server, "SELECT SUM(OnHand) FROM INVENTORY..tbInvent WHERE ItemID = 'A1'"), 100005);
}

TEST(CrashSafety, programsKilledAtAnyMomentLeaveEveryDocumentWholeOrAbsent)
{
    FixtureServer server;
    receivingtest::hospitalWithTransfers(server);
    server.demoUser(); // the saver's account, for the ward
    server.assign("0001", "30");
    server.exec("INSERT INTO INVENTORY..tbInvCANumber (RONumber) VALUES (0)");
    server.exec("UPDATE INVENTORY..tbInvent SET OnHand = 100000 WHERE LocationID = '20' AND ItemID = 'A1'");
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(10, 400); // milliseconds after both started
    SCOPED_TRACE("seed " + std::to_string(seed));

    int interrupted = 0;
    for (int round = 0; round < kills(); ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const int first = kFirstRecord + round * kTransfersPerRound;
        receivingtest::waitingTransfers(server, first, kTransfersPerRound);
        QProcess saver;
        QProcess acknowledger;
        saver.start(QStringLiteral(DOCUMENT_SAVER), {server.folder(), QStringLiteral("100000")});
        acknowledger.start(QStringLiteral(ACKNOWLEDGE_HELPER),
            {server.folder(), QString::number(first), QString::number(first + kTransfersPerRound - 1)});
        ASSERT_TRUE(saver.waitForStarted() && acknowledger.waitForStarted());
        saver.waitForFinished(moment(random));
        for (QProcess* program : {&saver, &acknowledger}) {
            if (program->state() != QProcess::NotRunning) {
                program->kill(); // SIGKILL
                ++interrupted;
            }
            program->waitForFinished();
        }
        expectWholeOrAbsent(server);
        if (::testing::Test::HasFailure())
            break;
    }
    std::cout << kills() << " rounds, " << interrupted << " programs killed while running; "
              << count(server, "SELECT COUNT(DISTINCT DocumentNumber) FROM INVENTORY..tbInvWithdrawRequest")
              << " requests and "
              << count(server,
                     "SELECT COUNT(*) FROM INVENTORY..tbInvWithdrawHeader WHERE Status = 'P' AND "
                     "RecordNumber >= 1000")
              << " transfers stored whole\n";
}

} // namespace
