// Translating T-SQL for the embedded server: the longest statements the program sends, cold (parsed and written)
// and cached (same shape, other literals).
#include "db/embedded/tsql/Catalog.h"
#include "db/embedded/tsql/Functions.h"
#include "db/embedded/tsql/Translator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace {

// Four in-memory databases are attached under the names the translator is given, with only the
// tables and columns these three statements read, so the catalog can resolve every name they use.
const char* schema = R"(
ATTACH ':memory:' AS INVENTORY; ATTACH ':memory:' AS PASSWORD; ATTACH ':memory:' AS PATIENT_DATA;
ATTACH ':memory:' AS Build_File;
CREATE TABLE INVENTORY.tbInvLocation (LocationID varchar(4), Location varchar(50), Status varchar(1), IsWareHouse bit,
  isDispensingArea bit, AllowOrder bit, RRPrefix varchar(2), POPrefix varchar(2), MarkUp float,
  ExcludePriceUpdate bit, CeilingDays float, FloorDays float, LTDay float, DivisionID varchar(4), WDPrefix varchar(20),
  isBranch bit, UseListCost bit, isPharmaceutical bit, isVATABLE bit, inRequestLocation bit);
CREATE TABLE INVENTORY.tbInvWithdrawRequest (DocumentNumber varchar(20), ItemID varchar(10), Quantity float,
  UnitCost money, LocationID varchar(4), TargetLocationID varchar(4), TransDate datetime, UserID varchar(10),
  Status varchar(1), VerifiedBy varchar(10), isTOA bit, isRequest bit);
CREATE TABLE INVENTORY.tbInvUserLocation (UserID varchar(10), LocationID varchar(4));
CREATE TABLE PASSWORD.tbPasswordMain (EmployeeID varchar(10), LastName varchar(30), FirstName varchar(30));
CREATE TABLE INVENTORY.tbInvMaster (ItemID varchar(10), ItemName varchar(100), ItemDesc varchar(100),
  SupplierID varchar(4), ItemStatus int, Packing int, ListCost money, ItemClassificationID varchar(4));
CREATE TABLE INVENTORY.tbInvent (ItemID varchar(10), LocationID varchar(4), OnHand float, Markup_In float,
  Markup_Out float, ItemStatus int);
CREATE TABLE INVENTORY.tbInvSupplier (SupplierID varchar(4), SupplierName varchar(100));
CREATE TABLE INVENTORY.tbInvClassification (ItemClassificationID varchar(4), ItemClassificationName varchar(50),
  IsFixedAsset bit);
)";

// The request list at its longest: site TZRA, lot switch on, status, verification, search and date window.
std::string requestList(const std::string& user, const std::string& search)
{
    // The user and search text are spliced in as literals, which is what translateCached varies.
    // The date window runs from seven days before the first of the current month to the first of
    // the next: on the 15th, DATEPART gives 15, adding (15 - 1) * -1 = -14 days lands on the 1st,
    // and 7 days before that is the lower bound.
    return ";WITH RequestTotal AS (SELECT CAST(SUM(UnitCost * Quantity) AS DECIMAL(16,4) ) AS TotalCost, "
           "DocumentNumber FROM INVENTORY..tbInvWithdrawRequest GROUP BY DocumentNumber) "
           "SELECT DISTINCT CASE WHEN A.isTOA = 1 THEN 'TOA-' + A.DocumentNumber ELSE 'RIS-' + A.DocumentNumber END "
           "AS DocumentNumber, B.Location, C.Location, A.TransDate, E.TotalCost, (D.LastName + ', ' + D.FirstName) "
           "AS [Requesting User], A.TargetLocationID, A.UserID, A.DocumentNumber , ISNULL(isRequest, 1) AS isRequest "
           " FROM INVENTORY..tbInvWithdrawRequestConsolidation A INNER JOIN INVENTORY..tbInvLocation B ON "
           "B.LocationID = A.TargetLocationID INNER JOIN INVENTORY..tbInvLocation C ON C.LocationID = A.LocationID "
           "INNER JOIN PASSWORD..tbPasswordMain D ON D.EmployeeID = A.UserID RIGHT JOIN RequestTotal E ON "
           "E.DocumentNumber = A.DocumentNumber WHERE A.TargetLocationID IN ( SELECT LocationID FROM "
           "INVENTORY..tbInvUserLocation WHERE UserID = '"
        + user
        + "') AND (A.Status = '' OR A.Status IS NULL) "
          "AND (A.VerifiedBy = '' OR A.VerifiedBy IS NULL) AND A.DocumentNumber LIKE '"
        + search
        + "' "
          "AND (A.TransDate >= DATEADD(D, -7, CAST(DATEADD(D, (DATEPART(D, GETDATE()) - 1) * -1, GETDATE()) AS DATE)) "
          "AND A.TransDate < DATEADD(month, 1, CAST(DATEADD(D, (DATEPART(D, GETDATE()) - 1) * -1, GETDATE()) AS "
          "DATE))) ORDER BY TransDate";
}

