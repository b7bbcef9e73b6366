/*
 * Runs OdbcConnection against a fresh SQLite database file for each fixture test. The tests cover
 * how declared column types map to ValueType, column names, UTF-8 text, affected-row counts,
 * parameter binding, transactions and error text. SetUp opens the connection on a new file;
 * TearDown drops the connection, then deletes the file. OdbcTransactionTest adds table t and
 * judges committed work through a second connection on the same file. The last tests call the odbc
 * helper functions directly, with no connection at all.
 */
#include "db/odbc/OdbcConnection.h"

#include "db/Error.h"
#include "db/odbc/OdbcSupport.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace db {
namespace {

// The SQLite ODBC driver (Debian libsqliteodbc) stands in for SQL Server: same driver manager, same calls.
class OdbcConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and a counter that counts up across tests keep file names apart within
        // one run and between runs side by side.
        static std::atomic<int> counter = 0;
        m_file = std::filesystem::temp_directory_path()
            / ("odbc-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".db");
        m_connection = std::make_unique<OdbcConnection>(connectionString());
    }

    void TearDown() override
    {
        // The connection is closed before its database file is removed.
        m_connection.reset();
        std::filesystem::remove(m_file);
    }

    // committedRows builds its second connection from this string, so it opens the same file.
    std::string connectionString() const { return "Driver=SQLite3;Database=" + m_file.string(); }

    Value scalar(const std::string& sql, const std::vector<Parameter>& parameters = {})
    {
        Recordset result = m_connection->open(sql, parameters);
        EXPECT_EQ(result.recordCount(), 1u) << sql;
        // When the count is not one, the EXPECT above records the failure and a null Value is
        // returned in place of reading a row.
        return result.recordCount() == 1 ? result.at(0, 0) : Value();
    }

    std::filesystem::path m_file;
    std::unique_ptr<OdbcConnection> m_connection;
};

struct TypeCase {
    std::string declaredType;
    std::string literal;
    ValueType expectedType;
    Value expected;
};

TEST_F(OdbcConnectionTest, readsEachDeclaredTypeAsItsValueTypeAndNullAsNull)
{
    // 2147483648 does not fit in 32 bits. 9007199254740993 is 2^53 + 1, which a double cannot hold
    // exactly, so that case passes only if the value is read as an integer. A time column reads as
    // a DateTime on the fixed base day given in its case.
    const std::vector<TypeCase> cases = {
        {"bit", "1", ValueType::Boolean, Value(true)},
        {"tinyint", "7", ValueType::Integer, Value(7)},
        {"smallint", "-300", ValueType::Integer, Value(-300)},
        {"integer", "2147483648", ValueType::Integer, Value(int64_t{2147483648})},
        {"bigint", "9007199254740993", ValueType::Integer, Value(int64_t{9007199254740993})},
        {"real", "1.5", ValueType::Double, Value(1.5)},
        {"float", "-2.25", ValueType::Double, Value(-2.25)},
        {"double", "0.1", ValueType::Double, Value(0.1)},
        {"varchar(40)", "'Paracétamol 500 mg'", ValueType::Text, Value("Paracétamol 500 mg")},
        {"char(3)", "'Ω'", ValueType::Text, Value("Ω")},
        {"text", "''", ValueType::Text, Value("")},
        {"date", "'2024-08-14'", ValueType::DateTime, Value(core::DateTime{2024, 8, 14})},
        {"time", "'22:59:30'", ValueType::DateTime, Value(core::DateTime{1900, 1, 1, 22, 59, 30})},
        {"datetime", "'2024-08-14 22:59:00.123'", ValueType::DateTime,
            Value(core::DateTime{2024, 8, 14, 22, 59, 0, 123})},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TypeCase& c = cases[i];
        SCOPED_TRACE(c.declaredType);
        const std::string table = "t" + std::to_string(i);
        // Each case gets its own table t0, t1 and so on, so every column keeps its own declared
        // type.
        m_connection->execute("create table " + table + " (id integer, v " + c.declaredType + ")");
        m_connection->execute("insert into " + table + " values (1, " + c.literal + ")");
        // The second row, holding null, checks that a null reads as null whatever the column's
        // declared type.
        m_connection->execute("insert into " + table + " values (2, null)");

        const Recordset result = m_connection->open("select v from " + table + " order by id");
        ASSERT_EQ(result.recordCount(), 2u);
        EXPECT_EQ(result.column(0).type, c.expectedType);
        EXPECT_EQ(result.at(0, 0), c.expected);
        EXPECT_TRUE(result.at(1, 0).isNull());
    }
}

