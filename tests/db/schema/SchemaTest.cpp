/*
 * Checks the embedded schema that stands in for the server's four databases. SchemaTest builds
 * each database alone in a fresh in-memory handle with createDatabase and copies it with the
 * backup API into a same-named database attached to one connection, so tests address tables as
 * DATABASE.table. Tests compare declared types and collations with the server types, keep
 * same-named tables apart, and read EXPLAIN QUERY PLAN to require an index for frequent look-ups.
 * NumberDrawTest runs the translated document-number draw with and without its index. Standalone
 * tests cover the script lookup, creation without the collation and writing a server folder only
 * once.
 */
#include "db/embedded/schema/Schema.h"
#include "ServerFunctions.h"
#include "db/Error.h"
#include "db/embedded/tsql/Catalog.h"
#include "db/embedded/tsql/Translator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using schematest::registerCollation;

// Closes the handle when the Database goes out of scope, also after an ASSERT returns early.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

// Every handle gets the collation first, because createDatabase refuses to build without TSQL_CI
// (see createDatabaseNeedsTheCollationAndLeavesNothingBehindOnFailure).
Database openMemory()
{
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    Database db(raw);
    registerCollation(db.get());
    return db;
}

// The four databases attached under their names, as the embedded connection sees them.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = openMemory();
        for (const auto& name : db::embedded::schema::databaseNames()) {
            // Each ':memory:' attachment is a separate empty database; the backup below fills it.
            const std::string attach = "ATTACH ':memory:' AS \"" + name + "\"";
            ASSERT_EQ(sqlite3_exec(m_db.get(), attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            // createDatabase builds the main schema of a handle: build each alone, then copy it in.
            Database single = openMemory();
            db::embedded::schema::createDatabase(single.get(), name);
            // The backup overwrites the attached database of that name with the main schema of
            // single. Stepping with -1 copies every page in one call, and finish returns the error
            // of the copy, if any.
            sqlite3_backup* backup = sqlite3_backup_init(m_db.get(), name.c_str(), single.get(), "main");
            ASSERT_NE(backup, nullptr);
            sqlite3_backup_step(backup, -1);
            ASSERT_EQ(sqlite3_backup_finish(backup), SQLITE_OK);
        }
    }

    // Collects one column of every row as text. Column 3 serves EXPLAIN QUERY PLAN, whose fourth
    // column holds the plan detail. A prepare failure is reported without stopping the test, and
    // the rows read so far are returned.
    std::vector<std::string> strings(const std::string& sql, int column = 0)
    {
        std::vector<std::string> result;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db.get(), sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(m_db.get());
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            result.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        sqlite3_finalize(statement);
        return result;
    }

    Database m_db;
};

struct ColumnCase {
    const char* database;
    const char* table;
    const char* column;
    // The declared type as the server writes it; it is compared without regard to case.
    const char* type;
};