// The item search with a requesting and a source location.
std::string itemSearch(const std::string& location, const std::string& source, const std::string& text)
{
    // The three arguments become the requesting location, the source location, and the name
    // fragment, which is wrapped in '%...%'. Changing any of them keeps the statement's shape, so
    // the cached case hits the cache.
    return " SELECT A.ItemID AS Code     ,A.ItemName AS [Product Name]     ,A.ItemDesc AS Description     "
           ",B.SupplierName AS Supplier     ,D.OnHand AS [Requesting On Hand]     ,E.OnHand AS [Source On Hand]     "
           ",D.Markup_In AS [In-Patient Markup]     ,D.Markup_Out AS [Out-Patient Markup]     ,CASE          WHEN "
           "D.ItemStatus = 1             THEN 'Inactive'         ELSE 'Active'         END AS STATUS     ,A.Packing"
           "     ,A.ListCost AS [List Cost]     ,CASE          WHEN E.OnHand > 0             THEN 'With Stock'    "
           "     ELSE 'Without Stock'         END AS [Stock Level]     ,C.ItemClassificationName AS [Item "
           "Classification], CASE WHEN E.OnHand > 0 THEN CAST(E.OnHand AS VARCHAR) ELSE 'w/o Stock' END AS Stock  "
           "FROM INVENTORY..tbInvMaster A INNER JOIN INVENTORY..tbInvent D ON A.ItemID = D.ItemID AND D.LocationID = '"
        + location
        + "' LEFT OUTER JOIN INVENTORY..tbInvSupplier B ON A.SupplierID = B.SupplierID LEFT OUTER JOIN "
          "INVENTORY..tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID INNER JOIN (     "
          "SELECT ItemID         ,ISNULL(OnHand, 0) AS OnHand     FROM INVENTORY..tbInvent     WHERE LocationID = '"
        + source
        + "'         AND ItemStatus = 0     ) AS E ON D.ItemID = E.ItemID WHERE (        A.ItemStatus = 0 "
          "        OR A.ItemStatus IS NULL         )        AND ( D.ItemStatus = 0         OR D.ItemStatus IS NULL "
          "        )     AND ISNULL(C.IsFixedAsset, 0) <> 1     AND A.ItemName LIKE '%"
        + text
        + "%' ORDER BY "
          "A.ItemName     ,A.ItemDesc";
}

// The location save: the longest batch (declarations, twenty assignments, the insert).
std::string locationSave()
{
    // The batch is one DECLARE of 39 variables, twenty SET statements, and an INSERT ... SELECT.
    std::string batch = "DECLARE @LocationID varchar(4)";
    for (const char* declaration :
        {"@Location varchar(50)", "@Status varchar(1)", "@isWareHouse bit", "@isDispensingArea bit", "@AllowOrder bit",
            "@AllowReceive bit", "@ClinicCode varchar(2)", "@InventoryType varchar(2)", "@OldLocationID varchar(4)",
            "@AuditID varchar(2)", "@PriceSource bit", "@POCounter int", "@RRPrefix varchar(2)",
            "@RevenueID varchar(2)", "@CostCenter varchar(1)", "@POForm tinyint", "@IncomeCode varchar(12)",
            "@POPrefix varchar(2)", "@GroupID varchar(5)", "@SapSectionID varchar(3)", "@isDunroxPrice bit",
            "@WDCounter int", "@SapLocationID varchar(15)", "@MarkUp float", "@ExcludePriceUpdate bit",
            "@LocationTypeID int", "@BusinessTypeID int", "@WDPrefix varchar(20)", "@DivisionID varchar(4)",
            "@UseListCost bit", "@isVATABLE bit", "@inRequestLocation bit", "@isPharmaPrice bit", "@CeilingDays float",
            "@FloorDays float", "@LTDay float", "@isBranch bit", "@isPharmaceutical bit"}) {
        // Each further declaration is joined with a comma, so all 39 stay in one DECLARE
        // statement.
        batch += std::string("   ,") + declaration;
    }
    batch += ";";
    const char* columns[] = {"LocationId", "Location", "Status", "IsWareHouse", "isDispensingArea", "AllowOrder",
        "RRPrefix", "POPrefix", "MarkUp", "ExcludePriceUpdate", "CeilingDays", "FloorDays", "LTDay", "DivisionID",
        "WDPrefix", "isBranch", "UseListCost", "isPharmaceutical", "isVATABLE", "inRequestLocation"};
    for (const char* column : columns) {
        // Each SET takes a ? marker. Nothing is ever bound, because the batch is only translated,
        // never run.
        batch += std::string(" SET @") + column + " = ?;";
    }
    batch += " INSERT INTO tbInvLocation (";
    std::string values = " SELECT ";
    // The column list and the SELECT list are built in the same pass, so position i of each names
    // the same column. Only the first entry has no comma, giving "INSERT INTO tbInvLocation (
    // LocationId   ,Location ...   ) SELECT @LocationId   ,@Location ...".
    for (size_t i = 0; i < std::size(columns); ++i) {
        batch += std::string(i ? "   ," : "   ") + columns[i];
        values += std::string(i ? "   ,@" : "@") + columns[i];
    }
    return batch + "   )" + values;
}

