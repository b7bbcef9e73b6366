// The two statements a user waits on most, on a large hospital (demo scale 50: about 100,000 items and 500,000
// request lines): the request list and the item search, through EmbeddedConnection (T-SQL, translated) against the
// same query written by hand in SQLite SQL with the same plan, on the same files and read by the same result
// reader. The dialect's cost is the difference. firstScreenful is what a person waits for: the statement opened
// with openFetching until the grid's first rows are read.
//
// The server folder is $INVREQ_BENCH_SERVER, else a scale-50 demo built in the build folder on the first run.
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/ResultReader.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int demoScale = 50;
const char* user = "1001";
constexpr std::size_t firstRows = 100; // what a grid reads before it shows a search (ui::FlexGrid::kFirstRows)

// The request list as the main screen composes it for a user, in T-SQL and by hand in SQLite SQL. The hand-written
// query computes each listed document's total with a correlated aggregate, as the dialect writes the join to the
// per-document totals (the WHERE clause filters on A, so the RIGHT JOIN is an inner one). The status and
// verification conditions that the list appends read the same in both dialects.
const char* pending = "AND (A.Status = '' OR A.Status IS NULL) AND (A.VerifiedBy = '' OR A.VerifiedBy IS NULL) ";
const char* pendingVerified
    = "AND (A.Status = '' OR A.Status IS NULL) AND A.VerifiedBy IS NOT NULL AND A.VerifiedBy <> '' ";
const char* processing = "AND A.Status = 'P' AND A.VerifiedBy IS NOT NULL AND A.VerifiedBy <> '' ";
const char* approved = "AND A.Status = 'A' AND A.VerifiedBy IS NOT NULL AND A.VerifiedBy <> '' ";
const char* cancelled = "AND A.Status = 'C' AND A.VerifiedBy IS NOT NULL AND A.VerifiedBy <> '' ";

std::string requestListTsql(const std::string& filter)
{
    return ";WITH RequestTotal AS (SELECT CAST(SUM(UnitCost * Quantity) AS DECIMAL(16,4) ) AS TotalCost, "
           "DocumentNumber FROM INVENTORY..tbInvWithdrawRequest GROUP BY DocumentNumber) SELECT DISTINCT "
           "A.DocumentNumber, B.Location, C.Location, A.TransDate, E.TotalCost, (D.LastName + ', ' + D.FirstName) "
           "AS [Requesting User], A.TargetLocationID, A.UserID  FROM INVENTORY..tbInvWithdrawRequest A INNER JOIN "
           "INVENTORY..tbInvLocation B ON B.LocationID = A.TargetLocationID INNER JOIN INVENTORY..tbInvLocation C ON "
           "C.LocationID = A.LocationID INNER JOIN PASSWORD..tbPasswordMain D ON D.EmployeeID = A.UserID RIGHT JOIN "
           "RequestTotal E ON E.DocumentNumber = A.DocumentNumber WHERE A.TargetLocationID IN ( SELECT LocationID "
           "FROM INVENTORY..tbInvUserLocation WHERE UserID = '"
        + std::string(user) + "') " + filter + "AND A.DocumentNumber LIKE '%' ORDER BY TransDate";
}

std::string requestListSqlite(const std::string& filter)
{
    return "SELECT DISTINCT A.DocumentNumber, B.Location, C.Location, A.TransDate, (SELECT ROUND(SUM(T.UnitCost * "
           "T.Quantity), 4) FROM INVENTORY.tbInvWithdrawRequest T WHERE T.DocumentNumber = A.DocumentNumber GROUP BY "
           "T.DocumentNumber) AS TotalCost, D.LastName || ', ' || D.FirstName AS \"Requesting User\", "
           "A.TargetLocationID, A.UserID FROM INVENTORY.tbInvWithdrawRequest A JOIN INVENTORY.tbInvLocation B ON "
           "B.LocationID = A.TargetLocationID JOIN INVENTORY.tbInvLocation C ON C.LocationID = A.LocationID JOIN "
           "PASSWORD.tbPasswordMain D ON D.EmployeeID = A.UserID WHERE A.TargetLocationID IN (SELECT LocationID FROM "
           "INVENTORY.tbInvUserLocation WHERE UserID = '"
        + std::string(user) + "') " + filter
        + "AND A.DocumentNumber LIKE '%' AND EXISTS (SELECT 1 FROM INVENTORY.tbInvWithdrawRequest T WHERE "
          "T.DocumentNumber = A.DocumentNumber) ORDER BY A.TransDate";
}

