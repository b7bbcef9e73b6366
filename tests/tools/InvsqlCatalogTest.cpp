// The catalog views and system procedures of the embedded server on the demo hospital, each compared with what
// the database files hold as SQLite reads them.
#include "db/Error.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/procedures/Procedures.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/tsql/Functions.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;
using Names = std::multiset<std::string>;

/** Reads one database file of the server as SQLite itself sees it. */
class RawDatabase {
public:
    // Opened read-only, so these reads leave the file exactly as the server wrote it.
    explicit RawDatabase(const fs::path& file)
    {
        sqlite3_open_v2(file.c_str(), &m_handle, SQLITE_OPEN_READONLY, nullptr);
    }
    ~RawDatabase() { sqlite3_close(m_handle); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    /** The first column of every row of a query, with its one text parameter. */
    Names texts(const std::string& sql, const std::string& parameter = {}) const
    {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_handle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        // An empty parameter binds nothing; SQLite then treats an unbound ?1 as NULL, so only
        // queries without a ?1 should pass no parameter.
        if (!parameter.empty())
            sqlite3_bind_text(statement, 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
        Names names;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            // A NULL first column counts as "", and because Names is a multiset, duplicate names
            // are kept and compared by count.
            names.insert(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(statement);
        return names;
    }

    Names objects(const char* type) const
    {
        // The ESCAPE makes the underscore literal, so only names starting with "sqlite_" (SQLite's
        // internal tables) are dropped; a plain LIKE 'sqlite_%' would read _ as any one character.
        return texts("SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", type);
    }

private:
    sqlite3* m_handle = nullptr;
};

// One demo server is built per suite and shared by its tests, while each test gets a fresh raw
// reader and server connection on it, so a USE in one test cannot leak into another.
class InvsqlCatalog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The random number in the folder name keeps two runs of the suite at once from sharing a
        // folder.
        s_folder
            = new fs::path(fs::temp_directory_path() / ("invreq-catalog-" + std::to_string(std::random_device{}())));
        db::embedded::schema::DemoOptions options;
        options.scale = 1;
        // The hook registers the server's functions on each handle the demo build opens, since the
        // schema's indexes use them.
        db::embedded::schema::createDemoServer(
            *s_folder, options, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*s_folder);
        delete s_folder;
    }

    /** The first column of the result of a statement (its result number `which`), as texts. */
    Names column(const std::string& sql, std::size_t which = 0, std::size_t column = 0)
    {
        // Runs the statement, takes result number `which` and collects column `column` of each of
        // its rows as text. For example, column("EXEC sp_tables", 0, 2) reads the third column of
        // the first result.
        const auto results = m_server.openResults(sql);
        EXPECT_GT(results.size(), which) << sql;
        Names names;
        // When the statement returned fewer results, the EXPECT above records the failure and the
        // empty set returned here makes the comparison that follows fail too, instead of indexing
        // past the end.
        if (results.size() <= which)
            return names;
        for (const auto& row : results[which].rows.rows())
            names.insert(row.at(column).toText());
        return names;
    }

    static fs::path* s_folder;
    // These initialisers read *s_folder, so they depend on SetUpTestSuite having run before any
    // fixture of the suite is built.
    RawDatabase m_inventory{*s_folder / "INVENTORY.db"};
    db::embedded::EmbeddedConnection m_server{s_folder->string()};
};

fs::path* InvsqlCatalog::s_folder = nullptr;

TEST_F(InvsqlCatalog, everyViewAndProcedureListsTheTablesTheDatabaseHolds)
{
    const Names tables = m_inventory.objects("table");
    // Guards against an empty demo server, where every comparison below would pass on two empty
    // sets.
    ASSERT_GT(tables.size(), 20U);
    EXPECT_EQ(column("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE'"), tables);
    EXPECT_EQ(column("SELECT name FROM sys.tables"), tables);
    EXPECT_EQ(column("SELECT name FROM sys.objects WHERE type = 'U'"), tables);
    // sp_tables reports the table name in its third column.
    EXPECT_EQ(column("EXEC sp_tables", 0, 2), tables);
    // With an argument, sp_tables filters names like LIKE, so its list must match SQLite's own
    // LIKE on the same pattern.
    EXPECT_EQ(column("sp_tables 'tbInvLoc%'", 0, 2),
        m_inventory.texts("SELECT name FROM sqlite_master WHERE name LIKE 'tbInvLoc%' AND type = 'table'"));
    // With no argument, sp_help lists every table together with every procedure and function the
    // server knows.
    EXPECT_EQ(column("sp_help"), [&] {
        Names all = tables;
        for (const auto& p : db::embedded::procedures::allProcedures())
            all.insert(std::string(p.name));
        for (const auto& f : db::embedded::procedures::allFunctions())
            all.insert(std::string(f.name));
        return all;
    }());
    EXPECT_EQ(column("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.VIEWS"), m_inventory.objects("view"));
}

TEST_F(InvsqlCatalog, columnsAndIndexesOfEveryTableAreTheSchemasOwn)
{
    for (const std::string& table : m_inventory.objects("table")) {
        SCOPED_TRACE(table);
        const Names columns = m_inventory.texts("SELECT name FROM pragma_table_info(?1)", table);
        const Names notNull = m_inventory.texts("SELECT name FROM pragma_table_info(?1) WHERE \"notnull\"", table);
        const std::string where = " WHERE t.name = '" + table + "'";
        EXPECT_EQ(
            column("SELECT c.name FROM sys.columns AS c JOIN sys.tables AS t ON t.object_id = c.object_id" + where),
            columns);
        EXPECT_EQ(column("SELECT c.name FROM sys.columns AS c JOIN sys.tables AS t ON t.object_id = c.object_id" + where
                      + " AND c.is_nullable = 0"),
            notNull);
        EXPECT_EQ(
            column("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '" + table + "'"), columns);
        EXPECT_EQ(column("sp_columns '" + table + "'", 0, 3), columns);
        // sp_help on a table gives the table's columns in its second result.
        EXPECT_EQ(column("sp_help '" + table + "'", 1), columns);

        const Names indexes = m_inventory.texts("SELECT name FROM pragma_index_list(?1)", table);
        EXPECT_EQ(
            column("SELECT i.name FROM sys.indexes AS i JOIN sys.tables AS t ON t.object_id = i.object_id" + where),
            indexes);
        EXPECT_EQ(column("sp_helpindex '" + table + "'"), indexes);
        Names keys;
        for (const std::string& index : indexes) {
            // group_concat returns a single row holding the index's columns in key order, joined
            // by ", ": an index on A then B gives "A, B". The loop keeps that one row.
            std::string list;
            for (const std::string& key : m_inventory.texts(
                     "SELECT group_concat(name, ', ') FROM (SELECT name FROM pragma_index_info(?1) ORDER BY seqno)",
                     index))
                list = key;
            keys.insert(list);
        }
        // sp_helpindex's third column holds each index's key list in that same form.
        EXPECT_EQ(column("sp_helpindex '" + table + "'", 0, 2), keys);
    }
}

TEST_F(InvsqlCatalog, proceduresAndTheirParametersAreTheServersOwn)
{
    Names procedures;
    for (const auto& procedure : db::embedded::procedures::allProcedures()) {
        procedures.insert(std::string(procedure.name));
        SCOPED_TRACE(procedure.name);
        // Every parameter the procedure takes is listed, and no more.
        EXPECT_EQ(column("SELECT PARAMETER_NAME FROM INFORMATION_SCHEMA.PARAMETERS WHERE SPECIFIC_NAME = '"
                      + std::string(procedure.name) + "'")
                      .size(),
            static_cast<std::size_t>(procedure.maxArguments));
        // sp_helptext must return the procedure's description as a "-- " line exactly once.
        const Names text = column("sp_helptext '" + std::string(procedure.name) + "'");
        EXPECT_EQ(text.count("-- " + std::string(procedure.description)), 1U);
    }
    EXPECT_EQ(column("SELECT name FROM sys.procedures"), procedures);
    EXPECT_EQ(
        column("SELECT ROUTINE_NAME FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_TYPE = 'PROCEDURE'"), procedures);
    // Only the number of functions is compared, not their names.
    EXPECT_EQ(column("SELECT ROUTINE_NAME FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_TYPE = 'FUNCTION'").size(),
        db::embedded::procedures::allFunctions().size());
    // For a procedure, sp_help's second result lists its parameter names, just as it lists a
    // table's columns.
    EXPECT_EQ(column("sp_help 'sp_Inv_SearchItem_In_Invent'", 1), (Names{"@ItemID", "@LocationID"}));
    // On another database the suite's procedures are not listed, as on SQL Server.
    EXPECT_EQ(column("SELECT name FROM PASSWORD.sys.procedures"), Names{});
}

TEST_F(InvsqlCatalog, databasesUseAndDbName)
{
    EXPECT_EQ(column("SELECT name FROM sys.databases"), Names({"INVENTORY", "PASSWORD", "PATIENT_DATA", "Build_File"}));
    EXPECT_EQ(column("SELECT DB_NAME()"), Names{"INVENTORY"});
    // USE changes the database for the rest of the batch and stays in effect on the connection, as
    // the next line checks.
    EXPECT_EQ(column("USE PASSWORD; SELECT DB_NAME()"), Names{"PASSWORD"});
    EXPECT_EQ(m_server.defaultDatabase(), "PASSWORD");
    const RawDatabase password(*s_folder / "PASSWORD.db");
    // Once PASSWORD is current, unqualified catalog views and procedures read PASSWORD's file
    // rather than INVENTORY's.
    EXPECT_EQ(column("SELECT name FROM sys.tables"), password.objects("table"));
    EXPECT_EQ(column("sp_tables", 0, 2), password.objects("table"));
    // Switching back shows that USE works in both directions on the same connection.
    m_server.openResults("USE INVENTORY");
    EXPECT_EQ(m_server.defaultDatabase(), "INVENTORY");
}

TEST_F(InvsqlCatalog, theProceduresRefuseWhatIsNotThere)
{
    const struct {
        const char* statement;
        const char* message;
    } cases[] = {
        {"sp_help 'tbNowhere'", "The object 'tbNowhere' does not exist in database 'INVENTORY'"},
        {"sp_helptext 'tbInvLocation'", "There is no text for object 'tbInvLocation'."},
        {"sp_helpindex 'sp_Inv_UserLocation'", "does not exist in database 'INVENTORY'"},
        {"sp_columns", "Procedure sp_columns expects 1 arguments"},
        {"sp_who", "Could not find stored procedure 'sp_who'."},
        {"USE master", "Database 'master' does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        // Each statement must throw db::Error, and its description only has to contain the
        // expected fragment.
        try {
            m_server.openResults(c.statement);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
        }
    }
}

} // namespace
