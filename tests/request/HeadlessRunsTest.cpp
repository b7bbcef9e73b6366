// The program run from a shell, logged in on the command line, without a window: what the import and the report
// let a user do, read back from the server's rows and the files written.
#include "FixtureServer.h"
#include "ReportsFolder.h"
#include "Wards.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::FixtureServer;

// Outcome of one program run: exitCode stays -1 unless the process ended normally, and err holds
// its standard error decoded with the local 8-bit encoding.
struct ProgramRun {
    int exitCode = -1;
    QString err;
};

// Starts the built program on the given server folder as employee 1001, then appends the test's
// own arguments. It waits up to 120 seconds, and a timeout records a failure but still returns
// what was captured.
ProgramRun runProgram(const QString& server, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password goes in through the environment, not the command line. The rest of the shell's
    // environment is kept as it is.
    environment.insert(QStringLiteral("INVREQ_PASSWORD"), QStringLiteral("DEMO1234"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(INVREQ_PROGRAM), QStringList{"--server", server, "--user", "1001"} + arguments);
    EXPECT_TRUE(program.waitForFinished(120000));
    // A crash maps to -1, which matches neither the 0 nor the 1 that the cases expect, so it
    // always fails them.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
        QString::fromLocal8Bit(program.readAllStandardError())};
}

// The wards (1001 acts for 30 and 31, 1002 for 32) with a request, a request order and a waiting transfer of the
// ward 30 and of the ward 32, and an item the warehouse 20 stocks.
void hospital(FixtureServer& server)
{
    // Document numbers come from the unit code. For unit "30" the loop writes request "300",
    // request order "CO-30", and withdraw header 30 with TransNum "20-30". These are the values
    // the report cases pass as --param.
    requesttest::wards(server);
    server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus, ListCost) VALUES "
                "('1001', 'GAUZE', '4X4', 0, 2)");
    // Only warehouse 20 holds stock (100). The wards 30 and 32 start with 0 on hand.
    server.exec(
        "INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, ItemStatus) VALUES ('1001', '20', 100, 0), "
        "('1001', '30', 0, 0), ('1001', '32', 0, 0)");
    for (const char* unit : {"30", "32"}) {
        const std::string u(unit);
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, "
                    "LocationID, TargetLocationID, TransDate, UserID) VALUES ('"
            + u + "0', '1001', 1, 2, '20', '" + u + "', '2026-03-14', '1001')");
        server.exec("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, "
                    "Qty, UnitCost, TotalCost, ReqType) VALUES ('CO-"
            + u + "', '20', '" + u + "', '1001', 1, 2, 2, 1)");
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawHeader (RecordNumber, TransNum, TransDate, LocationID, "
                    "TargetLocationID, Status) VALUES ("
            + u + ", '20-" + u + "', '2026-03-14', '20', '" + u + "', 'F')");
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost) VALUES ("
            + u + ", '1001', 1, 2)");
    }
}

// A headless report prints what the screens would print for the user, and nothing else: a refusal says why, exits 1
// and writes no file.
TEST(HeadlessRuns, aReportPrintsOnlyWhatTheScreensPrintForTheUser)
{
    FixtureServer server;
    hospital(server);
    QTemporaryDir files;
    const QString copy = files.filePath(QStringLiteral("DepartmentRequest.rpt"));
    // This copy has the same contents as the program's DepartmentRequest template but sits at
    // another path. The last case expects it to be refused.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(testing_support::reportsFolder()) + "/DepartmentRequest.rpt", copy));
    // An empty refusal means the report must exit 0 and write the PDF. Otherwise the run must exit
    // 1, its standard error must contain the refusal text, and no PDF may exist.
    const struct {
        const char* name;
        QStringList arguments;
        QString refusal; // empty when it prints
    } cases[] = {
        {"a request of the user's unit",
            {"--report", "DepartmentRequest", "--param", "H", "--param", "A", "--param", "300"}, {}},
        {"a request of another unit",
            {"--report", "DepartmentRequest", "--param", "H", "--param", "A", "--param", "320"},
            "User not Authorized for this Location: request 320 is for the unit 32, which user 1001 does not act for. "
            "No document was written."},
        {"a request order of the user's unit", {"--report", "RequestOrder_Cons", "--param", "CO-30"}, {}},
        {"a request order of another unit", {"--report", "RequestOrder_Cons.rpt", "--param", "CO-32"},
            "request order CO-32 is for the unit 32"},
        {"the MRIS report of the user's unit",
            {"--report", "rptMRISReport", "--param", "30", "--param", "20-30", "--param", "30"}, {}},
        {"the MRIS report of another unit",
            {"--report", "rptMRISReport", "--param", "32", "--param", "20-32", "--param", "32"},
            "the MRIS report is for the unit 32"},
        {"the user's issued requests",
            {"--report", "IssuedRequests", "--param", "1001", "--param", "03/01/2026", "--param", "03/31/2026"}, {}},
        {"another employee's issued requests",
            {"--report", "DetailedIssuedRequests", "--param", "1002", "--param", "03/01/2026", "--param", "03/31/2026"},
            "user 1001 may not print those of 1002. No document was written."},
        {"a template that is not the program's", {"--report", copy, "--param", "H", "--param", "A", "--param", "300"},
            copy + " is not one of the program's documents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = files.filePath(QStringLiteral("out.pdf"));
        // Removing the previous case's output makes the existence check reflect this run alone.
        QFile::remove(pdf);
        const ProgramRun run = runProgram(server.folder(), c.arguments + QStringList{"--pdf", pdf});
        EXPECT_EQ(run.exitCode, c.refusal.isEmpty() ? 0 : 1) << run.err.toStdString();
        // QString::contains with an empty text is true, so for printing cases this check passes
        // whatever standard error holds.
        EXPECT_TRUE(run.err.contains(c.refusal)) << run.err.toStdString();
        EXPECT_EQ(QFile::exists(pdf), c.refusal.isEmpty());
    }
}

// Employee 1001 acts for units 30 and 31 only, so importing into unit 32 must be refused.
TEST(HeadlessRuns, anImportForAUnitTheUserDoesNotActForWritesNothing)
{
    FixtureServer server;
    hospital(server);
    QTemporaryDir files;
    const QString lines = files.filePath(QStringLiteral("ward.csv"));
    QFile file(lines);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1001,4\n");
    file.close();
    // A snapshot of every row before the run, compared after it, proves the refused import stored
    // nothing, not even part of the file.
    const std::string before = server.everyRow();
    const ProgramRun run = runProgram(server.folder(), {"--import-request", lines, "--unit", "32", "--source", "20"});
    EXPECT_EQ(run.exitCode, 1);
    // The refusal must name the unit that was asked for, in parentheses.
    EXPECT_TRUE(run.err.contains("User not Authorized for this Location. (32)")) << run.err.toStdString();
    EXPECT_EQ(server.everyRow(), before);
}

} // namespace