// The columns the program's statements and the procedures rely on: keys, joins and the figures read back.
const ColumnCase kColumns[] = {
    {"INVENTORY", "tbHospitalInfo", "ClientName", "varchar(20)"},
    {"INVENTORY", "tbHospitalInfo", "AllowWDZeroOnHand", "bit"},
    {"INVENTORY", "tbHospitalInfo", "IsWDEntered", "bit"},
    {"INVENTORY", "tbInvSwitch", "IDKey", "varchar(10)"},
    {"INVENTORY", "tbInvSwitch", "KeyValue", "varchar(10)"},
    {"INVENTORY", "tbPharmaSwitch", "KeyValue", "varchar(10)"},
    {"INVENTORY", "tbInvLocation", "LocationID", "varchar(4)"},
    {"INVENTORY", "tbInvLocation", "Location", "varchar(50)"},
    {"INVENTORY", "tbInvLocation", "isWarehouse", "bit"},
    {"INVENTORY", "tbInvLocation", "isDispensingArea", "bit"},
    {"INVENTORY", "tbInvLocation", "AllowOrder", "bit"},
    {"INVENTORY", "tbInvLocation", "InventoryType", "varchar(2)"},
    {"INVENTORY", "tbInvLocation", "MarkUp", "float"},
    {"INVENTORY", "tbInvLocation", "WDPrefix", "varchar(20)"},
    {"INVENTORY", "tbInvLocation", "DivisionID", "varchar(4)"},
    {"INVENTORY", "tbInvDivision", "DivisionName", "varchar(50)"},
    {"INVENTORY", "tbInvUserLocation", "UserID", "varchar(10)"},
    {"INVENTORY", "tbInvUserLocation", "LocationID", "varchar(4)"},
    {"INVENTORY", "tbInvUserSettings", "isVerifyInventoryRequest", "bit"},
    {"INVENTORY", "tbInvUserSettings", "isConsolidateIR", "bit"},
    {"INVENTORY", "tbInvMaster", "ItemID", "varchar(15)"},
    {"INVENTORY", "tbInvMaster", "ItemName", "varchar(100)"},
    {"INVENTORY", "tbInvMaster", "BarCode", "varchar(30)"},
    {"INVENTORY", "tbInvMaster", "ListCost", "money"},
    {"INVENTORY", "tbInvMaster", "PPMPCost", "money"},
    {"INVENTORY", "tbInvMaster", "UnitOfMeasureID", "int"},
    {"INVENTORY", "tbInvMaster", "ItemStatus", "int"},
    {"INVENTORY", "tbInvMaster", "ForRetail", "bit"},
    {"INVENTORY", "tbInvMaster", "ItemCategory", "varchar(10)"},
    {"INVENTORY", "tbInvKit", "KitItemID", "varchar(15)"},
    {"INVENTORY", "tbInvKit", "Qty", "float"},
    {"INVENTORY", "tbInvent", "OnHand", "float"},
    {"INVENTORY", "tbInvent", "DamagedQty", "float"},
    {"INVENTORY", "tbInvent", "PPMP", "float"},
    {"INVENTORY", "tbInvent", "AverageCost", "money"},
    {"INVENTORY", "tbInvent", "StartDate", "datetime"},
    {"INVENTORY", "tbInvent", "IsADSStock", "bit"},
    {"INVENTORY", "tbInvLotExpiry", "ExpiryDate", "datetime"},
    {"INVENTORY", "tbInvPPMP", "PlanQty", "float"},
    {"INVENTORY", "tbInvUnitOfMeasure", "UnitOfMeasureID", "int"},
    {"INVENTORY", "tbInvTerms", "TermsID", "int"},
    {"INVENTORY", "tbInvSupplier", "SupplierID", "varchar(10)"},
    {"INVENTORY", "tbInvSupplier", "isVAT", "bit"},
    {"INVENTORY", "tbInvClassification", "IsFixedAsset", "bit"},
    {"INVENTORY", "tbInvCategory", "Active", "bit"},
    {"INVENTORY", "tbforGeneric", "Node_Key", "varchar(20)"},
    {"INVENTORY", "tbforClassification", "ClassificationName", "varchar(100)"},
    {"INVENTORY", "tbInvWithdrawRequest", "DocumentNumber", "varchar(20)"},
    {"INVENTORY", "tbInvWithdrawRequest", "Quantity", "float"},
    {"INVENTORY", "tbInvWithdrawRequest", "UnitCost", "money"},
    {"INVENTORY", "tbInvWithdrawRequest", "ForRetail", "varchar(1)"},
    {"INVENTORY", "tbInvWithdrawRequest", "isADS", "bit"},
    {"INVENTORY", "tbInvWithdrawRequest", "TransDate", "datetime"},
    {"INVENTORY", "tbInvWithdrawRequest", "isRequest", "bit"},
    {"INVENTORY", "tbInvWithdrawRequest", "VerifiedBy", "varchar(10)"},
    {"INVENTORY", "tbInvWithdrawRequestConsolidation", "TargetLocationID", "varchar(4)"},
    {"INVENTORY", "tbInvRequestOrder", "Qty", "float"},
    {"INVENTORY", "tbInvRequestOrder", "ReqType", "smallint"},
    {"INVENTORY", "tbInvRequestOrder", "isPosted", "bit"},
    {"INVENTORY", "tbInvMRISDocnum", "SequenceNumber", "int"},
    {"INVENTORY", "tbInvCANumber", "RJEPNumber", "int"},
    {"INVENTORY", "tbInvWithdrawHeader", "RecordNumber", "int"},
    {"INVENTORY", "tbInvWithdrawHeader", "TransNum", "varchar(20)"},
    {"INVENTORY", "tbInvWithdrawHeader", "Status", "varchar(1)"},
    {"INVENTORY", "tbInvWithdrawDetails", "Quantity", "float"},
    {"INVENTORY", "tbInvWDItemTransfer", "ReceivingItem", "varchar(15)"},
    {"INVENTORY", "tbInvWDKitItemTransfer", "RecordNumber", "int"},
    {"INVENTORY", "tbInvLedger", "QtyIn", "float"},
    {"INVENTORY", "tbInvDefaultEmployee", "EmployeeID", "varchar(10)"},
    {"PASSWORD", "tbPasswordMain", "EmployeeID", "varchar(10)"},
    {"PASSWORD", "tbPasswordMain", "Password", "varchar(100)"},
    {"PASSWORD", "tbPasswordMain", "LastName", "varchar(50)"},
    {"PATIENT_DATA", "tbHospitalInfo", "IsGovernment", "varchar(1)"},
    {"PATIENT_DATA", "tbHospitalInfo", "Seafarer", "bit"},
    {"PATIENT_DATA", "tbHospitalInfo", "OPDPassword", "varchar(50)"},
    {"Build_File", "tbCoDepartment", "DepartmentID", "varchar(10)"},
    {"Build_File", "tbCoSection", "RevenueID", "varchar(10)"},
};