// The item search with a requesting unit (the medical ward) and a source (the central warehouse); the condition
// is the name fragment or the code the user typed.
std::string itemSearchTsql(const std::string& condition)
{
    return " SELECT A.ItemID AS Code     ,A.ItemName AS [Product Name]     ,A.ItemDesc AS Description     "
           ",B.SupplierName "
           "AS Supplier     ,D.OnHand AS [Requesting On Hand]     ,E.OnHand AS [Source On Hand]     ,D.Markup_In AS "
           "[In-Patient Markup]     ,D.Markup_Out AS [Out-Patient Markup]     ,CASE          WHEN D.ItemStatus = 1     "
           "  "
           "      THEN 'Inactive'         ELSE 'Active'         END AS STATUS     ,A.Packing     ,A.ListCost AS [List "
           "Cost]     ,CASE          WHEN E.OnHand > 0             THEN 'With Stock'         ELSE 'Without Stock'      "
           "  "
           " END AS [Stock Level]     ,C.ItemClassificationName AS [Item Classification] FROM INVENTORY..tbInvMaster A "
           "INNER JOIN INVENTORY..tbInvent D ON A.ItemID = D.ItemID AND D.LocationID = '30' LEFT OUTER JOIN "
           "INVENTORY..tbInvSupplier B ON A.SupplierID = B.SupplierID LEFT OUTER JOIN INVENTORY..tbInvClassification C "
           "ON "
           "A.ItemClassificationID = C.ItemClassificationID INNER JOIN (     SELECT ItemID         ,ISNULL(OnHand, 0) "
           "AS "
           "OnHand     FROM INVENTORY..tbInvent     WHERE LocationID = '20'         AND ItemStatus = 0     ) AS E ON "
           "D.ItemID = E.ItemID WHERE (        A.ItemStatus = 0         OR A.ItemStatus IS NULL         )        AND ( "
           "D.ItemStatus = 0         OR D.ItemStatus IS NULL         )     AND ISNULL(C.IsFixedAsset, 0) <> 1"
        + (condition.empty() ? "" : "     AND " + condition) + " ORDER BY A.ItemName     ,A.ItemDesc";
}

std::string itemSearchSqlite(const std::string& condition)
{
    return "SELECT A.ItemID AS Code, A.ItemName AS \"Product Name\", A.ItemDesc AS Description, B.SupplierName AS "
           "Supplier, D.OnHand AS \"Requesting On Hand\", E.OnHand AS \"Source On Hand\", D.Markup_In AS \"In-Patient "
           "Markup\", D.Markup_Out AS \"Out-Patient Markup\", CASE WHEN D.ItemStatus = 1 THEN 'Inactive' ELSE 'Active' "
           "END "
           "AS STATUS, A.Packing, A.ListCost AS \"List Cost\", CASE WHEN E.OnHand > 0 THEN 'With Stock' ELSE 'Without "
           "Stock' END AS \"Stock Level\", C.ItemClassificationName AS \"Item Classification\" FROM "
           "INVENTORY.tbInvMaster A "
           "JOIN INVENTORY.tbInvent D ON A.ItemID = D.ItemID AND D.LocationID = '30' LEFT JOIN INVENTORY.tbInvSupplier "
           "B ON "
           "A.SupplierID = B.SupplierID LEFT JOIN INVENTORY.tbInvClassification C ON A.ItemClassificationID = "
           "C.ItemClassificationID JOIN (SELECT ItemID, IFNULL(OnHand, 0) AS OnHand FROM INVENTORY.tbInvent WHERE "
           "LocationID = '20' AND ItemStatus = 0) AS E ON D.ItemID = E.ItemID WHERE (A.ItemStatus = 0 OR A.ItemStatus "
           "IS "
           "NULL) AND (D.ItemStatus = 0 OR D.ItemStatus IS NULL) AND IFNULL(C.IsFixedAsset, 0) <> 1 AND "
        + condition + " ORDER BY A.ItemName, A.ItemDesc";
}

const std::string byName = "A.ItemName LIKE '%AMOX%'";
// The same plan by hand: told that the name filter narrows, SQLite walks the name index in display order.
const std::string byNameHand = "unlikely(A.ItemName LIKE '%AMOX%')";
const std::string byCode = "A.ItemID = '10331'";

/** $INVREQ_BENCH_SERVER, else the scale-50 demo in the build folder's cache, built on first use. */
const fs::path& demoFolder()
{
    static const fs::path folder = [] {
        if (const char* server = std::getenv("INVREQ_BENCH_SERVER"))
            return fs::path(server);
        const fs::path path = fs::path(BENCH_CACHE_DIR) / ("demo-scale-" + std::to_string(demoScale));
        if (fs::exists(path / "INVENTORY.db"))
            return path;
        fs::remove_all(path);
        std::cerr << "Building the demo hospital at scale " << demoScale << " in " << path << " ...\n";
        const auto start = std::chrono::steady_clock::now();
        db::embedded::schema::DemoOptions options;
        options.scale = demoScale;
        db::embedded::schema::createDemoServer(
            path, options, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::cerr << "Built in " << took.count() << " s.\n";
        return path;
    }();
    return folder;
}

/** A plain SQLite handle on the same four files, with the collation their text columns need. */
class HandWritten {
public:
    HandWritten()
    {
        sqlite3_open(":memory:", &m_handle);
        db::embedded::tsql::registerFunctions(m_handle);
        for (const std::string& name : db::embedded::schema::databaseNames())
            run("ATTACH DATABASE '" + db::embedded::schema::databaseFile(demoFolder(), name).string() + "' AS \"" + name
                + "\"");
    }
    ~HandWritten() { sqlite3_close(m_handle); }

    db::Recordset open(const std::string& sql)
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(m_handle, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_handle));
        db::embedded::StatementPtr statement(raw);
        return db::embedded::readResult(m_handle, raw);
    }