class Fixture {
public:
    Fixture()
    {
        // This is a private in-memory connection. The T-SQL functions are registered before the
        // schema runs and before the catalog reads the connection.
        sqlite3_open(":memory:", &m_handle);
        db::embedded::tsql::registerFunctions(m_handle);
        std::string sql = schema;
        // The consolidation table that requestList reads gets the same columns as
        // tbInvWithdrawRequest and no rows.
        sql += "CREATE TABLE INVENTORY.tbInvWithdrawRequestConsolidation AS SELECT * FROM "
               "INVENTORY.tbInvWithdrawRequest WHERE 0;";
        // sqlite3_exec runs every statement in the string in order. The first failure throws with
        // SQLite's message, before any timing starts.
        if (sqlite3_exec(m_handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_handle));
        }
        // The catalog must be created before the translator, which is built on a reference to it.
        m_catalog = std::make_unique<db::embedded::tsql::SqliteCatalog>(m_handle);
        // The database list matches the four ATTACH names in schema.
        m_translator = std::make_unique<db::embedded::tsql::Translator>(*m_catalog,
            db::embedded::tsql::DatabaseSettings{{"INVENTORY", "PASSWORD", "PATIENT_DATA", "Build_File"}, "INVENTORY"});
    }
    ~Fixture() { sqlite3_close(m_handle); }

    db::embedded::tsql::Translator& translator() { return *m_translator; }

private:
    sqlite3* m_handle = nullptr;
    std::unique_ptr<db::embedded::tsql::SqliteCatalog> m_catalog;
    std::unique_ptr<db::embedded::tsql::Translator> m_translator;
};

// The translator's cache is cleared inside the timed loop, so every iteration parses and writes
// the statement from scratch, and the clearing itself is counted.
void translateCold(benchmark::State& state, const std::string& statement)
{
    Fixture fixture;
    for (auto _ : state) {
        // The clearing must happen on every iteration: without it, only the first would be cold
        // and the rest would measure the cached path.
        fixture.translator().clearCache();
        benchmark::DoNotOptimize(fixture.translator().translate(statement));
    }
    state.SetLabel(std::to_string(statement.size()) + " characters");
}

// The first statement is translated once, untimed, to fill the cache. The loop then translates one
// of the same shape with other literals; for locationSave the two are identical.
void translateCached(benchmark::State& state, const std::string& first, const std::string& statement)
{
    Fixture fixture;
    fixture.translator().translate(first);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.translator().translate(statement));
    }
    // The label gives the length of the statement that was timed, not of the one used to fill the
    // cache.
    state.SetLabel(std::to_string(statement.size()) + " characters");
}

} // namespace

BENCHMARK_CAPTURE(translateCold, requestList, requestList("E0001", "%"));
// These differ only in their literals: user E0001 against E0002, and search "%" against "12%".
BENCHMARK_CAPTURE(translateCached, requestList, requestList("E0001", "%"), requestList("E0002", "12%"));
BENCHMARK_CAPTURE(translateCold, itemSearch, itemSearch("12", "3", "para"));
// These differ in the locations (12 and 3 against 7 and 1) and in the name fragment (para against
// gauze).
BENCHMARK_CAPTURE(translateCached, itemSearch, itemSearch("12", "3", "para"), itemSearch("7", "1", "gauze"));
BENCHMARK_CAPTURE(translateCold, locationSave, locationSave());
// Both strings come from the same builder, so the timed call repeats a statement the cache already
// holds.
BENCHMARK_CAPTURE(translateCached, locationSave, locationSave(), locationSave());

// BENCHMARK_MAIN supplies main; no QApplication is needed, as nothing here uses Qt.
BENCHMARK_MAIN();
