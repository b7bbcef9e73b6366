#include "db/embedded/EmbeddedConnection.h"

#include "db/embedded/ServerFolder.h"

#include <system_error>

namespace db::embedded {

namespace {

void makeEmptyFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw serverError(SQLITE_CANTOPEN, "The folder '" + folder.string() + "' cannot be made: " + error.message());
    if (!std::filesystem::is_empty(folder, error) || error)
        throw serverError(SQLITE_CANTOPEN,
            "The folder '" + folder.string() + "' is not empty: a backup goes into a new or empty folder.");
}

// SQLite's online backup copies the pages of the snapshot source holds open, the write-ahead log's included, while
// other programs go on writing.
void copyDatabase(sqlite3* source, const std::string& database, const std::filesystem::path& file)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    HandlePtr copy(raw);
    if (rc != SQLITE_OK)
        throw raw ? sqliteError(raw) : serverError(rc, "The file '" + file.string() + "' cannot be made.");
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", source, database.c_str());
    if (!backup)
        throw sqliteError(raw);
    sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK)
        throw sqliteError(raw);
}

} // namespace

void EmbeddedConnection::backup(const std::string& copyFolder)
{
    requireTransaction(false);
    const std::filesystem::path copy(copyFolder);
    makeEmptyFolder(copy);
    const HandlePtr snapshot = openHandle();
    // The four databases are copied as they stood at one moment: the snapshot's reads begin under the write lock,
    // so no program commits between them, and the lock is let go before the copying starts.
    if (!m_readOnly)
        beginAdministration("The server folder '" + m_folder.string() + "' is copied at a moment no program writes");
    try {
        run(snapshot.get(), "BEGIN");
        for (auto name : databaseNames)
            queryText(snapshot.get(), "SELECT count(*) FROM \"" + std::string(name) + "\".sqlite_master");
    } catch (...) {
        if (!m_readOnly)
            sqlite3_exec(m_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (!m_readOnly)
        run(m_handle.get(), "ROLLBACK");
    try {
        for (auto name : databaseNames)
            copyDatabase(snapshot.get(), std::string(name), databaseFile(copy, name));
    } catch (...) {
        std::error_code ignored;
        for (auto name : databaseNames)
            std::filesystem::remove(databaseFile(copy, name), ignored);
        throw;
    }
}

} // namespace db::embedded