TEST_F(OdbcConnectionTest, keepsColumnNamesAsGivenIncludingDuplicates)
{
    // Names that differ only in case stay apart, and a quoted non-ASCII name comes back byte for
    // byte.
    const Recordset result = m_connection->open("select 1 as Code, 2 as code, 'x' as \"Größe\"");
    ASSERT_EQ(result.fieldCount(), 3u);
    EXPECT_EQ(result.column(0).name, "Code");
    EXPECT_EQ(result.column(1).name, "code");
    EXPECT_EQ(result.column(2).name, "Größe");
}

TEST_F(OdbcConnectionTest, storesAndReadsUtf8TextWhole)
{
    // Long enough to come in several pieces, with two-byte characters straddling the piece boundaries.
    std::string longText;
    // Each piece is "é" followed by the current size, for example "é0", then "é3". Because the
    // piece lengths vary, the two-byte "é" lands at shifting offsets.
    while (longText.size() < 20000)
        longText += "é" + std::to_string(longText.size());
    m_connection->execute("create table t (v text)");

    for (const std::string& text : {std::string("Paracétamol 500 mg"), std::string("Ω"), longText}) {
        SCOPED_TRACE(text.substr(0, 20));
        m_connection->execute("delete from t");
        // The text goes in as a literal, not a parameter; none of the three texts contains an
        // apostrophe that would end the literal.
        m_connection->execute("insert into t values ('" + text + "')");
        // SQLite counts characters: a text stored in any other encoding would have another length.
        EXPECT_EQ(scalar("select length(v) from t"), scalar("select length(?)", {{"v", ParameterType::Text, 0, text}}));
        // The stored text must read back byte for byte.
        EXPECT_EQ(scalar("select v from t"), Value(text));
        // A bound parameter must also compare equal to the stored text, so that text crosses the
        // driver in the same encoding both ways.
        EXPECT_EQ(scalar("select count(*) from t where v = ?", {{"v", ParameterType::Text, 0, text}}), Value(1));
    }
    // 'Ω' is two bytes in UTF-8 but one character, so a length of 1 shows the literal arrived as
    // UTF-8.
    EXPECT_EQ(scalar("select length('Ω')"), Value(1));
}

