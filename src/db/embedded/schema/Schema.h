#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace db::embedded::schema {

/** The schema version this program writes, kept in each database as PRAGMA user_version: 1 the first tables and
 *  indexes; 2 the request list's status index and the number-draw index. 0 is a database made before versions were
 *  kept (version 1, or 2 without its number). */
inline constexpr int kSchemaVersion = 2;

/** The four databases of a server, in the order they are attached: INVENTORY, PASSWORD, PATIENT_DATA, Build_File. */
const std::vector<std::string>& databaseNames();

/** The SQLite script that creates the tables and indexes of a database (name compared case-insensitively).
 *  Throws db::Error for an unknown name. */
std::string_view script(std::string_view databaseName);

/** The file that holds a database of the server in folder: folder/NAME.db, by its absolute path (a plain file
 *  name to SQLite, whatever characters the folder's name holds). */
std::filesystem::path databaseFile(const std::filesystem::path& folder, const std::string& databaseName);

/** Creates the tables and indexes of a database in the main schema of db, at kSchemaVersion, in one transaction. The
 * collation TSQL_CI must already be registered on db. Throws db::Error when a statement fails; db is then unchanged. */
void createDatabase(sqlite3* db, const std::string& databaseName);

/** Called on each new database file before its tables are created; registers what the tables need (TSQL_CI). */
using PrepareConnection = std::function<void(sqlite3*)>;

/** Creates the four database files of a new server in folder (created when missing), each with its tables, in WAL
 *  mode. Refuses a folder that already holds one of the files. Throws db::Error on failure. */
void createServer(const std::filesystem::path& folder, const PrepareConnection& prepare);

} // namespace db::embedded::schema
