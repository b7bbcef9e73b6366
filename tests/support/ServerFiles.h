#pragma once

// A server folder's database files read and changed directly, as a program other than the server would: every
// row table by table, the schema version each database records, and a folder turned back into the one an earlier
// version of the program made. No widgets, so the tests of db and of invsql use it.

#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace serverfiles {

/** One database file of a folder, opened with the server's collation and functions (its indexes use them). */
class DatabaseFile {
public:
    DatabaseFile(const std::filesystem::path& folder, const std::string& database)
    {
        const auto file = db::embedded::schema::databaseFile(folder, database);
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << file;
        m_handle.reset(raw);
        db::embedded::tsql::registerFunctions(raw);
    }

    void run(const std::string& sql)
    {
        EXPECT_EQ(sqlite3_exec(m_handle.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(m_handle.get());
    }

    /** The rows of a query, each its values joined by "|" (NULL for a Null). */
    std::vector<std::string> rows(const std::string& sql)
    {
        std::vector<std::string> result;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_handle.get(), sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(m_handle.get());
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row += (i ? "|" : "") + std::string(text ? text : "NULL");
            }
            result.push_back(row);
        }
        sqlite3_finalize(statement);
        return result;
    }

    std::string text(const std::string& sql)
    {
        const auto all = rows(sql);
        return all.empty() ? std::string() : all.front();
    }

private:
    struct Closer {
        void operator()(sqlite3* handle) const { sqlite3_close(handle); }
    };
    std::unique_ptr<sqlite3, Closer> m_handle;
};

/** Every row of every table of the four databases, by "DATABASE.table", each table's rows sorted. SQLite's own
 *  tables (statistics) are left out. */
inline std::map<std::string, std::vector<std::string>> everyTable(const std::filesystem::path& folder)
{
    std::map<std::string, std::vector<std::string>> tables;
    for (const auto& database : db::embedded::schema::databaseNames()) {
        DatabaseFile file(folder, database);
        for (const auto& table :
            file.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")) {
            auto rows = file.rows("SELECT * FROM \"" + table + "\"");
            std::sort(rows.begin(), rows.end());
            tables[database + "." + table] = rows;
        }
    }
    return tables;
}

inline int schemaVersion(const std::filesystem::path& folder, const std::string& database)
{
    return std::stoi(DatabaseFile(folder, database).text("PRAGMA user_version"));
}

/** The indexes schema version 2 added to the tables of version 1. */
inline const std::vector<std::string> kVersion2Indexes = {"ixInvWithdrawRequestStatus", "ixInvWithdrawRequestNumber"};

/** Turns a server folder into the one the program made before it recorded schema versions: version 1's schema
 *  is this one without version 2's indexes, and no database records a version. */
inline void makeUnversionedVersion1(const std::filesystem::path& folder)
{
    for (const auto& database : db::embedded::schema::databaseNames()) {
        DatabaseFile file(folder, database);
        if (database == "INVENTORY") {
            for (const auto& index : kVersion2Indexes)
                file.run("DROP INDEX " + index);
        }
        file.run("PRAGMA user_version = 0");
    }
}

inline bool holdsIndex(const std::filesystem::path& folder, const std::string& index)
{
    return DatabaseFile(folder, "INVENTORY").text("SELECT count(*) FROM sqlite_master WHERE name = '" + index + "'")
        == "1";
}

} // namespace serverfiles