TEST_F(OdbcConnectionTest, reportsRowsAffectedByEachStatement)
{
    m_connection->execute("create table t (id integer, name varchar(20))");
    // In the second insert, t holds one row, and each side of the union yields one row, giving 2.
    // The rows then have ids 1, 2 and 3, so id >= 2 matches 2 rows and the delete removes 3. A
    // select changes no rows and reports -1.
    const std::vector<std::pair<std::string, long>> cases = {
        {"insert into t values (1, 'a')", 1},
        {"insert into t select id + 1, name from t union all select id + 2, name from t", 2},
        {"update t set name = 'b' where id >= 2", 2},
        {"update t set name = 'c' where id = 99", 0},
        {"delete from t", 3},
        {"select * from t", -1},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(m_connection->execute(sql), expected) << sql;
}

TEST_F(OdbcConnectionTest, openOfAStatementWithoutRowsGivesAnEmptyResult)
{
    m_connection->execute("create table t (id integer)");
    // open runs a statement that returns no rows; the result is empty, but the insert still takes
    // effect.
    const Recordset result = m_connection->open("insert into t values (1)");
    EXPECT_EQ(result.fieldCount(), 0u);
    EXPECT_EQ(result.recordCount(), 0u);
    EXPECT_EQ(scalar("select count(*) from t"), Value(1));
}

struct ParameterCase {
    std::string name;
    std::string columnType;
    Parameter parameter;
    Value expected;
};

TEST_F(OdbcConnectionTest, bindsParametersOfEachType)
{
    const core::DateTime moment{2024, 8, 14, 22, 59, 0, 123};
    // The size of 3 does not cut "ABCDEF" short. Text and numbers are converted to the parameter's
    // type: 12 becomes "12", "False" becomes false, "42" becomes 42, and a US-style date with PM
    // reads back at hour 22. A Currency of -12345678 ten-thousandths is sent as -1234.5678.
    const std::vector<ParameterCase> cases = {
        {"apostrophe", "varchar(30)", {"p", ParameterType::Text, 30, Value("O'Brien's ward")}, Value("O'Brien's ward")},
        {"unicode", "varchar(30)", {"p", ParameterType::Text, 30, Value("Paracétamol Ω")}, Value("Paracétamol Ω")},
        {"longer than size", "varchar(3)", {"p", ParameterType::Text, 3, Value("ABCDEF")}, Value("ABCDEF")},
        {"empty text", "varchar(3)", {"p", ParameterType::Text, 3, Value("")}, Value("")},
        {"text of a number", "varchar(10)", {"p", ParameterType::Text, 10, Value(12)}, Value("12")},
        {"null text", "varchar(10)", {"p", ParameterType::Text, 10, Value()}, Value()},
        {"true", "bit", {"p", ParameterType::Boolean, 0, Value(true)}, Value(true)},
        {"false from text", "bit", {"p", ParameterType::Boolean, 0, Value("False")}, Value(false)},
        {"null bit", "bit", {"p", ParameterType::Boolean, 0, Value()}, Value()},
        {"big integer", "bigint", {"p", ParameterType::Integer, 0, Value(int64_t{9007199254740993})},
            Value(int64_t{9007199254740993})},
        {"integer from text", "bigint", {"p", ParameterType::Integer, 0, Value("42")}, Value(42)},
        {"null integer", "bigint", {"p", ParameterType::Integer, 0, Value()}, Value()},
        {"double", "double", {"p", ParameterType::Double, 0, Value(-0.125)}, Value(-0.125)},
        {"null double", "double", {"p", ParameterType::Double, 0, Value()}, Value()},
        // The SQLite driver reports decimal columns as text, which shows the amount exactly as it arrived.
        {"currency", "decimal(19,4)", {"p", ParameterType::Currency, 0, Value(Currency{-12345678})},
            Value("-1234.5678")},
        {"null currency", "decimal(19,4)", {"p", ParameterType::Currency, 0, Value()}, Value()},
        {"date-time", "datetime", {"p", ParameterType::DateTime, 0, Value(moment)}, Value(moment)},
        {"date-time from text", "datetime", {"p", ParameterType::DateTime, 0, Value("08/14/2024 10:59:00 PM")},
            Value(core::DateTime{2024, 8, 14, 22, 59, 0})},
        {"null date-time", "datetime", {"p", ParameterType::DateTime, 0, Value()}, Value()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ParameterCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string table = "p" + std::to_string(i);
        m_connection->execute("create table " + table + " (v " + c.columnType + ")");
        // Each single-row insert must report one affected row.
        EXPECT_EQ(m_connection->execute("insert into " + table + " values (?)", {c.parameter}), 1);
        EXPECT_EQ(scalar("select v from " + table), c.expected);
    }
}

TEST_F(OdbcConnectionTest, bindsSeveralParametersByPosition)
{
    // Parameters are bound by position; their names a, b and c are not matched against the column
    // aliases.
    const Recordset result = m_connection->open("select ? as a, ? as b, ? as c",
        {{"a", ParameterType::Integer, 0, Value(1)}, {"b", ParameterType::Text, 5, Value("two")},
            {"c", ParameterType::Integer, 0, Value(3)}});
    ASSERT_EQ(result.recordCount(), 1u);
    EXPECT_EQ(result.at(0, 0), Value(1));
    EXPECT_EQ(result.at(0, 1), Value("two"));
    EXPECT_EQ(result.at(0, 2), Value(3));
}

class OdbcTransactionTest : public OdbcConnectionTest {
protected:
    void SetUp() override
    {
        OdbcConnectionTest::SetUp();
        // Every transaction test starts from an empty table t.
        m_connection->execute("create table t (id integer)");
    }

    /** The rows as another connection sees them, so only committed work counts. */
    long committedRows()
    {
        // A new connection is opened on each call, so it sees only work committed by then.
        OdbcConnection other(connectionString());
        return static_cast<long>(other.open("select id from t").recordCount());
    }
};

TEST_F(OdbcTransactionTest, commitKeepsTheWorkAndRestoresAutocommit)
{
    m_connection->beginTrans();
    m_connection->execute("insert into t values (1)");
    m_connection->commitTrans();
    EXPECT_EQ(committedRows(), 1);

    // After the commit, writes outside a transaction are visible to another connection at once.
    m_connection->execute("insert into t values (2)");
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(OdbcTransactionTest, rollbackDiscardsTheWork)
{
    m_connection->execute("insert into t values (1)");
    m_connection->beginTrans();
    m_connection->execute("insert into t values (2)");
    m_connection->execute("delete from t where id = 1");
    m_connection->rollbackTrans();
    // The rollback restored row 1 and removed row 2, leaving exactly one row.
    EXPECT_EQ(scalar("select id from t"), Value(1));

    {
        // The Transaction goes out of scope without a commit, and its insert is not committed.
        Transaction unfinished(*m_connection);
        m_connection->execute("insert into t values (3)");
    }
    EXPECT_EQ(committedRows(), 1);
}

TEST_F(OdbcTransactionTest, refusesNestingAndEndingWithoutABeginning)
{
    // Ending a transaction that was never begun throws, whether by commit or by rollback.
    EXPECT_THROW(m_connection->commitTrans(), Error);
    EXPECT_THROW(m_connection->rollbackTrans(), Error);

    m_connection->beginTrans();
    m_connection->execute("insert into t values (1)");
    // A begin while a transaction is already open throws.
    EXPECT_THROW(m_connection->beginTrans(), Error);
    // The refused begin left the open transaction as it was.
    m_connection->rollbackTrans();
    // Rolling back after the refused begin still undoes the first insert.
    EXPECT_EQ(committedRows(), 0);
}

TEST_F(OdbcConnectionTest, badStatementThrowsTheServersMessage)
{
    try {
        // The table does not exist, so open must throw before the FAIL below is reached.
        m_connection->open("select * from nosuch");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.source(), "OdbcConnection");
        EXPECT_NE(error.number(), 0);
        EXPECT_NE(error.description().find("no such table: nosuch"), std::string::npos) << error.description();
        // description() has the leading bracketed driver tags removed; serverMessage() keeps them
        // and contains the description in full.
        EXPECT_FALSE(error.description().starts_with("[")) << error.description();
        EXPECT_TRUE(error.serverMessage().starts_with("[")) << error.serverMessage();
        EXPECT_NE(error.serverMessage().find(error.description()), std::string::npos);
    }
    // The connection stays usable.
    EXPECT_EQ(scalar("select 1"), Value(1));
}

TEST_F(OdbcConnectionTest, parameterThatCannotBeConvertedThrowsNamingIt)
{
    try {
        // "many" cannot become an Integer; the error text must name the parameter by the name it
        // was given.
        m_connection->open("select ?", {{"@Quantity", ParameterType::Integer, 0, Value("many")}});
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(error.description().find("@Quantity"), std::string::npos) << error.description();
    }
}

TEST(OdbcConnectionOpenTest, badConnectionStringThrowsTheDriversMessage)
{
    try {
        // The unknown driver makes the constructor throw, so no connection object is ever made.
        OdbcConnection connection("Driver=NoSuchDriver;Database=x");
        FAIL() << "connected";
    } catch (const Error& error) {
        EXPECT_EQ(error.source(), "OdbcConnection");
        EXPECT_NE(error.number(), 0);
        EXPECT_FALSE(error.description().empty());
        EXPECT_FALSE(error.description().starts_with("[")) << error.description();
        EXPECT_FALSE(error.serverMessage().empty());
    }
}

// On SQL Server the driver makes the named database the current one (FreeTDS runs USE), so statements without a
// database prefix run in INVENTORY and not in the login's default database. No SQL Server runs here: what is checked
// is that the driver manager is handed the name as the connection's current catalog, read from its trace, and that
// a driver without catalogs (SQLite's, which answers "option value changed") neither fails nor loses the name.
TEST_F(OdbcConnectionTest, handsTheDefaultDatabaseToTheDriverAsItsCurrentCatalog)
{
    // The trace file sits next to this test's database file, so parallel runs do not share it.
    const std::filesystem::path trace = m_file.string() + ".trace";
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC tracer = SQL_NULL_HDBC;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)));
    // ODBC requires the version to be set on the environment before a connection handle can be
    // allocated from it.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &tracer)));
    // The driver manager's trace is process-wide: switched on through a handle of its own, it sees the connection's.
    std::string traceFile = trace.string();
    // The trace file is set before tracing is switched on, so the trace goes to the file read
    // below.
    SQLSetConnectAttr(tracer, SQL_ATTR_TRACEFILE, traceFile.data(), SQL_NTS);
    SQLSetConnectAttr(tracer, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_ON), 0);
    m_connection->setDefaultDatabase("INVENTORY");
    SQLSetConnectAttr(tracer, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
    SQLFreeHandle(SQL_HANDLE_DBC, tracer);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);

    std::ifstream file(trace);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(trace);
    // The trace must record a SQL_ATTR_CURRENT_CATALOG call; the length is searched for only after
    // that point in the text.
    const std::size_t call = text.find("Attribute = SQL_ATTR_CURRENT_CATALOG");
    ASSERT_NE(call, std::string::npos) << text;
    EXPECT_NE(text.find("StrLen = 9", call), std::string::npos) << text; // "INVENTORY"
    // The name is kept even though the SQLite driver does not take the catalog.
    EXPECT_EQ(m_connection->defaultDatabase(), "INVENTORY");
    EXPECT_FALSE(m_connection->serverName().empty());
}