private:
    void run(const std::string& sql)
    {
        if (sqlite3_exec(m_handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_handle));
    }

    sqlite3* m_handle = nullptr;
};

void throughDialect(benchmark::State& state, const std::string& statement)
{
    db::embedded::EmbeddedConnection connection(demoFolder().string());
    std::size_t rows = 0;
    for (auto _ : state)
        rows = connection.open(statement).recordCount();
    state.SetLabel(std::to_string(rows) + " rows");
}

void firstScreenful(benchmark::State& state, const std::string& statement)
{
    db::embedded::EmbeddedConnection connection(demoFolder().string());
    std::size_t rows = 0;
    for (auto _ : state)
        rows = connection.openFetching(statement, firstRows).recordCount();
    state.SetLabel(std::to_string(rows) + " rows");
}

void handWritten(benchmark::State& state, const std::string& statement)
{
    HandWritten connection;
    std::size_t rows = 0;
    for (auto _ : state)
        rows = connection.open(statement).recordCount();
    state.SetLabel(std::to_string(rows) + " rows");
}

// Two cores are shared with other work: each figure is the median of five repetitions; read the CPU column.
void settings(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// What a user types in the item lookup, one keystroke at a time ("<" clears the box), as bench_lookup types it.
const char* const typing[] = {"PARACETAMOL", "<", "AMOX", "<", "GAUZE", "<", "SYRINGE", "<", "10025", "<"};

/** The item lookup's filter for a typed text: a number is the code, other text part of the name, none when empty. */
std::string itemFilter(const std::string& text)
{
    if (text.empty())
        return {};
    if (text.find_first_not_of("0123456789") == std::string::npos)
        return "A.ItemID = '" + text + "'";
    return "A.ItemName LIKE '%" + text + "%'";
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// Each keystroke's statement read to its first screenful, the way the lookup reads it: the floor under
// bench_lookup's keystroke figures (which add the grid and painting). Counters in ms: p50, p95 and max of wall
// time, and of this process's processor time (the figure to read on a busy machine).
void typingToFirstScreenful(benchmark::State& state)
{
    std::vector<std::string> texts;
    std::string text;
    for (const char* word : typing) {
        text = std::string(word) == "<" ? std::string() : text;
        if (std::string(word) == "<")
            texts.push_back(text);
        for (const char* c = word; *c && *c != '<'; ++c)
            texts.push_back(text += *c);
    }
    db::embedded::EmbeddedConnection connection(demoFolder().string());
    std::vector<double> millis;
    std::vector<double> cpuMillis;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        connection.openFetching(itemSearchTsql(itemFilter(texts[next])), firstRows);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        cpuMillis.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        state.SetIterationTime(took.count() / 1000.0);
        millis.push_back(took.count());
        next = (next + 1) % texts.size();
    }
    state.counters["p50_ms"] = percentile(millis, 0.50);
    state.counters["p95_ms"] = percentile(millis, 0.95);
    state.counters["max_ms"] = percentile(millis, 1.0);
    state.counters["cpu_p50_ms"] = percentile(cpuMillis, 0.50);
    state.counters["cpu_p95_ms"] = percentile(cpuMillis, 0.95);
    state.counters["cpu_max_ms"] = percentile(cpuMillis, 1.0);
}

} // namespace

#define LIST_PAIR(name, filter)                                                                                        \
    BENCHMARK_CAPTURE(throughDialect, requestList_##name, requestListTsql(filter))->Apply(settings);                   \
    BENCHMARK_CAPTURE(handWritten, requestList_##name, requestListSqlite(filter))->Apply(settings);                    \
    BENCHMARK_CAPTURE(firstScreenful, requestList_##name, requestListTsql(filter))->Apply(settings)

LIST_PAIR(pending, pending);
LIST_PAIR(pendingVerified, pendingVerified);
LIST_PAIR(processing, processing);
LIST_PAIR(approved, approved);
LIST_PAIR(cancelled, cancelled);
BENCHMARK_CAPTURE(throughDialect, itemSearch_name, itemSearchTsql(byName))->Apply(settings);
BENCHMARK_CAPTURE(handWritten, itemSearch_name, itemSearchSqlite(byNameHand))->Apply(settings);
BENCHMARK_CAPTURE(firstScreenful, itemSearch_name, itemSearchTsql(byName))->Apply(settings);
BENCHMARK_CAPTURE(throughDialect, itemSearch_code, itemSearchTsql(byCode))->Apply(settings);
BENCHMARK(typingToFirstScreenful)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3 * 37);
BENCHMARK_CAPTURE(handWritten, itemSearch_code, itemSearchSqlite(byCode))->Apply(settings);

BENCHMARK_MAIN();
