/*
 * Checks the demo server builder by building servers and querying their files. DemoServerTest
 * builds one shared server per suite, with a fixed day and site code. Each of its tests then opens
 * that server's four database files, attached to a fresh in-memory connection. Table-driven checks
 * count the rows that break a reference rule, which must be zero, and the rows of each kind of
 * data, which must be positive. Standalone tests build their own folders to show that equal
 * options give equal contents, that scale multiplies the generated data, and that a refused or
 * failed build leaves no trace.
 */
#include "db/embedded/schema/DemoData.h"
#include "db/Error.h"

#include "ServerFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

// A fixed day, so that every run builds the same hospital.
const core::DateTime kToday{2024, 8, 14};

// Deleter for the connection handle, so a Database closes itself when it leaves scope, also when
// an ASSERT returns early.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

// ctest runs each test as its own process, several at once: every process gets folders of its own.
std::filesystem::path uniqueFolder(const std::string& name)
{
    // Drawn once per process and reused for every folder, so folders of one process share a prefix
    // while processes running side by side differ.
    static const std::string run = std::to_string(std::random_device{}());
    auto folder = std::filesystem::temp_directory_path() / ("demo-test-" + run + "-" + name);
    // Clears leftovers of an earlier run that drew the same number, since createDemoServer refuses
    // a folder that already holds a server (see anExistingServerIsLeftAlone).
    std::filesystem::remove_all(folder);
    return folder;
}

std::filesystem::path testFolder(const std::string& name)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name joins suite, test and caller tag, e.g.
    // "DemoServer-theSameOptionsBuildTheSameServer-first", so the two folders of one test stay
    // apart.
    auto folder = uniqueFolder(std::string(info->test_suite_name()) + "-" + info->name() + "-" + name);
    std::filesystem::remove_all(folder);
    return folder;
}

// The four databases of a server folder attached under their names, as the embedded connection sees them.
Database openServer(const std::filesystem::path& folder)
{
    sqlite3* raw = nullptr;
    // The in-memory main database stays empty; it is only the handle the server files are attached
    // to. EXPECT is used because ASSERT needs a function returning void.
    EXPECT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    Database db(raw);
    // Registered before attaching, because the schema's text columns use the TSQL_CI collation and
    // statements that touch them need it on this connection.
    schematest::registerCollation(db.get());
    for (const auto& name : db::embedded::schema::databaseNames()) {
        // Each file is attached under its database's name, so the queries below write
        // INVENTORY.table; ATTACH creates an empty file when none exists.
        const std::string attach
            = "ATTACH '" + db::embedded::schema::databaseFile(folder, name).string() + "' AS \"" + name + "\"";
        EXPECT_EQ(sqlite3_exec(db.get(), attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << attach;
    }
    return db;
}

// Returns the first column of the first row as text. The result is an empty string when there is
// no row, when the value is NULL or when the statement failed to prepare. Later rows are ignored.
std::string text(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    std::string result;
    // The statement is null when preparing failed, so stepping is skipped.
    if (statement && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return result;
}

// Prefixing "0" turns the empty result of text into 0 instead of a stoll exception; a count "42"
// parses as "042", i.e. 42. Parsing stops at the first non-digit, so only plain non-negative
// integers read back whole.
long long number(sqlite3* db, const std::string& sql) { return std::stoll("0" + text(db, sql)); }

// The default server is built once in SetUpTestSuite and removed in TearDownTestSuite. Each test
// opens its own connection in SetUp, so tests share files but not handles. The tests of this
// fixture only read.
class DemoServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The path lives on the heap from here until TearDownTestSuite, which removes the folder
        // before freeing it.
        s_folder = new std::filesystem::path(uniqueFolder("default"));
        db::embedded::schema::DemoOptions options;
        // The "the site code" presence query looks for exactly this ClientName.
        options.site = "Q7XB";
        // Fixing the day puts date-relative rows, such as expired lots and this month's
        // consolidation window, on the dates the presence queries compare against.
        options.today = kToday;
        db::embedded::schema::createDemoServer(*s_folder, options, schematest::registerCollation);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*s_folder);
        delete s_folder;
    }
    // A new connection per test; the deleter of m_db closes it when the test object is destroyed.
    void SetUp() override { m_db = openServer(*s_folder); }

    static std::filesystem::path* s_folder;
    Database m_db;
};

