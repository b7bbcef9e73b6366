#include "db/embedded/SchemaUpgrade.h"

#include "db/embedded/SqliteSupport.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"

#include <algorithm>

namespace db::embedded {

namespace {

/** How many of the rows a new index refuses are named; the rest are counted. */
constexpr int kRowsNamed = 10;

std::string schemaName(const std::string& name) { return "\"" + name + "\""; }

int userVersion(sqlite3* handle, const std::string& database)
{
    return std::stoi(queryText(handle, "PRAGMA " + schemaName(database) + ".user_version"));
}

bool holds(sqlite3* handle, const std::string& database, const char* type, const std::string& name)
{
    return queryText(handle,
               "SELECT count(*) FROM " + schemaName(database) + ".sqlite_master WHERE type = " + quoted(type)
                   + " AND name = " + quoted(name))
        != "0";
}

/** An index of a database's creation script, as SQLite keeps its statement: CREATE INDEX name ON table (keys)
 *  [WHERE condition]. */
struct ScriptIndex {
    std::string name;
    std::string table;
    std::string sql;

    std::string keys() const
    {
        const auto open = sql.find('(');
        int depth = 0;
        auto close = open;
        for (; close < sql.size(); ++close) {
            depth += sql[close] == '(' ? 1 : sql[close] == ')' ? -1 : 0;
            if (depth == 0)
                break;
        }
        return sql.substr(open + 1, close - open - 1);
    }
    std::string condition() const
    {
        const auto where = sql.rfind(" WHERE ");
        return where == std::string::npos || where < sql.rfind(')') ? std::string() : sql.substr(where + 7);
    }
};

// The script itself is the list of what a database should hold: it is run on an empty database in memory, and
// SQLite gives back each index's statement as written.
std::vector<ScriptIndex> scriptIndexes(const std::string& database)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open(":memory:", &raw);
    HandlePtr memory(raw);
    if (rc != SQLITE_OK)
        throw serverError(rc, "The schema of " + database + " cannot be read: out of memory.");
    tsql::registerFunctions(raw);
    schema::createDatabase(raw, database);
    std::vector<ScriptIndex> indexes;
    for (auto& row :
        queryRows(raw, "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
        indexes.push_back({row.at(0), row.at(1), row.at(2)});
    return indexes;
}

std::string describeRow(sqlite3_stmt* row)
{
    std::string text = "row " + std::to_string(sqlite3_column_int64(row, 0)) + " (";
    // The first columns of the suite's tables name a row: DocumentNumber and ItemID of a request line.
    for (int i = 1; i < std::min(sqlite3_column_count(row), 3); ++i) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
        text += std::string(i > 1 ? ", " : "") + sqlite3_column_name(row, i) + " "
            + (value ? quoted(value) : std::string("NULL"));
    }
    return text + ")";
}

// The rows whose keys the index cannot compute, each computed alone: a failing CREATE INDEX names none of them.
std::vector<std::string> refusedRows(sqlite3* handle, const std::string& database, const ScriptIndex& index)
{
    const std::string table = schemaName(database) + "." + schemaName(index.table);
    const std::string condition = index.condition();
    const StatementPtr rows
        = prepare(handle, "SELECT rowid, * FROM " + table + (condition.empty() ? "" : " WHERE " + condition));
    const StatementPtr probe = prepare(handle, "SELECT " + index.keys() + " FROM " + table + " WHERE rowid = ?");
    std::vector<std::string> refused;
    int count = 0;
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        sqlite3_bind_int64(probe.get(), 1, sqlite3_column_int64(rows.get(), 0));
        const int rc = sqlite3_step(probe.get());
        const std::string message = sqlite3_errmsg(handle);
        sqlite3_reset(probe.get());
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            continue;
        if (++count <= kRowsNamed)
            refused.push_back(describeRow(rows.get()) + ": " + message);
    }
    if (count > kRowsNamed)
        refused.push_back("and " + std::to_string(count - kRowsNamed) + " more");
    return refused;
}

void createIndex(
    sqlite3* handle, const std::string& database, const ScriptIndex& index, const std::filesystem::path& folder)
{
    const auto name = index.sql.find("INDEX ") + 6;
    const std::string sql = index.sql.substr(0, name) + schemaName(database) + "." + index.sql.substr(name);
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    const Error failure = sqliteError(handle);
    std::string text = "The server folder '" + folder.string() + "' cannot be upgraded to schema version "
        + std::to_string(schema::kSchemaVersion) + ": the new index " + index.name + " of " + database + "."
        + index.table;
    const auto refused = refusedRows(handle, database, index);
    if (refused.empty())
        throw Error(failure.number(), errorSource,
            text + " cannot be made: " + failure.description() + "\nNothing was changed.");
    text += " cannot take these rows:";
    for (const auto& row : refused)
        text += "\n  " + row;
    throw Error(failure.number(), errorSource,
        text
            + "\nNothing was changed. Correct them (invsql opens the folder without upgrading it), then open the "
              "folder again or run invsql --upgrade.");
}

/** Upgrades one database; says what it added. */
std::string upgradeDatabase(sqlite3* handle, const std::string& database, const std::filesystem::path& folder)
{
    // A database that keeps statistics gets the new indexes' at once: without them the planner would take an
    // equality on one to find ten rows. One that has none is analyzed whole as it opens.
    const bool analyzed = holds(handle, database, "table", "sqlite_stat1");
    std::string added;
    for (const auto& index : scriptIndexes(database)) {
        if (holds(handle, database, "index", index.name) || !holds(handle, database, "table", index.table))
            continue;
        createIndex(handle, database, index, folder);
        if (analyzed)
            run(handle, "ANALYZE " + schemaName(database) + "." + schemaName(index.name));
        added += (added.empty() ? "" : ", ") + index.name + " on " + index.table;
    }
    run(handle, "PRAGMA " + schemaName(database) + ".user_version = " + std::to_string(schema::kSchemaVersion));
    return added.empty() ? "nothing to add" : "added " + added;
}

} // namespace

void refuseNewerSchema(sqlite3* handle, const std::filesystem::path& folder)
{
    for (const auto& database : schema::databaseNames()) {
        const int version = userVersion(handle, database);
        if (version > schema::kSchemaVersion)
            throw serverError(SQLITE_CANTOPEN,
                "The server folder '" + folder.string() + "' was made by a newer version of the program: its database "
                    + database + " is at schema version " + std::to_string(version)
                    + ", and this program knows versions up to " + std::to_string(schema::kSchemaVersion)
                    + ". Open it with the newer program.");
    }
}

bool needsUpgrade(sqlite3* handle)
{
    for (const auto& database : schema::databaseNames()) {
        if (userVersion(handle, database) < schema::kSchemaVersion)
            return true;
    }
    return false;
}

std::vector<std::string> upgradeSchema(sqlite3* handle, const std::filesystem::path& folder)
{
    std::vector<std::string> done;
    for (const auto& database : schema::databaseNames()) {
        const int version = userVersion(handle, database);
        if (version < schema::kSchemaVersion)
            done.push_back(database + ": schema version " + std::to_string(version) + " to "
                + std::to_string(schema::kSchemaVersion) + ", " + upgradeDatabase(handle, database, folder));
    }
    return done;
}

} // namespace db::embedded