TEST_F(SchemaTest, columnsHaveTheServerTypes)
{
    for (const auto& c : kColumns) {
        // The trace uses the server's DATABASE..table.column form.
        SCOPED_TRACE(std::string(c.database) + ".." + c.table + "." + c.column);
        const char* type = nullptr;
        const char* collation = nullptr;
        // This call reports the declared type and collation of one column in the named attached
        // database. It fails when the table or column is missing, and the ASSERT then stops the
        // test.
        const int rc = sqlite3_table_column_metadata(
            m_db.get(), c.database, c.table, c.column, &type, &collation, nullptr, nullptr, nullptr);
        ASSERT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(m_db.get());
        // SQLite hands back its own standard names in capitals ("int" reads "INT"); the rest as written.
        EXPECT_STRCASEEQ(type, c.type);
    }
}

TEST_F(SchemaTest, everyColumnHasAServerTypeAndTextComparesLikeTheServer)
{
    // Lists the accepted server types. Each declared type is lowered first, so "VARCHAR(20)"
    // becomes "varchar(20)" and matches.
    const std::regex serverType(
        R"(varchar\(\d+\)|decimal\(\d+,\d+\)|int|smallint|tinyint|float|money|bit|datetime|text)");
    int columns = 0;
    for (const auto& database : db::embedded::schema::databaseNames()) {
        for (const auto& table : strings("SELECT name FROM \"" + database + "\".sqlite_schema WHERE type = 'table'")) {
            for (const auto& column :
                strings("SELECT name FROM pragma_table_info('" + table + "', '" + database + "')")) {
                SCOPED_TRACE(database + ".." + table + "." + column);
                const char* type = nullptr;
                const char* collation = nullptr;
                ASSERT_EQ(sqlite3_table_column_metadata(m_db.get(), database.c_str(), table.c_str(), column.c_str(),
                              &type, &collation, nullptr, nullptr, nullptr),
                    SQLITE_OK);
                std::string lower(type);
                std::transform(lower.begin(), lower.end(), lower.begin(),
                    [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                EXPECT_TRUE(std::regex_match(lower, serverType)) << type;
                // Only varchar and text columns count as text. They must carry TSQL_CI, and every
                // other column the default BINARY.
                const bool isText = lower.starts_with("varchar") || lower == "text";
                EXPECT_EQ(std::string(collation), isText ? "TSQL_CI" : "BINARY");
                ++columns;
            }
        }
    }
    // More than 200 columns keeps the test from passing on a loop that found no tables.
    EXPECT_GT(columns, 200);
}

TEST_F(SchemaTest, tablesLiveInTheirOwnDatabase)
{
    // The same name in two databases must stay apart: INVENTORY..tbHospitalInfo is not PATIENT_DATA's.
    const char* type = nullptr;
    // OPDPassword exists only in PATIENT_DATA's tbHospitalInfo, so asking INVENTORY's table of the
    // same name for it must fail, while the third call finds it in its own database.
    EXPECT_NE(sqlite3_table_column_metadata(
                  m_db.get(), "INVENTORY", "tbHospitalInfo", "OPDPassword", &type, nullptr, nullptr, nullptr, nullptr),
        SQLITE_OK);
    // tbPasswordMain belongs to PASSWORD, so INVENTORY has no such table.
    EXPECT_NE(sqlite3_table_column_metadata(
                  m_db.get(), "INVENTORY", "tbPasswordMain", "EmployeeID", &type, nullptr, nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_table_column_metadata(m_db.get(), "PATIENT_DATA", "tbHospitalInfo", "OPDPassword", &type, nullptr,
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
}

struct PlanCase {
    const char* query;
    // Names starting sqlite_autoindex_ are the indexes SQLite creates for PRIMARY KEY and UNIQUE
    // constraints.
    const char* expectedIndex; // the index (or primary key) the lookup must search, never a full scan
};

// The look-ups that run per row or per keystroke on a large server.
const PlanCase kPlans[] = {
    {"SELECT * FROM INVENTORY.tbInvMaster WHERE ItemID = '12'", "sqlite_autoindex_tbInvMaster_1"},
    {"SELECT ItemID FROM INVENTORY.tbInvMaster WHERE BarCode = '4800'", "ixInvMasterBarCode"},
    {"SELECT OnHand FROM INVENTORY.tbInvent WHERE ItemID = '12' AND LocationID = '3'", "sqlite_autoindex_tbInvent_1"},
    {"SELECT ItemID FROM INVENTORY.tbInvent WHERE LocationID = '3' AND ItemStatus = 0", "ixInventLocation"},
    {"SELECT * FROM INVENTORY.tbInvLocation WHERE Location = 'WARD 1'", "ixInvLocationName"},
    {"SELECT * FROM INVENTORY.tbInvWithdrawRequest WHERE DocumentNumber = '15'", "ixInvWithdrawRequestDoc"},
    {"SELECT DocumentNumber FROM INVENTORY.tbInvWithdrawRequest WHERE TargetLocationID = '3' AND Status = 'P'",
        "ixInvWithdrawRequestTarget"},
    {"SELECT 1 FROM INVENTORY.tbInvWithdrawRequest WHERE ItemID = '12' AND TargetLocationID = '3'",
        "ixInvWithdrawRequestItem"},
    {"SELECT * FROM INVENTORY.tbInvWithdrawRequestConsolidation WHERE DocumentNumber = '15'",
        "ixInvWithdrawRequestConsDoc"},
    {"SELECT * FROM INVENTORY.tbInvRequestOrder WHERE DocumentNumber = 'RO-2024-1'", "ixInvRequestOrderDoc"},
    {"SELECT * FROM INVENTORY.tbInvWithdrawHeader WHERE TargetLocationID = '3' AND Status = 'F'",
        "ixInvWithdrawHeaderTarget"},
    {"SELECT * FROM INVENTORY.tbInvWithdrawHeader WHERE RecordNumber = 7", "sqlite_autoindex_tbInvWithdrawHeader_1"},
    {"SELECT * FROM INVENTORY.tbInvWithdrawDetails WHERE RecordNumber = 7", "ixInvWithdrawDetailsRecord"},
    {"SELECT * FROM INVENTORY.tbInvWDItemTransfer WHERE RecordNumber = 7", "ixInvWDItemTransferRecord"},
    {"SELECT LocationID FROM INVENTORY.tbInvUserLocation WHERE UserID = 'E1'", "sqlite_autoindex_tbInvUserLocation_1"},
    {"SELECT * FROM INVENTORY.tbInvKit WHERE KitItemID = '12'", "sqlite_autoindex_tbInvKit_1"},
    {"SELECT SUM(Quantity) FROM INVENTORY.tbInvLotExpiry WHERE ItemID = '12' AND LocationID = '3'",
        "ixInvLotExpiryItem"},
    {"SELECT * FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'E1'", "sqlite_autoindex_tbPasswordMain_1"},
    {"SELECT * FROM Build_File.tbCoSection WHERE RevenueID = '4' ORDER BY SectionName", "ixCoSectionRevenue"},
};

TEST_F(SchemaTest, lookupsSearchAnIndex)
{
    for (const auto& c : kPlans) {
        SCOPED_TRACE(c.query);
        std::string plan;
        // The whole plan is searched: the index name must appear and the word SCAN must not, so a
        // plan that searches one table but scans another still fails.
        for (const auto& line : strings(std::string("EXPLAIN QUERY PLAN ") + c.query, 3))
            plan += line + "\n";
        EXPECT_NE(plan.find(c.expectedIndex), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
    }
}

// The number a new request draws, as the save sends it, through the dialect: its MAX reads the last entry of
// ixInvWithdrawRequestNumber, whose expression and condition are the text the dialect writes for this statement.
class NumberDrawTest : public SchemaTest {
protected:
    /** The draw's value ("NULL" for none); with `scan`, read without any index, as it was before the index. */
    std::string draw(bool scan)
    {
        db::embedded::tsql::SqliteCatalog catalog(m_db.get());
        // The translator gets the four database names and "INVENTORY", from the same list the
        // fixture attached.
        db::embedded::tsql::Translator translator(catalog, {db::embedded::schema::databaseNames(), "INVENTORY"});
        const db::embedded::tsql::TranslatedBatch batch = translator.translate(kDraw);
        // Only the last step of the translation is run, and its single value is the draw.
        const db::embedded::tsql::Step& step = batch.translation->steps.back();
        std::string sql = step.sql;
        const std::string table = "\"INVENTORY\".\"tbInvWithdrawRequest\"";
        // With scan, NOT INDEXED after the table name forbids every index on it, so SQLite reads
        // all rows; this gives the reference value the indexed draw must equal.
        if (scan)
            sql.replace(sql.find(table), table.size(), table + " NOT INDEXED");
        m_plan.clear();
        std::string value;
        // The same SQL runs twice, first with EXPLAIN QUERY PLAN to fill m_plan from column 3,
        // then bare to read the value from column 0. NULL is written as "NULL" in both.
        for (const std::string& prefix : {std::string("EXPLAIN QUERY PLAN "), std::string()}) {
            sqlite3_stmt* statement = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(m_db.get(), (prefix + sql).c_str(), -1, &statement, nullptr), SQLITE_OK)
                << sql << ": " << sqlite3_errmsg(m_db.get());
            // Literals of the T-SQL text became parameters: parameter i+1 is bound from the batch
            // literal its index names, and both runs need these bindings.
            for (std::size_t i = 0; i < step.params.size(); ++i)
                db::embedded::tsql::bindLiteral(
                    statement, static_cast<int>(i + 1), batch.literals[step.params[i].index]);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, prefix.empty() ? 0 : 3);
                (prefix.empty() ? value : m_plan) += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            sqlite3_finalize(statement);
        }
        return value;
    }

    void insert(const std::string& number)
    {
        // Writes a line with only a document number and item ID, leaving other columns to their
        // defaults. The number is placed in the SQL unescaped, so test values contain no quotes.
        const std::string sql
            = "INSERT INTO INVENTORY.tbInvWithdrawRequest (DocumentNumber, ItemID) VALUES ('" + number + "', 'I1')";
        ASSERT_EQ(sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << number << ": " << sqlite3_errmsg(m_db.get());
    }

    // The next number is one more than the largest numeric DocumentNumber read as FLOAT. Texts
    // that fail isnumeric are left out, and with no numeric rows MAX is NULL, so the draw is NULL.
    static constexpr const char* kDraw = "SELECT (MAX(CAST(DocumentNumber AS FLOAT)) + 1) AS DocNum FROM "
                                         "INVENTORY..tbInvWithdrawRequest WHERE isnumeric(DocumentNumber) = 1 ";
    std::string m_plan;
};

TEST_F(NumberDrawTest, theDrawReadsTheNumberIndexAndGivesWhatAScanGives)
{
    EXPECT_EQ(draw(false), "NULL");
    // None of these is numeric, so both draws still give NULL.
    for (const char* number : {"ABC", "", "  ", "TOA-5", "RIS-99999", "12A"})
        insert(number);
    EXPECT_EQ(draw(false), "NULL");
    EXPECT_EQ(draw(true), "NULL");
    // Mixed lengths, leading zeros and blanks, signs, decimals and exponents: the largest value, not the longest
    // or the last text.
    for (const char* number : {"9", "10", "010", "0099", " 12", "12 ", "-700", "+8", ".5", "2.5E2", "1e3", "999.5"})
        insert(number);
    // The largest value is 1e3 = 1000, ahead of 999.5 and 2.5E2 = 250, giving 1001.0; taking the
    // largest text would pick "999.5" and give 1000.5.
    EXPECT_EQ(draw(false), "1001.0");
    // The plan must read ixInvWithdrawRequestNumber with no SCAN, so MAX comes from the index's
    // last entry rather than from a pass over all rows.
    EXPECT_NE(m_plan.find("ixInvWithdrawRequestNumber"), std::string::npos) << m_plan;
    EXPECT_EQ(m_plan.find("SCAN"), std::string::npos) << m_plan;
    EXPECT_EQ(draw(true), "1001.0");
    // Leading zeros do not count, so "00002000" reads as 2000 and the draw becomes 2001.0 both
    // ways.
    insert("00002000");
    EXPECT_EQ(draw(false), "2001.0");
    EXPECT_EQ(draw(true), "2001.0");
}

TEST_F(NumberDrawTest, aNumberThatIsNumericButNoFloatIsRefused)
{
    // SQL Server stores it, and every later draw fails on its conversion; here the line itself is refused.
    for (const char* number : {"$5", "1,000", "-", "."}) {
        const std::string sql
            = "INSERT INTO INVENTORY.tbInvWithdrawRequest (DocumentNumber) VALUES ('" + std::string(number) + "')";
        // These texts pass the numeric test but cannot become a float, so the insert fails with
        // SQLITE_ERROR and the server's conversion message, and the draw never meets them.
        EXPECT_EQ(sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_ERROR) << number;
        EXPECT_STREQ(sqlite3_errmsg(m_db.get()), "Error converting data type varchar to float.");
    }
}

TEST_F(SchemaTest, textKeysCompareLikeTheServer)
{
    // A key differing only in case or trailing blanks is the same key, as on SQL Server.
    sqlite3* db = m_db.get();
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO INVENTORY.tbInvMaster (ItemID, ItemName) VALUES ('A12', 'x')", nullptr,
                  nullptr, nullptr),
        SQLITE_OK);
    // 'a12  ' differs from 'A12' only in case and trailing blanks, so under TSQL_CI it is the same
    // key and the insert hits the key constraint.
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO INVENTORY.tbInvMaster (ItemID, ItemName) VALUES ('a12  ', 'y')", nullptr,
                  nullptr, nullptr),
        SQLITE_CONSTRAINT);
    // The look-up with 'a12 ' finds the row stored as 'A12'.
    EXPECT_EQ(
        strings("SELECT ItemName FROM INVENTORY.tbInvMaster WHERE ItemID = 'a12 '"), std::vector<std::string>{"x"});
}

TEST(SchemaScripts, unknownDatabaseIsRefused)
{
    // PHARMACY is not one of the four databases, so script throws. The second check shows the name
    // lookup ignores case.
    EXPECT_THROW(db::embedded::schema::script("PHARMACY"), db::Error);
    EXPECT_EQ(db::embedded::schema::script("inventory"), db::embedded::schema::script("INVENTORY"));
}

TEST(SchemaScripts, createDatabaseNeedsTheCollationAndLeavesNothingBehindOnFailure)
{
    // A bare handle without registerCollation, so creation must fail with an error that names
    // TSQL_CI.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    Database db(raw);
    try {
        db::embedded::schema::createDatabase(db.get(), "INVENTORY");
        FAIL() << "created tables without TSQL_CI";
    } catch (const db::Error& error) {
        EXPECT_NE(std::string(error.what()).find("TSQL_CI"), std::string::npos) << error.what();
    }
    // sqlite_schema must be empty afterwards, so a failed creation leaves no tables behind.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT COUNT(*) FROM sqlite_schema", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 0);
    sqlite3_finalize(statement);
}

class ServerFolderTest : public ::testing::Test {
protected:
    // Each test gets its own folder under the temp directory, cleared before the test and removed
    // after it.
    void SetUp() override
    {
        // Unique per process: ctest runs tests side by side.
        m_folder = std::filesystem::temp_directory_path()
            / ("schema-test-" + std::to_string(std::random_device{}()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

TEST_F(ServerFolderTest, createServerWritesFourDatabasesOnce)
{
    // createServer writes one file per database, named after the database with ".db", inside the
    // given folder, which it creates itself.
    db::embedded::schema::createServer(m_folder / "server", registerCollation);
    for (const auto& name : {"INVENTORY", "PASSWORD", "PATIENT_DATA", "Build_File"})
        EXPECT_TRUE(std::filesystem::exists(m_folder / "server" / (std::string(name) + ".db"))) << name;

    // A second creation would overwrite a live server: refused.
    EXPECT_THROW(db::embedded::schema::createServer(m_folder / "server", registerCollation), db::Error);
}

} // namespace
