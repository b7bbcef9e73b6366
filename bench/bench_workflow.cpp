// What a person waits for after pressing Save, opening a document or acknowledging a transfer, on a large hospital
// (demo scale 50), through the request store and the posting that the screens, the import and the tests use: saving
// and opening a request of 200 lines, and posting a transfer of 200 lines. Each save is a new document (its numbers
// drawn, its 200 lines written in one transaction). Counters: statements per operation, each one a round trip to SQL
// Server (a transaction's begin, application lock and commit come on top).
//
// approvedListMemory reports the private memory of a long list read whole.
//
// The server folder is $INVREQ_BENCH_SERVER (a demo made with invsql --create-demo --scale 50); saves add documents
// to it.
#include "app/AppState.h"
#include "app/HospitalInfo.h"
#include "db/Connection.h"
#include "receiving/Posting.h"
#include "request/document/RequestDocument.h"
#include "request/document/RequestReader.h"
#include "request/document/RequestStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using request::document::RequestDocument;

constexpr int kLines = 200;

db::Connection& server()
{
    static db::Connection* connection = [] {
        const char* folder = std::getenv("INVREQ_BENCH_SERVER");
        if (!folder) {
            std::cerr << "Set INVREQ_BENCH_SERVER to a demo server folder.\n";
            std::exit(2);
        }
        auto& user = app::state().CurrentUser;
        user = std::make_unique<Tavrin_User::clsCurrentUser>();
        user->PasswordDeptCode = "4";
        const QString refused = user->attemptLogin({folder, "1001", "DEMO1234", "", ""});
        if (!refused.isEmpty()) {
            std::cerr << refused.toStdString() << '\n';
            std::exit(2);
        }
        modInventory::LoadHospitalInfo();
        return &app::InvConnection();
    }();
    return *connection;
}

/** A request of the medical ward (30) to the central warehouse (20) for 200 of the ward's stocked items. */
RequestDocument wardRequest()
{
    const db::Recordset items = server().open("SELECT TOP " + std::to_string(kLines)
        + " D.ItemID, M.ItemName FROM INVENTORY..tbInvent D INNER JOIN INVENTORY..tbInvMaster M ON M.ItemID = "
          "D.ItemID WHERE D.LocationID = '30' ORDER BY D.ItemID");
    RequestDocument document;
    document.locationId = "20";
    document.targetLocationId = "30";
    document.remarks = "BENCH";
    for (std::size_t row = 0; row < items.recordCount(); ++row) {
        request::document::RequestLine line;
        line.itemId = items.at(row, 0).toText();
        line.description = items.at(row, 1).toText(); // the grid's lines have one: a line without is not stored
        line.quantity = "2";
        line.unitCost = "12.5";
        line.totalCost = "25";
        document.lines.push_back(line);
    }
    return document;
}

void save200Lines(benchmark::State& state)
{
    const RequestDocument document = wardRequest();
    long statements = 0;
    server().setTraceHook([&statements](const std::string&) { ++statements; });
    for (auto _ : state)
        benchmark::DoNotOptimize(request::document::saveRequest(document, {}));
    server().setTraceHook({});
    state.counters["statements_per_save"] = static_cast<double>(statements) / static_cast<double>(state.iterations());
}
BENCHMARK(save200Lines)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

void open200Lines(benchmark::State& state)
{
    const std::string number = request::document::saveRequest(wardRequest(), {}).documentNumber;
    long statements = 0;
    server().setTraceHook([&statements](const std::string&) { ++statements; });
    for (auto _ : state) {
        auto document = request::document::readRequest(server(), number);
        if (!document || document->lines.size() != kLines)
            state.SkipWithError("the saved request did not read back");
    }
    server().setTraceHook({});
    state.counters["statements_per_open"] = static_cast<double>(statements) / static_cast<double>(state.iterations());
}
BENCHMARK(open200Lines)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

/** A transfer of the central warehouse (20) to the medical ward (30) of 200 lines, waiting ('F') to be
 *  acknowledged; its record number. */