TEST(OdbcColumnKindTest, mapsServerTypesTheDriverCannotShow)
{
    struct Case {
        int sqlType;
        int scale;
        odbc::ColumnKind expected;
    };
    // A decimal of scale 4 or a numeric of scale 0 maps to Currency; other scales map to Double.
    // Wide text and GUID columns are read as Text.
    const odbc::ColumnKind currency{ValueType::Currency, odbc::Fetch::Currency};
    const odbc::ColumnKind number{ValueType::Double, odbc::Fetch::Double};
    const odbc::ColumnKind text{ValueType::Text, odbc::Fetch::Text};
    const std::vector<Case> cases = {
        {SQL_DECIMAL, 4, currency}, // money, smallmoney
        {SQL_NUMERIC, 0, currency}, {SQL_DECIMAL, 5, number}, {SQL_NUMERIC, 10, number}, {SQL_WVARCHAR, 0, text},
        {SQL_WLONGVARCHAR, 0, text}, {SQL_GUID, 0, text},
        {-154, 7, {ValueType::DateTime, odbc::Fetch::Time}}, // time(7)
        {-155, 7, {ValueType::DateTime, odbc::Fetch::DateTime}}, // datetimeoffset
    };
    for (const Case& c : cases)
        EXPECT_EQ(odbc::columnKind(c.sqlType, c.scale), c.expected) << c.sqlType << "," << c.scale;
}

