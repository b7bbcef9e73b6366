#pragma once

#include "db/Connection.h"
#include "db/embedded/SqliteSupport.h"
#include "db/embedded/StepRunner.h"
#include "db/embedded/tsql/Catalog.h"
#include "db/embedded/tsql/Functions.h"
#include "db/embedded/tsql/Translator.h"

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db::embedded {

/** The embedded server: a folder holding the databases INVENTORY, PASSWORD, PATIENT_DATA and Build_File, one SQLite
 *  file each, reached together through one SQLite connection (and others for results left open for fetchMore).
 *  Statements are T-SQL, translated to SQLite; the suite's stored procedures and functions are part of the server.
 *  Several programs may share a folder. */
class EmbeddedConnection : public Connection {
public:
    /** The four databases of a server, in the order their files are made. */
    static constexpr std::array<std::string_view, 4> databaseNames
        = {"INVENTORY", "PASSWORD", "PATIENT_DATA", "Build_File"};

    /** Whether CREATE and DROP may run: the program's connections refuse them; test fixtures and
     *  `invsql --allow-ddl` open a connection that allows them. */
    enum class SchemaChanges { Refused, Allowed };

    /** Whether opening a folder of an older schema version upgrades it: the program's connections do; invsql
     *  opens a folder as it is, so that an administrator can mend what stops an upgrade, and upgrades on demand. */
    enum class Upgrade { OnOpen, Never };

    /** Opens the server in an existing folder; the default database is INVENTORY. functions gives GETDATE() its
     *  clock. Throws Error naming the folder or database file that is missing, cannot be read or is not a database;
     *  nothing is written to a folder that is not a server. A folder this account may not write opens for reading,
     *  and a change then fails with an Error that says so. A folder of a newer schema version than this program's
     *  is refused; one of an older version is upgraded (see upgrade()) unless upgradeOnOpen says Never or the
     *  folder is read-only. */
    explicit EmbeddedConnection(std::string folder, tsql::FunctionSettings functions = {},
        SchemaChanges schemaChanges = SchemaChanges::Refused, Upgrade upgradeOnOpen = Upgrade::OnOpen);
    ~EmbeddedConnection() override;

    /** Creates the folder (if needed) and the four databases in it, empty, at this program's schema version.
     *  Throws Error when the folder already holds one of them or a file cannot be made. */
    static void createServer(const std::string& folder);

    /** Brings the databases of an older schema version up to this program's, once, in one transaction under the
     *  server's write lock (another program opening the folder meanwhile waits, and then finds nothing to do).
     *  Returns a line per database upgraded saying what was added; none when the folder was current. Throws Error,
     *  with nothing changed, when the folder is read-only, when another program holds the write lock too long,
     *  or when stored rows cannot enter a new index (the message names them). */
    std::vector<std::string> upgrade();
    /** What opening the folder upgraded: upgrade()'s lines; none when it was current. */
    const std::vector<std::string>& upgradedOnOpen() const { return m_upgradedOnOpen; }

    /** Copies the server into copyFolder, a new or empty folder, through SQLite's online backup: the four
     *  databases as they stood at one moment, while other programs go on reading and writing. The copy is a server
     *  folder. Throws Error when copyFolder holds anything or cannot be written; the files made are removed. */
    void backup(const std::string& copyFolder);

    /** Starts a transaction over all four databases; throws Error when one is already open (they do not nest). */
    void beginTrans() override;
    /** Commits the open transaction; throws Error when none is open. */
    void commitTrans() override;
    /** Rolls back the open transaction; throws Error when none is open. */
    void rollbackTrans() override;
    /** Nothing more to take: the open transaction already holds the server's write lock, which excludes every other
     *  writer until it ends. */
    void lockExclusive(const std::string& resource) override;

    std::string defaultDatabase() const override { return m_defaultDatabase; }
    /** Makes unqualified names refer to another of the four databases (named in any case). Throws Error for an
     *  unknown database or while a transaction is open. */
    void setDefaultDatabase(const std::string& database) override;

    /** Runs SQLite's integrity and foreign-key checks on the four databases, with the server's collations and
     *  functions in place; returns each problem found, prefixed by its database. Empty when the folder is sound. */
    std::vector<std::string> checkIntegrity();

    /** The name of the server folder. */
    std::string serverName() const override;

    /** Stops the running statement (or fetch) at its next thousand SQLite instructions. A flag checked by the
     *  progress handler of every handle, not sqlite3_interrupt: that stays in effect while any statement of the
     *  handle is unfinished, and a result left open for fetchMore would then stop every later fetch. */
    void interrupt() override { m_stop = true; }

protected:
    Recordset doOpen(const std::string& sql, const std::vector<Parameter>& parameters) override;
    long doExecute(const std::string& sql, const std::vector<Parameter>& parameters) override;
    std::vector<StatementResult> doOpenResults(const std::string& sql) override;
    Recordset doOpenFetching(const std::string& sql, std::size_t rows) override;
    Recordset doOpenReadOnly(const std::string& sql) override;

private:
    /** What the authorizer learned about the statement being prepared. */
    struct StatementKind {
        bool changesRows = false;
        bool changesSchema = false;
    };
    /** Which results of a batch are kept: none (execute), the first with columns (open), all of them. */
    enum class Keep { None, First, All };
    struct BatchResult {
        std::vector<StatementResult> results;
        long rowsAffected = -1; // of the last statement that changed rows

        Recordset first() const { return results.empty() ? Recordset() : results.front().rows; }
        bool wants(Keep keep) const { return keep == Keep::All || (keep == Keep::First && results.empty()); }
    };

    BatchResult runBatch(const std::string& sql, const std::vector<Parameter>& parameters, Keep keep);
    embedded::StepRunner prepareBatch(sqlite3* handle, const std::string& sql, const std::vector<Parameter>& parameters,
        tsql::Plan plan = tsql::Plan::WholeResult);
    void runStatement(embedded::StepRunner& run, const tsql::Step& step, Keep keep, BatchResult& result);
    /** The results of a Call step: a procedure of the suite or a system procedure (sp_help …). */
    std::vector<Recordset> call(embedded::StepRunner& run, const tsql::Step& step);

    [[noreturn]] void rethrowInPlainWords() const;
    embedded::HandlePtr openHandle();
    sqlite3* reader();
    void attachDatabases(sqlite3* handle);
    void analyzeUnanalyzedDatabases();
    /** Takes the server's write lock for an upgrade or a backup, waiting longer than a statement does; what says
     *  what waits, in the message when another program holds the lock too long. */
    void beginAdministration(const std::string& what);
    void detachDatabases();
    bool inTransaction() const;
    void requireTransaction(bool open) const;

    static int progress(void* self);
    static int waitForLock(void* self, int calls);
    static int authorize(
        void* self, int action, const char* first, const char* second, const char* database, const char* trigger);

    std::filesystem::path m_folder;
    bool m_readOnly = false;
    tsql::FunctionSettings m_functions;
    embedded::HandlePtr m_handle;
    // Run the results left open for fetchMore: each holds its results' snapshot in its read transaction while
    // m_handle reads and writes the current database. Opened as needed, set up as m_handle is.
    std::vector<embedded::HandlePtr> m_readers;
    std::string m_defaultDatabase{databaseNames[0]};
    StatementKind m_preparing;
    int64_t m_rowCount = 0; // @@ROWCOUNT: the rows of the last statement, kept from batch to batch
    std::atomic<bool> m_stop = false; // set by interrupt(); cleared as each call starts
    // How long a statement waits for another program's lock, and when the present wait began; every handle's wait,
    // as its statements run one at a time.
    std::chrono::milliseconds m_lockWait;
    std::chrono::steady_clock::time_point m_waitStarted;
    std::unique_ptr<tsql::SqliteCatalog> m_catalog;
    std::unique_ptr<tsql::Translator> m_translator;
    std::vector<std::string> m_upgradedOnOpen;
};

} // namespace db::embedded
