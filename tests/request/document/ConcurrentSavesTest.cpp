// Four programs saving new requests on one server folder at the same time.
#include "FixtureServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <set>

namespace {

// Four separate processes run the document saver on the same server folder at once, each saving 50
// three-line requests; the test then checks the numbers they printed against the rows stored.
TEST(ConcurrentSaves, fourProgramsDrawDistinctNumbersAndStoreEveryLine)
{
    constexpr int programs = 4;
    constexpr int requests = 50;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testing_support::FixtureServer server(folder.filePath("server"));
    server.exec("INSERT INTO INVENTORY..tbHospitalInfo (Company, ClientName, AllowWDZeroOnHand, IsWDEntered) "
                "VALUES ('FIXTURE HOSPITAL', 'DEMO', 0, 0)");
    // The request-order counter starts at 0, so after 4 × 50 = 200 saves it must read 200 if every
    // save drew exactly once.
    server.exec("INSERT INTO INVENTORY..tbInvCANumber (RONumber) VALUES (0)");
    server.demoUser();
    server.assign("0001", "30"); // the saver's unit

    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < programs; ++i) {
        auto process = std::make_unique<QProcess>();
        // All processes are started before any is waited on, so their saves overlap.
        process->start(QStringLiteral(DOCUMENT_SAVER), {folder.filePath("server"), QString::number(requests)});
        ASSERT_TRUE(process->waitForStarted());
        running.push_back(std::move(process));
    }
    std::multiset<std::string> numbers;
    for (auto& process : running) {
        // Each saver gets up to two minutes; its stderr is shown with a failing exit code.
        ASSERT_TRUE(process->waitForFinished(120000));
        const std::string told = process->readAllStandardError().toStdString();
        EXPECT_EQ(process->exitCode(), 0) << told;
        std::cout << told; // how long the saves waited for each other, for the reliability figures
        for (const QByteArray& line : process->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                numbers.insert(line.toStdString());
    }
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(programs * requests));
    // A set keeps one copy of each number; if it is as large as the multiset, no number was
    // printed twice.
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());

    db::embedded::EmbeddedConnection check(folder.filePath("server").toStdString());
    const db::Recordset stored
        = check.open("SELECT COUNT(*), COUNT(DISTINCT DocumentNumber), MIN(CAST(DocumentNumber "
                     "AS INT)), MAX(CAST(DocumentNumber AS INT)) FROM INVENTORY..tbInvWithdrawRequest");
    // Each request saves three lines (items 1001, 1002 and 1003), so 200 requests give 600 rows
    // but only 200 distinct document numbers.
    EXPECT_EQ(stored.at(0, 0).toInt(), programs * requests * 3);
    EXPECT_EQ(stored.at(0, 1).toInt(), programs * requests);
    // 200 distinct numbers running from 1 to 200 means the numbers were drawn with no gaps.
    EXPECT_EQ(stored.at(0, 2).toInt(), 1);
    EXPECT_EQ(stored.at(0, 3).toInt(), programs * requests);
    // Every save drew a request-order number too: none was lost.
    EXPECT_EQ(check.open("SELECT RONumber FROM INVENTORY..tbInvCANumber").at(0, 0).toInt(), programs * requests);
}

} // namespace
