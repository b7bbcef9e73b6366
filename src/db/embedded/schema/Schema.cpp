/*
 * Creates the SQLite files of a new server and looks up each database's creation script by name.
 * createServer makes the folder and refuses it if any database file already exists. For each name
 * from databaseNames, it then opens a new file, runs the caller's prepare hook, switches to WAL
 * and calls createDatabase. createDatabase runs the script and stamps kSchemaVersion as
 * user_version in one transaction. Failures become db::Error with SQLite's extended error code.
 */
#include "db/embedded/schema/Schema.h"

#include "db/Error.h"
#include "db/embedded/schema/SchemaScripts.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace db::embedded::schema {

namespace {

const char* const kSource = "schema";

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

[[noreturn]] void fail(sqlite3* db, const std::string& what)
{
    // db is null when sqlite3_open_v2 could not allocate a handle at all, so there is no message
    // to read and the code falls back to SQLITE_ERROR.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    throw db::Error::fromServer(kSource, what + ": " + message, code);
}

void exec(sqlite3* db, const char* sql, const std::string& what)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return;
    // sqlite3_exec may leave message null, so the connection's last error message is used instead;
    // message is freed before the throw.
    std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw db::Error::fromServer(kSource, what + ": " + text, sqlite3_extended_errcode(db));
}

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

} // namespace

const std::vector<std::string>& databaseNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        for (const auto& entry : detail::scripts())
            result.emplace_back(entry.database);
        return result;
    }();
    return names;
}

std::string_view script(std::string_view databaseName)
{
    for (const auto& entry : detail::scripts()) {
        if (equalsIgnoreCase(entry.database, databaseName))
            return entry.sql;
    }
    throw db::Error(0, kSource, "Unknown database '" + std::string(databaseName) + "'.");
}

std::filesystem::path databaseFile(const std::filesystem::path& folder, const std::string& databaseName)
{
    // Absolute, so that SQLite never reads a folder named like "file:x?mode=memory" as a URI.
    return std::filesystem::absolute(folder) / (databaseName + ".db");
}

void createDatabase(sqlite3* db, const std::string& databaseName)
{
    const std::string sql(script(databaseName));
    // BEGIN comes first so that the tables and the user_version stamp commit together; on any
    // failure the ROLLBACK below undoes both, and its own result is ignored so the original error
    // is rethrown.
    exec(db, "BEGIN", "Cannot start creating " + databaseName);
    try {
        exec(db, sql.c_str(), "Cannot create the tables of " + databaseName);
        exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(),
            "Cannot record the schema version of " + databaseName);
        exec(db, "COMMIT", "Cannot create the tables of " + databaseName);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void createServer(const std::filesystem::path& folder, const PrepareConnection& prepare)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw db::Error(0, kSource, "Cannot create the folder " + folder.string() + ": " + error.message());

    // Every file is checked before any is created, so a clash on one name leaves the folder
    // without new files.
    for (const auto& name : databaseNames()) {
        if (std::filesystem::exists(databaseFile(folder, name)))
            throw db::Error(0, kSource, "The folder " + folder.string() + " already holds a server (" + name + ").");
    }

    for (const auto& name : databaseNames()) {
        const auto file = databaseFile(folder, name);
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Owns the handle from here on: sqlite3_open_v2 can hand back a handle even when it fails,
        // and fail throws, so closing cannot depend on reaching the end.
        std::unique_ptr<sqlite3, Closer> db(raw);
        if (rc != SQLITE_OK)
            fail(raw, "Cannot create " + file.string());
        // prepare runs before the script because the tables need what it registers, such as the
        // TSQL_CI collation.
        if (prepare)
            prepare(db.get());
        // WAL lets several readers work while one writer posts; the mode is kept in the file.
        exec(db.get(), "PRAGMA journal_mode=WAL", "Cannot set up " + file.string());
        createDatabase(db.get(), name);
    }
}

} // namespace db::embedded::schema