TEST(OdbcCurrencyTextTest, readsDecimalTextExactly)
{
    // Values are held in ten-thousandths and rounded half away from zero: 1.23456 gives 12346 and
    // -1.23455 gives -12346. The INT64 limits are accepted exactly, while one past the maximum, an
    // exponent, a lone sign and an empty string give no value.
    const std::vector<std::pair<std::string, std::optional<int64_t>>> cases = {
        {"1234.5000", 12345000},
        {"-0.5000", -5000},
        {".5", 5000},
        {"12", 120000},
        {"1.23456", 12346},
        {"-1.23455", -12346},
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"922337203685477.5808", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1e5", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto amount = odbc::parseCurrency(text);
        EXPECT_EQ(amount ? std::optional(amount->tenThousandths) : std::nullopt, expected) << text;
    }
    // currencyText writes the sign and exactly four decimal places, INT64_MIN included.
    EXPECT_EQ(odbc::currencyText(Currency{-5000}), "-0.5000");
    EXPECT_EQ(odbc::currencyText(Currency{12345678}), "1234.5678");
    EXPECT_EQ(odbc::currencyText(Currency{INT64_MIN}), "-922337203685477.5808");
}

TEST(OdbcMessageTest, stripsDriverTagsOnly)
{
    // Only the leading run of bracketed tags is removed; a bracket later in the text stays.
    EXPECT_EQ(
        odbc::stripDriverTags("[unixODBC][FreeTDS][SQL Server]Invalid object name 'x'."), "Invalid object name 'x'.");
    EXPECT_EQ(odbc::stripDriverTags("Column [Qty] is invalid"), "Column [Qty] is invalid");
}