std::string waitingTransfer(const RequestDocument& lines)
{
    const std::string record = server()
                                   .open("SELECT ISNULL(MAX(RecordNumber), 0) + 1 FROM INVENTORY..tbInvWithdrawHeader")
                                   .at(0, 0)
                                   .toText();
    server().execute("INSERT INTO INVENTORY..tbInvWithdrawHeader (RecordNumber, TransNum, TransDate, LocationID, "
                     "TargetLocationID, ReleasedBy, Status, UserID) VALUES ("
        + record + ", 'NEW', GETDATE(), '20', '30', '1002', 'F', '1002')");
    for (const request::document::RequestLine& line : lines.lines)
        server().execute("INSERT INTO INVENTORY..tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost) "
                         "VALUES ("
            + record + ", '" + line.itemId + "', 2, 12.5)");
    return record;
}

// Acknowledging the transfer: the header's posting (the issue from the warehouse and the receipt into the ward's
// stock through the posting procedures, in one transaction) as the acknowledgement screen runs it.
void acknowledge200Lines(benchmark::State& state)
{
    const RequestDocument lines = wardRequest();
    const receiving::Acknowledger user{"1001", app::state().ServerDate, app::state().ClientName};
    long statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string record = waitingTransfer(lines);
        server().setTraceHook([&statements](const std::string&) { ++statements; });
        state.ResumeTiming();
        if (receiving::postTransfer(server(), record, {}, user).result != receiving::HeaderPosting::Posted)
            state.SkipWithError("the transfer was not posted");
        state.PauseTiming();
        server().setTraceHook({});
        state.ResumeTiming();
    }
    state.counters["statements_per_acknowledgement"]
        = static_cast<double>(statements) / static_cast<double>(state.iterations());
}
BENCHMARK(acknowledge200Lines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

/** A field of /proc/self/smaps_rollup in MiB ("Rss", "Anonymous"). */
double rollupMiB(const std::string& field)
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string name;
    double kib = 0;
    while (rollup >> name) {
        if (name == field + ":" && rollup >> kib)
            return kib / 1024.0;
    }
    return 0;
}

// The approved requests of user 1001 (17,801 documents) read whole, as the request list reads them for its grid:
// the process's private memory (anonymous resident pages) beside the resident pages of the mapped database files.
void approvedListMemory(benchmark::State& state)
{
    const std::string list = ";WITH RequestTotal AS (SELECT CAST(SUM(UnitCost * Quantity) AS DECIMAL(16,4) ) AS "
                             "TotalCost, DocumentNumber FROM INVENTORY..tbInvWithdrawRequest GROUP BY DocumentNumber) "
                             "SELECT DISTINCT A.DocumentNumber, B.Location, C.Location, A.TransDate, E.TotalCost, "
                             "(D.LastName + ', ' + D.FirstName) AS [Requesting User], A.TargetLocationID, A.UserID  "
                             "FROM INVENTORY..tbInvWithdrawRequest A INNER JOIN INVENTORY..tbInvLocation B ON "
                             "B.LocationID = A.TargetLocationID INNER JOIN INVENTORY..tbInvLocation C ON C.LocationID "
                             "= A.LocationID INNER JOIN PASSWORD..tbPasswordMain D ON D.EmployeeID = A.UserID RIGHT "
                             "JOIN RequestTotal E ON E.DocumentNumber = A.DocumentNumber WHERE A.TargetLocationID IN "
                             "( SELECT LocationID FROM INVENTORY..tbInvUserLocation WHERE UserID = '1001') AND "
                             "A.Status = 'A' AND A.VerifiedBy IS NOT NULL AND A.VerifiedBy <> '' AND A.DocumentNumber "
                             "LIKE '%' ORDER BY TransDate";
    db::Recordset shown;
    for (auto _ : state)
        shown = server().open(list);
    state.counters["rows"] = static_cast<double>(shown.recordCount());
    state.counters["anonymous_MiB"] = rollupMiB("Anonymous");
    state.counters["mapped_file_MiB"] = rollupMiB("Rss") - rollupMiB("Anonymous");
}
BENCHMARK(approvedListMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