std::filesystem::path* DemoServerTest::s_folder = nullptr;

// Pairs a description, shown through SCOPED_TRACE on failure, with a query whose single value is
// the number of offending rows; zero means the rule holds.
struct Invariant {
    const char* what;
    const char* countQuery; // counts the rows that break it
};

// What later screens rely on: every reference resolves.
const Invariant kInvariants[] = {
    {"request lines name existing items",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest r LEFT JOIN INVENTORY.tbInvMaster m "
        "ON m.ItemID = r.ItemID WHERE m.ItemID IS NULL"},
    {"consolidated lines name existing items and documents",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequestConsolidation c LEFT JOIN INVENTORY.tbInvMaster m "
        "ON m.ItemID = c.ItemID WHERE m.ItemID IS NULL OR c.DocumentNumber NOT IN "
        "(SELECT DocumentNumber FROM INVENTORY.tbInvWithdrawRequest)"},
    {"request-order lines name existing items",
        "SELECT COUNT(*) FROM INVENTORY.tbInvRequestOrder o LEFT JOIN INVENTORY.tbInvMaster m "
        "ON m.ItemID = o.ItemID WHERE m.ItemID IS NULL"},
    {"requests join both their locations and their user",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest r "
        "LEFT JOIN INVENTORY.tbInvLocation s ON s.LocationID = r.LocationID "
        "LEFT JOIN INVENTORY.tbInvLocation t ON t.LocationID = r.TargetLocationID "
        "LEFT JOIN PASSWORD.tbPasswordMain p ON p.EmployeeID = r.UserID "
        "WHERE s.LocationID IS NULL OR t.LocationID IS NULL OR p.EmployeeID IS NULL"},
    {"request lines are stocked at both locations (the item lookup joins both)",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest r WHERE NOT EXISTS (SELECT 1 FROM INVENTORY.tbInvent i "
        "WHERE i.ItemID = r.ItemID AND i.LocationID = r.LocationID) OR NOT EXISTS (SELECT 1 FROM "
        "INVENTORY.tbInvent i WHERE i.ItemID = r.ItemID AND i.LocationID = r.TargetLocationID)"},
    {"stock rows reference real items and locations",
        "SELECT COUNT(*) FROM INVENTORY.tbInvent i LEFT JOIN INVENTORY.tbInvLocation l ON l.LocationID = i.LocationID "
        "LEFT JOIN INVENTORY.tbInvMaster m ON m.ItemID = i.ItemID WHERE l.LocationID IS NULL OR m.ItemID IS NULL"},
    {"no stock is kept at an inactive location",
        "SELECT COUNT(*) FROM INVENTORY.tbInvent i JOIN INVENTORY.tbInvLocation l ON l.LocationID = i.LocationID "
        "WHERE l.Status = 'I'"},
    {"the stock procedure's non-defaulted columns are filled",
        "SELECT COUNT(*) FROM INVENTORY.tbInvent WHERE StartDate IS NULL OR EndDate IS NULL OR IsFloor IS NULL "
        "OR IsCeiling IS NULL OR Floor IS NULL OR Ceiling IS NULL OR IsADSStock IS NULL OR ADSStock IS NULL"},
    {"kit components are existing items that are not kits",
        "SELECT COUNT(*) FROM INVENTORY.tbInvKit k LEFT JOIN INVENTORY.tbInvMaster m ON m.ItemID = k.ItemID "
        "WHERE m.ItemID IS NULL OR k.ItemID IN (SELECT KitItemID FROM INVENTORY.tbInvKit)"},
    {"transfer lines belong to a header and name existing items",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawDetails d "
        "LEFT JOIN INVENTORY.tbInvWithdrawHeader h ON h.RecordNumber = d.RecordNumber "
        "LEFT JOIN INVENTORY.tbInvMaster m ON m.ItemID = d.ItemID WHERE h.RecordNumber IS NULL OR m.ItemID IS NULL"},
    {"every transfer has lines",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawHeader h WHERE NOT EXISTS "
        "(SELECT 1 FROM INVENTORY.tbInvWithdrawDetails d WHERE d.RecordNumber = h.RecordNumber)"},
    {"tagged transfer lines belong to a waiting transfer",
        "SELECT COUNT(*) FROM (SELECT RecordNumber FROM INVENTORY.tbInvWDItemTransfer UNION ALL "
        "SELECT RecordNumber FROM INVENTORY.tbInvWDKitItemTransfer) t WHERE t.RecordNumber NOT IN "
        "(SELECT RecordNumber FROM INVENTORY.tbInvWithdrawHeader WHERE Status = 'F')"},
    {"user locations are real locations of real employees",
        "SELECT COUNT(*) FROM INVENTORY.tbInvUserLocation u LEFT JOIN INVENTORY.tbInvLocation l "
        "ON l.LocationID = u.LocationID LEFT JOIN PASSWORD.tbPasswordMain p ON p.EmployeeID = u.UserID "
        "WHERE l.LocationID IS NULL OR p.EmployeeID IS NULL"},
    {"verified requests name their verifier and date",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest WHERE (VerifiedBy IS NULL) <> (VerifiedDate IS NULL)"},
};

TEST_F(DemoServerTest, referencesResolve)
{
    // Each rule runs on its own under its description, so a failure names the rule, and EXPECT
    // lets the loop report every broken rule in one run.
    for (const auto& invariant : kInvariants) {
        SCOPED_TRACE(invariant.what);
        EXPECT_EQ(number(m_db.get(), invariant.countQuery), 0);
    }
}

// Same shape as Invariant, but the query's value must be above zero.
struct Presence {
    const char* what;
    const char* countQuery; // counts the rows that must exist
};

// Some entries are not plain counts. The request-order entry yields 1 only when exactly four
// ReqType values occur, else 0. The tagged-lines entry takes the MIN of two counts, so it is
// positive only when both items and kits wait for user 1001. The date literals are tied to kToday.
const Presence kPresent[] = {
    {"the site code", "SELECT COUNT(*) FROM INVENTORY.tbHospitalInfo WHERE ClientName = 'Q7XB'"},
    {"the patient-side hospital record", "SELECT COUNT(*) FROM PATIENT_DATA.tbHospitalInfo"},
    {"the acknowledgement switch", "SELECT COUNT(*) FROM INVENTORY.tbInvSwitch WHERE IDKey = '93' AND KeyValue = '1'"},
    {"the demo user's locations", "SELECT COUNT(*) FROM INVENTORY.tbInvUserLocation WHERE UserID = '1001'"},
    {"the demo user's right to verify",
        "SELECT COUNT(*) FROM INVENTORY.tbInvUserSettings WHERE UserID = '1001' AND isVerifyInventoryRequest = 1"},
    {"the demo user's access to the program",
        "SELECT COUNT(*) FROM PASSWORD.tbPasswordAccess WHERE EmployeeID = '1001' AND DeptCode = '4'"},
    {"transfers waiting for the demo user's locations",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawHeader WHERE Status = 'F' AND TargetLocationID IN "
        "(SELECT LocationID FROM INVENTORY.tbInvUserLocation WHERE UserID = '1001')"},
    {"transfers waiting for a location that keeps stock, kits among them",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawHeader h JOIN INVENTORY.tbInvLocation l ON l.LocationID = "
        "h.TargetLocationID JOIN INVENTORY.tbInvWDKitItemTransfer k ON k.RecordNumber = h.RecordNumber "
        "WHERE h.Status = 'F' AND (l.isWarehouse = 0 OR l.isDispensingArea = 0)"},
    {"a waiting transfer still without a number",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawHeader "
        "WHERE Status = 'F' AND TransNum = 'NEW'"},
    {"posted transfers", "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawHeader WHERE Status = 'P'"},
    {"tagged item lines", "SELECT COUNT(*) FROM INVENTORY.tbInvWDItemTransfer"},
    {"tagged kit lines", "SELECT COUNT(*) FROM INVENTORY.tbInvWDKitItemTransfer"},
    {"tagged items and kits waiting for the demo user",
        "SELECT MIN(n) FROM ("
        "SELECT COUNT(*) AS n FROM INVENTORY.tbInvWDItemTransfer x JOIN INVENTORY.tbInvWithdrawHeader h ON "
        "h.RecordNumber = x.RecordNumber WHERE h.Status = 'F' AND h.TargetLocationID IN (SELECT LocationID FROM "
        "INVENTORY.tbInvUserLocation WHERE UserID = '1001') UNION ALL SELECT COUNT(*) FROM "
        "INVENTORY.tbInvWDKitItemTransfer x JOIN INVENTORY.tbInvWithdrawHeader h ON h.RecordNumber = x.RecordNumber "
        "WHERE h.Status = 'F' AND h.TargetLocationID IN (SELECT LocationID FROM INVENTORY.tbInvUserLocation "
        "WHERE UserID = '1001'))"},
    {"unverified pending requests",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest WHERE (Status = '' OR Status IS NULL) "
        "AND VerifiedBy IS NULL"},
    {"verified pending requests",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest WHERE (Status = '' OR Status IS NULL) "
        "AND VerifiedBy IS NOT NULL"},
    {"requests in processing", "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest WHERE Status = 'P'"},
    {"approved requests", "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest WHERE Status = 'A'"},
    {"cancelled requests", "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest WHERE Status = 'C'"},
    {"deleted requests", "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest WHERE Status = 'D'"},
    {"consolidated requests of this month's window",
        "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequestConsolidation WHERE TransDate >= '2024-07-25'"},
    {"request orders of every kind", "SELECT COUNT(DISTINCT ReqType) = 4 FROM INVENTORY.tbInvRequestOrder"},
    {"posted request orders", "SELECT COUNT(*) FROM INVENTORY.tbInvRequestOrder WHERE isPosted = 1"},
    {"inactive items", "SELECT COUNT(*) FROM INVENTORY.tbInvMaster WHERE ItemStatus = 1"},
    {"kits", "SELECT COUNT(DISTINCT KitItemID) FROM INVENTORY.tbInvKit"},
    {"plan quantities", "SELECT COUNT(*) FROM INVENTORY.tbInvent WHERE PPMP > 0"},
    {"expired lots", "SELECT COUNT(*) FROM INVENTORY.tbInvLotExpiry WHERE ExpiryDate < '2024-08-14'"},
    {"a counter row for request orders", "SELECT COUNT(*) FROM INVENTORY.tbInvCANumber WHERE RONumber > 0"},
    {"departments with sections",
        "SELECT COUNT(*) FROM Build_File.tbCoSection s JOIN Build_File.tbCoDepartment d "
        "ON d.DepartmentID = s.RevenueID"},
};

TEST_F(DemoServerTest, everyKindOfDataIsThere)
{
    for (const auto& presence : kPresent) {
        SCOPED_TRACE(presence.what);
        // Each missing kind fails separately, with its description in the trace.
        EXPECT_GT(number(m_db.get(), presence.countQuery), 0);
    }
}

TEST_F(DemoServerTest, demoAccountsHaveTheirScrambledPasswords)
{
    // The stored text must equal the scrambled forms that DemoPasswordsTest ties to the login
    // check; employee 1001 is the demo account and 1002 the supervisor.
    EXPECT_EQ(text(m_db.get(), "SELECT Password FROM PASSWORD.tbPasswordMain WHERE EmployeeID = '1001'"),
        db::embedded::schema::scrambledPasswords().demo);
    EXPECT_EQ(text(m_db.get(), "SELECT Password FROM PASSWORD.tbPasswordMain WHERE EmployeeID = '1002'"),
        db::embedded::schema::scrambledPasswords().supervisor);
}

TEST_F(DemoServerTest, theDefaultSizeIsAboutTwoThousandItems)
{
    // The generated items and the eleven fixed items that show the rules of item entry.
    EXPECT_EQ(number(m_db.get(), "SELECT COUNT(*) FROM INVENTORY.tbInvMaster"), 2000 + 11);
    // The request line count depends on the generated data, so only a range is fixed: more than
    // 8000 and fewer than 12000.
    const long long lines = number(m_db.get(), "SELECT COUNT(*) FROM INVENTORY.tbInvWithdrawRequest");
    EXPECT_GT(lines, 8000);
    EXPECT_LT(lines, 12000);
}

// Every row of every table, in storage order, as one text: equal texts mean equal servers.
std::string contents(sqlite3* db)
{
    // Tables are listed ORDER BY name so both servers are walked in the same order. Rows come in
    // storage order without ORDER BY, so the texts match only if both builds inserted the same
    // rows in the same order.
    std::string all;
    for (const auto& database : db::embedded::schema::databaseNames()) {
        sqlite3_stmt* tables = nullptr;
        const std::string list = "SELECT name FROM \"" + database
            + "\".sqlite_schema WHERE type = 'table' "
              "AND name NOT LIKE 'sqlite%' ORDER BY name";
        sqlite3_prepare_v2(db, list.c_str(), -1, &tables, nullptr);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
            sqlite3_stmt* rows = nullptr;
            const std::string select = "SELECT * FROM \"" + database + "\".\"" + table + "\"";
            sqlite3_prepare_v2(db, select.c_str(), -1, &rows, nullptr);
            // The table name precedes its rows, so a row moved between tables changes the text.
            all += table + "\n";
            while (sqlite3_step(rows) == SQLITE_ROW) {
                // Every value is rendered as text and followed by '|', with NULL as "<null>", so
                // NULL and an empty string differ: a row (1, NULL, 'x') becomes "1|<null>|x|".
                for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                    const auto* value = sqlite3_column_text(rows, c);
                    all += value ? reinterpret_cast<const char*>(value) : "<null>";
                    all += '|';
                }
                all += '\n';
            }
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(tables);
    }
    return all;
}

// Two builds with the same options, default except for the day, must give identical contents.
TEST(DemoServer, theSameOptionsBuildTheSameServer)
{
    db::embedded::schema::DemoOptions options;
    options.today = kToday;
    const auto first = testFolder("first");
    const auto second = testFolder("second");
    db::embedded::schema::createDemoServer(first, options, schematest::registerCollation);
    db::embedded::schema::createDemoServer(second, options, schematest::registerCollation);
    // The connection returned by openServer is a temporary that closes at the end of the
    // statement, after contents has returned.
    const std::string a = contents(openServer(first).get());
    const std::string b = contents(openServer(second).get());
    // More than a million characters keeps two empty or failed builds from passing as equal;
    // EXPECT_TRUE on == keeps gtest from printing both texts.
    EXPECT_GT(a.size(), 1000000u);
    EXPECT_TRUE(a == b) << "two builds differ";
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(second);
}

TEST(DemoServer, scaleMultipliesItemsAndRequests)
{
    db::embedded::schema::DemoOptions options;
    options.today = kToday;
    options.scale = 3;
    const auto folder = testFolder("scaled");
    db::embedded::schema::createDemoServer(folder, options, schematest::registerCollation);
    const Database db = openServer(folder);
    // The fixed items and pending request of the item-entry showcase come once, at any scale.
    EXPECT_EQ(number(db.get(), "SELECT COUNT(*) FROM INVENTORY.tbInvMaster"), 6000 + 11);
    // The expected count is three thousand generated documents plus the one showcase request.
    EXPECT_EQ(number(db.get(), "SELECT COUNT(DISTINCT DocumentNumber) FROM INVENTORY.tbInvWithdrawRequest"), 3000 + 1);
    std::filesystem::remove_all(folder);
}

TEST(DemoServer, anExistingServerIsLeftAlone)
{
    const auto folder = testFolder("existing");
    // createServer writes the empty schema; one location row is then added so the folder holds
    // data.
    db::embedded::schema::createServer(folder, schematest::registerCollation);
    {
        const Database db = openServer(folder);
        ASSERT_EQ(sqlite3_exec(db.get(), "INSERT INTO INVENTORY.tbInvLocation (LocationID, Location) VALUES ('1', 'X')",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    db::embedded::schema::DemoOptions options;
    options.today = kToday;
    // The build must throw db::Error rather than fill or replace the server, and the single
    // location must still be the only one.
    EXPECT_THROW(db::embedded::schema::createDemoServer(folder, options, schematest::registerCollation), db::Error);
    EXPECT_EQ(number(openServer(folder).get(), "SELECT COUNT(*) FROM INVENTORY.tbInvLocation"), 1);
    std::filesystem::remove_all(folder);
}

TEST(DemoServer, aFailedBuildRemovesWhatItCreated)
{
    const auto folder = testFolder("failed");
    db::embedded::schema::DemoOptions options;
    options.today = kToday;
    // A scale of 0 makes the build throw; the INVENTORY file must be gone afterwards, so whatever
    // the build created is removed. The folder itself may remain, hence the remove_all.
    options.scale = 0;
    EXPECT_THROW(db::embedded::schema::createDemoServer(folder, options, schematest::registerCollation), db::Error);
    EXPECT_FALSE(std::filesystem::exists(db::embedded::schema::databaseFile(folder, "INVENTORY")));
    std::filesystem::remove_all(folder);
}

} // namespace