TEST(OdbcConnectionStringTest, findsPartsAndAddsUtf8ForFreeTds)
{
    // A key is found regardless of case and with spaces around it trimmed. A braced value may hold
    // ";" and uses "}}" for "}". A missing key gives an empty string.
    const std::string tds = "Driver=FreeTDS; Server = db-host\\SQL;PWD={a;b}}c};Port=1433";
    EXPECT_EQ(odbc::connectionStringPart(tds, "server"), "db-host\\SQL");
    EXPECT_EQ(odbc::connectionStringPart(tds, "PWD"), "a;b}c");
    EXPECT_EQ(odbc::connectionStringPart(tds, "Port"), "1433");
    EXPECT_EQ(odbc::connectionStringPart(tds, "Database"), "");
    // FreeTDS reads this password as "a}b;Port=1;c": its "Port=1" is no part of the string.
    EXPECT_EQ(odbc::connectionStringPart("Driver=FreeTDS;PWD={a}b;Port=1;c};Port=1433", "Port"), "1433");

    // ClientCharset=UTF-8 is added only to a FreeTDS string that has none. No second ";" is added
    // after a trailing one, a charset already given is kept, and other drivers' strings are
    // returned unchanged.
    EXPECT_EQ(odbc::withUtf8ClientCharset(tds), tds + ";ClientCharset=UTF-8");
    EXPECT_EQ(odbc::withUtf8ClientCharset("Driver=FreeTDS;Server=h;"), "Driver=FreeTDS;Server=h;ClientCharset=UTF-8");
    EXPECT_EQ(odbc::withUtf8ClientCharset("Driver=FreeTDS;ClientCharset=ISO-8859-1"),
        "Driver=FreeTDS;ClientCharset=ISO-8859-1");
    EXPECT_EQ(odbc::withUtf8ClientCharset("Driver=SQLite3;Database=x"), "Driver=SQLite3;Database=x");
}

} // namespace
} // namespace db
