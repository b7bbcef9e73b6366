// The embedded server on the suite's own tables: T-SQL batches, procedures and functions through the connection.
#include "db/embedded/EmbeddedConnection.h"

#include "db/Error.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using db::Parameter;
using db::ParameterType;
using db::Value;
using db::embedded::EmbeddedConnection;

// The instant the fixture's clock always returns, so a row stamped by GETDATE() reads back equal
// to Value(now).
const core::DateTime now{2024, 8, 14, 22, 59, 0, 0};

/** A server with the suite's tables and no rows, its clock stopped at `now`. */
class SuiteServer : public ::testing::Test {
protected:
    // The folder name ends in a random number so that separate runs get separate servers; the
    // destructor deletes the folder.
    SuiteServer()
        : m_folder(fs::temp_directory_path() / ("invreq-suite-" + std::to_string(std::random_device{}())))
    {
        // The callback registers the T-SQL functions on whatever sqlite3 handle createServer
        // passes to it.
        db::embedded::schema::createServer(
            m_folder, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
        // Only the clock is replaced; every other function setting keeps its default.
        db::embedded::tsql::FunctionSettings clock;
        clock.clock = [] { return now; };
        m_connection = std::make_unique<EmbeddedConnection>(m_folder.string(), clock);
    }
    ~SuiteServer() override
    {
        // The connection is released first, so its files are closed before remove_all deletes the
        // folder holding them.
        m_connection.reset();
        fs::remove_all(m_folder);
    }

    EmbeddedConnection& db() { return *m_connection; }

    fs::path m_folder;
    std::unique_ptr<EmbeddedConnection> m_connection;
};

TEST_F(SuiteServer, runsAVariableBatchWithPositionalParameters)
{
    const std::vector<Parameter> parameters = {
        {"id", ParameterType::Text, 4, Value("W1")},
        {"name", ParameterType::Text, 50, Value("Ward One")},
        {"warehouse", ParameterType::Text, 5, Value("True")},
        {"counter", ParameterType::Integer, 0, Value(int64_t{7})},
    };
    // The four `?` are bound in list order, whatever their names; the text "True" is assigned to a
    // bit variable. The database part is given with an empty schema (INVENTORY..), and execute
    // reports one inserted row.
    EXPECT_EQ(db().execute("DECLARE @LocationID varchar(4), @Location varchar(50), @isWarehouse bit, @POCounter int;"
                           "SET @LocationID = ?; SET @Location = ?; SET @isWarehouse = ?; SET @POCounter = ?;"
                           "INSERT INTO INVENTORY..tbInvLocation (LocationID, Location, isWarehouse, POCounter) "
                           "SELECT @LocationID, @Location, @isWarehouse, @POCounter",
                  parameters),
        1);
    // The row was stored as 'W1' but is found with 'w1 ', so this lookup ignores case and trailing
    // blanks; isWarehouse then reads as Boolean true.
    const db::Recordset rs = db().open("SELECT Location, isWarehouse, POCounter FROM tbInvLocation "
                                       "WHERE LocationID = 'w1 '");
    ASSERT_EQ(rs.recordCount(), 1u);
    EXPECT_EQ(rs.rows()[0], (db::Recordset::Row{Value("Ward One"), Value(true), Value(int64_t{7})}));
}

TEST_F(SuiteServer, readsTheSchemaColumnsAsTheirDeclaredTypes)
{
    db().execute("INSERT INTO tbInvent (ItemID, LocationID, OnHand, ItemStatus, AverageCost, MinimumOrAverage, "
                 "StartDate) VALUES ('I1', 'W1', 2, 1, 1.23456, 'False', GETDATE())");
    // OnHand is stored from the integer 2 but reads as Double 2.0. AverageCost 1.23456 reads as
    // Currency 12346 ten-thousandths, which is 1.2346 after rounding to four places.
    const db::Recordset rs = db().open("SELECT OnHand, ItemStatus, AverageCost, MinimumOrAverage, StartDate, ItemID "
                                       "FROM INVENTORY.dbo.tbInvent");
    ASSERT_EQ(rs.recordCount(), 1u);
    const db::Recordset::Row expected
        = {Value(2.0), Value(int64_t{1}), Value(db::Currency{12346}), Value(false), Value(now), Value("I1")};
    EXPECT_EQ(rs.rows()[0], expected);
    const db::ValueType types[] = {db::ValueType::Double, db::ValueType::Integer, db::ValueType::Currency,
        db::ValueType::Boolean, db::ValueType::DateTime, db::ValueType::Text};
    // The column name is added to the failure message, so a wrong type shows which column it came
    // from.
    for (std::size_t c = 0; c < std::size(types); ++c)
        EXPECT_EQ(rs.column(c).type, types[c]) << rs.column(c).name;
}

TEST_F(SuiteServer, callsProceduresAndFunctions)
{
    db().execute("INSERT INTO tbInvMRISDocnum (SequenceNumber) VALUES (41)");
    db().execute("INSERT INTO tbInvent (ItemID, LocationID, PPMP) VALUES ('I1', 'W1', 12.5)");
    struct Case {
        const char* sql;
        const char* column;
        Value expected;
    };
    // A procedure runs with EXEC or by its bare name, and both calls here return 42 from the
    // stored 41. The function finds item 'i1' although it was stored as 'I1'. The last case passes
    // the unit through a declared variable.
    const Case cases[] = {
        {"EXEC INVENTORY..sp_inv_getMRISDocNum", "Docnum", Value(int64_t{42})},
        {"INVENTORY.dbo.sp_inv_getMRISDocNum", "Docnum", Value(int64_t{42})},
        {"SELECT INVENTORY.dbo.fn_InvReq_GetPPMP('W1', 'i1') AS PPMP", "PPMP", Value(12.5)},
        {"DECLARE @unit varchar(4); SET @unit = ?; SELECT INVENTORY.dbo.fn_InvReq_GetPPMP(@unit, 'I1') AS PPMP", "PPMP",
            Value(12.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Only the case whose SQL contains a `?` is given the unit parameter.
        const bool hasParameter = std::string(c.sql).find('?') != std::string::npos;
        const db::Recordset rs
            = hasParameter ? db().open(c.sql, {{"unit", ParameterType::Text, 4, Value("W1")}}) : db().open(c.sql);
        ASSERT_EQ(rs.recordCount(), 1u);
        EXPECT_EQ(rs.column(0).name, c.column);
        EXPECT_EQ(rs.at(0, 0), c.expected);
    }
    // A call changes no row count.
    EXPECT_EQ(db().execute("EXEC sp_inv_getMRISDocNum"), -1);
}

} // namespace
