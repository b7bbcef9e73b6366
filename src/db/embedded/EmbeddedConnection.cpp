#include "db/embedded/EmbeddedConnection.h"

#include "db/embedded/LocalFolder.h"
#include "db/embedded/ResultReader.h"
#include "db/embedded/SchemaUpgrade.h"
#include "db/embedded/ServerFolder.h"
#include "db/embedded/StatementFetcher.h"
#include "db/embedded/procedures/Procedures.h"
#include "db/embedded/schema/Schema.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace db::embedded {

namespace {

/** How long a statement waits for another program's lock on the same folder before it fails. */
constexpr std::chrono::milliseconds statementLockWait{5000};

/** How long an upgrade or a backup waits for another program's write lock: the other program may be upgrading the
 *  folder, which takes seconds on a large hospital. */
constexpr std::chrono::milliseconds administrationLockWait{30000};

/** How often a program waiting for a lock looks again. SQLite's own wait sleeps up to 100 ms between looks, so a
 *  workstation waiting while others save one after another could miss every moment the lock was free. */
constexpr std::chrono::milliseconds lockLookInterval{2};

/** How much of each database file is read through memory mapping. A search joins stock rows spread over the whole
 *  stock table; mapped pages come straight from the system's file cache, shared by every program on the folder,
 *  instead of a read call and a private copy per page. It is address space, not memory. */
constexpr long long mmapBytes = 1LL << 30;

/** How often a running statement looks whether interrupt() asked it to stop: a few microseconds of work. */
constexpr int stopCheckInstructions = 1000;

bool isSchemaChange(int action)
{
    return (action >= SQLITE_CREATE_INDEX && action <= SQLITE_CREATE_VIEW)
        || (action >= SQLITE_DROP_INDEX && action <= SQLITE_DROP_VIEW) || action == SQLITE_ALTER_TABLE
        || action == SQLITE_CREATE_VTABLE || action == SQLITE_DROP_VTABLE;
}

} // namespace

EmbeddedConnection::EmbeddedConnection(
    std::string folder, tsql::FunctionSettings functions, SchemaChanges schemaChanges, Upgrade upgradeOnOpen)
    : m_folder(std::move(folder))
    , m_functions(std::move(functions))
    , m_lockWait(statementLockWait)
{
    m_readOnly = checkServerFolder(m_folder, databaseNames) == FolderAccess::ReadOnly;
    m_handle = openHandle();
    refuseNewerSchema(m_handle.get(), m_folder);
    if (upgradeOnOpen == Upgrade::OnOpen && !m_readOnly)
        m_upgradedOnOpen = upgrade();
    analyzeUnanalyzedDatabases();
    m_catalog = std::make_unique<tsql::SqliteCatalog>(
        m_handle.get(), procedures::routineCatalog(), std::string(procedures::kRoutinesDatabase));
    m_translator = std::make_unique<tsql::Translator>(*m_catalog,
        tsql::DatabaseSettings{
            {databaseNames.begin(), databaseNames.end()}, m_defaultDatabase, schemaChanges == SchemaChanges::Allowed});
}

EmbeddedConnection::~EmbeddedConnection()
{
    // SQLite's advice for long-lived databases: before closing, refresh the statistics of the tables this
    // connection used whose indexes have none or which grew 25 times since. Best effort: a lock held by another
    // program only postpones it.
    sqlite3_exec(m_handle.get(), "PRAGMA optimize", nullptr, nullptr, nullptr);
}

// A handle as statements need it: the main schema an empty in-memory database, the four files attached under their
// own names (as URIs when the folder is read-only), the dialect's collation and functions, the suite's functions,
// the stop check and the authorizer.
HandlePtr EmbeddedConnection::openHandle()
{
    sqlite3* raw = nullptr;
    const int rc
        = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    HandlePtr handle(raw);
    if (rc != SQLITE_OK)
        throw raw ? sqliteError(raw) : serverError(rc, "The embedded server cannot start: out of memory.");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_handler(raw, &EmbeddedConnection::waitForLock, this);
    sqlite3_set_authorizer(raw, &EmbeddedConnection::authorize, this);
    sqlite3_progress_handler(raw, stopCheckInstructions, &EmbeddedConnection::progress, this);
    try {
        tsql::registerFunctions(raw, m_functions);
    } catch (const std::runtime_error& e) {
        throw serverError(SQLITE_ERROR, std::string("The embedded server cannot start: ") + e.what());
    }
    procedures::registerFunctions(raw);
    attachDatabases(raw);
    return handle;
}

// A handle for a result left open, with no read transaction of its own: statements on one handle share its snapshot,
// so a new result on the handle of one still open would see the database as it was when that one was opened. In
// write-ahead-log mode a reader's snapshot holds back neither m_handle nor another program's writes.
sqlite3* EmbeddedConnection::reader()
{
    for (const auto& handle : m_readers) {
        if (sqlite3_txn_state(handle.get(), nullptr) == SQLITE_TXN_NONE)
            return handle.get();
    }
    return m_readers.emplace_back(openHandle()).get();
}

int EmbeddedConnection::progress(void* self) { return static_cast<EmbeddedConnection*>(self)->m_stop ? 1 : 0; }

// Called by SQLite while another program holds the lock a statement needs, with the number of times it was called
// for this wait; 0 gives up, and the statement fails with SQLITE_BUSY.
int EmbeddedConnection::waitForLock(void* self, int calls)
{
    auto& connection = *static_cast<EmbeddedConnection*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (calls == 0)
        connection.m_waitStarted = now;
    if (now - connection.m_waitStarted >= connection.m_lockWait)
        return 0;
    std::this_thread::sleep_for(lockLookInterval);
    return 1;
}

void EmbeddedConnection::createServer(const std::string& folder)
{
    const std::filesystem::path path(folder);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw serverError(SQLITE_CANTOPEN, "The server folder '" + folder + "' cannot be made: " + error.message());
    embedded::requireLocalFolder(path);
    for (auto name : databaseNames) {
        if (std::filesystem::exists(databaseFile(path, name)))
            throw serverError(
                SQLITE_CANTOPEN, "The folder '" + folder + "' already holds the database " + std::string(name) + ".");
    }
    for (auto name : databaseNames) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(
            databaseFile(path, name).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        embedded::HandlePtr handle(raw);
        if (rc != SQLITE_OK)
            throw raw ? sqliteError(raw) : serverError(rc, "The database " + std::string(name) + " cannot be made.");
        // Write-ahead logging is kept in the file; it lets readers go on while another program writes.
        run(raw, "PRAGMA journal_mode=WAL");
        run(raw, "PRAGMA user_version = " + std::to_string(schema::kSchemaVersion));
    }
}

std::vector<std::string> EmbeddedConnection::upgrade()
{
    if (!needsUpgrade(m_handle.get()))
        return {};
    if (m_readOnly)
        throw serverError(SQLITE_READONLY,
            "The server folder '" + m_folder.string() + "' is read-only for this account: it cannot be upgraded.");
    beginAdministration("The server folder '" + m_folder.string() + "' must be upgraded to schema version "
        + std::to_string(schema::kSchemaVersion));
    try {
        auto done = upgradeSchema(m_handle.get(), m_folder);
        run(m_handle.get(), "COMMIT");
        if (m_catalog) {
            m_catalog->clear();
            m_translator->clearCache();
        }
        return done;
    } catch (...) {
        sqlite3_exec(m_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void EmbeddedConnection::beginAdministration(const std::string& what)
{
    requireTransaction(false);
    m_lockWait = administrationLockWait;
    const int rc = sqlite3_exec(m_handle.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    m_lockWait = statementLockWait;
    if ((rc & 0xFF) == SQLITE_BUSY)
        throw serverError(rc,
            what + ", but another program has held the folder's write lock for "
                + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(administrationLockWait).count())
                + " seconds. Try again when it has finished.");
    if (rc != SQLITE_OK)
        throw sqliteError(m_handle.get());
}

void EmbeddedConnection::beginTrans()
{
    requireTransaction(false);
    // IMMEDIATE takes the write lock now: a transaction that first reads and later writes could otherwise fail on
    // its first write when another program wrote in between, which no busy wait can cure.
    run(m_handle.get(), "BEGIN IMMEDIATE");
}

void EmbeddedConnection::commitTrans()
{
    requireTransaction(true);
    run(m_handle.get(), "COMMIT");
}

void EmbeddedConnection::rollbackTrans()
{
    requireTransaction(true);
    run(m_handle.get(), "ROLLBACK");
}

void EmbeddedConnection::lockExclusive(const std::string&) { requireTransaction(true); }

void EmbeddedConnection::setDefaultDatabase(const std::string& database)
{
    const auto found = std::find_if(databaseNames.begin(), databaseNames.end(),
        [&](std::string_view name) { return sqlite3_stricmp(std::string(name).c_str(), database.c_str()) == 0; });
    if (found == databaseNames.end())
        throw serverError(SQLITE_ERROR, "Database '" + database + "' does not exist.");
    if (*found == m_defaultDatabase)
        return;
    if (inTransaction())
        throw serverError(SQLITE_ERROR, "The default database cannot change while a transaction is open.");
    detachDatabases();
    m_defaultDatabase = std::string(*found);
    attachDatabases(m_handle.get());
    // Readers are opened again with the new order; results still open on one keep it until they end.
    m_readers.clear();
    m_translator->setDefaultDatabase(m_defaultDatabase);
}

std::string EmbeddedConnection::serverName() const
{
    auto path = m_folder.lexically_normal();
    if (!path.has_filename())
        path = path.parent_path();
    return path.filename().string();
}

Recordset EmbeddedConnection::doOpen(const std::string& sql, const std::vector<Parameter>& parameters)
{
    try {
        return stoppable(m_stop, [&] { return runBatch(sql, parameters, Keep::First).first(); });
    } catch (const Error&) {
        rethrowInPlainWords();
    }
}

long EmbeddedConnection::doExecute(const std::string& sql, const std::vector<Parameter>& parameters)
{
    try {
        return stoppable(m_stop, [&] { return runBatch(sql, parameters, Keep::None).rowsAffected; });
    } catch (const Error&) {
        rethrowInPlainWords();
    }
}

std::vector<StatementResult> EmbeddedConnection::doOpenResults(const std::string& sql)
{
    try {
        return stoppable(m_stop, [&] { return runBatch(sql, {}, Keep::All).results; });
    } catch (const Error&) {
        rethrowInPlainWords();
    }
}

// SQLite's query_only refuses every write of the batch, to the temporary schema too, with SQLITE_READONLY. It is set
// only for the query: the handle writes again afterwards, whether the query ran or failed.
Recordset EmbeddedConnection::doOpenReadOnly(const std::string& sql)
{
    run(m_handle.get(), "PRAGMA query_only = ON");
    struct Writable {
        sqlite3* handle;
        ~Writable() { sqlite3_exec(handle, "PRAGMA query_only = OFF", nullptr, nullptr, nullptr); }
    } writable{m_handle.get()};
    try {
        return stoppable(m_stop, [&] { return runBatch(sql, {}, Keep::First).first(); });
    } catch (const Error& e) {
        if ((e.number() & 0xFF) != SQLITE_READONLY)
            throw;
        throw Error(
            e.number(), e.source(), "The query would change the database; it may only read.", e.serverMessage());
    }
}

// SQLite says "attempt to write a readonly database"; the person is told which folder and what it means.
void EmbeddedConnection::rethrowInPlainWords() const
{
    try {
        throw;
    } catch (const Error& e) {
        if ((e.number() & 0xFF) != SQLITE_READONLY)
            throw;
        throw Error(e.number(), e.source(),
            "The server folder '" + m_folder.string()
                + "' is read-only for this account: it can be read, but nothing can be changed in it.",
            e.serverMessage());
    }
}

// One query leaves its statement open on a reader for the rows after the first; a batch of several steps is read
// whole. Inside a transaction the query is read whole on the main handle, where it sees the transaction's changes.
Recordset EmbeddedConnection::doOpenFetching(const std::string& sql, std::size_t rows)
{
    return stoppable(m_stop, [&] {
        if (inTransaction())
            return runBatch(sql, {}, Keep::First).first();
        sqlite3* handle = reader();
        StepRunner run = prepareBatch(handle, sql, {}, tsql::Plan::FirstRows);
        if (run.steps().size() != 1 || run.steps()[0].kind != tsql::StepKind::Statement || !run.steps()[0].returnsRows)
            return runBatch(sql, {}, Keep::First).first();
        const tsql::Step& step = run.steps()[0];
        auto rest = std::make_shared<StatementFetcher>(
            runningLock(), m_stop, handle, run.prepare(step), StepRunner::resultColumns(step));
        std::vector<Recordset::Row> first = rest->fetch(rows);
        std::vector<Column> columns = rest->columns(first);
        m_rowCount = static_cast<int64_t>(first.size());
        if (first.size() < rows)
            return Recordset(std::move(columns), std::move(first));
        return Recordset(std::move(columns), std::move(first), std::move(rest));
    });
}

EmbeddedConnection::BatchResult EmbeddedConnection::runBatch(
    const std::string& sql, const std::vector<Parameter>& parameters, Keep keep)
{
    BatchResult result;
    StepRunner run = prepareBatch(m_handle.get(), sql, parameters);
    for (const tsql::Step& step : run.steps()) {
        switch (step.kind) {
        case tsql::StepKind::Statement:
            runStatement(run, step, keep, result);
            break;
        case tsql::StepKind::Declare:
            run.declare(step);
            break;
        case tsql::StepKind::Assign:
            run.assign(step);
            m_rowCount = 1; // SET @v = … sets @@ROWCOUNT to 1, as on SQL Server
            run.setRowCount(1);
            break;
        case tsql::StepKind::Use:
            setDefaultDatabase(step.database);
            break;
        case tsql::StepKind::Call:
            for (Recordset& called : call(run, step)) {
                if (called.fieldCount() > 0 && result.wants(keep))
                    result.results.push_back({std::move(called)});
            }
            break;
        }
    }
    return result;
}

// The one place where statement text becomes SQLite statements: the T-SQL batch is translated into steps, and
// nothing outside the dialect's subset reaches SQLite.
StepRunner EmbeddedConnection::prepareBatch(
    sqlite3* handle, const std::string& sql, const std::vector<Parameter>& parameters, tsql::Plan plan)
{
    try {
        StepRunner run(handle, m_translator->translate(sql, plan), parameters);
        run.setRowCount(m_rowCount);
        return run;
    } catch (const tsql::TranslateError& e) {
        throw Error::fromServer(embedded::errorSource, e.what(), SQLITE_ERROR);
    } catch (const std::runtime_error& e) {
        // The catalog could not be read.
        throw serverError(SQLITE_ERROR, e.what());
    }
}

void EmbeddedConnection::runStatement(StepRunner& run, const tsql::Step& step, Keep keep, BatchResult& result)
{
    m_preparing = {};
    StatementPtr statement = run.prepare(step);
    const StatementKind kind = m_preparing;
    int64_t rows = 0;
    if (step.returnsRows && result.wants(keep)) {
        result.results.push_back(
            {embedded::readResult(m_handle.get(), statement.get(), StepRunner::resultColumns(step))});
        rows = static_cast<int64_t>(result.results.back().rows.recordCount());
    } else {
        rows = embedded::runToEnd(m_handle.get(), statement.get());
    }
    if (kind.changesSchema) {
        // Translations expand * and know column types: both go stale with the schema.
        m_catalog->clear();
        m_translator->clearCache();
    } else if (kind.changesRows) {
        rows = sqlite3_changes64(m_handle.get());
        result.rowsAffected = static_cast<long>(rows);
        if (keep == Keep::All)
            result.results.push_back({{}, result.rowsAffected});
    }
    m_rowCount = rows;
    run.setRowCount(rows);
}

std::vector<Recordset> EmbeddedConnection::call(StepRunner& run, const tsql::Step& step)
{
    procedures::Context context(m_handle.get());
    if (const procedures::Procedure* procedure = procedures::findProcedure(step.procedure))
        return {procedure->call(context, run.arguments(step))};
    if (const procedures::SystemProcedure* system = procedures::findSystemProcedure(step.procedure))
        return system->call(context, run.arguments(step));
    throw Error::fromServer(
        embedded::errorSource, "Could not find stored procedure '" + step.procedure + "'.", SQLITE_ERROR);
}

void EmbeddedConnection::attachDatabases(sqlite3* handle)
{
    // SQLite looks an unqualified name up in temp, main, then the attached databases in the order they were
    // attached; main is empty, so the default database, attached first, is where such names are found.
    std::vector<std::string_view> order{m_defaultDatabase};
    for (auto name : databaseNames) {
        if (name != m_defaultDatabase)
            order.push_back(name);
    }
    for (auto name : order) {
        const std::string schema = "\"" + std::string(name) + "\"";
        const auto file = databaseFile(m_folder, name);
        run(handle, "ATTACH DATABASE " + quoted(m_readOnly ? readOnlyUri(file) : file.string()) + " AS " + schema);
        run(handle, "PRAGMA " + schema + ".mmap_size=" + std::to_string(mmapBytes));
        if (m_readOnly)
            continue;
        const std::string mode = queryText(handle, "PRAGMA " + schema + ".journal_mode=WAL");
        if (sqlite3_stricmp(mode.c_str(), "wal") != 0)
            throw serverError(SQLITE_BUSY,
                "The database " + std::string(name) + " cannot use write-ahead logging" + " (its journal mode stays '"
                    + mode + "').");
    }
}

void EmbeddedConnection::analyzeUnanalyzedDatabases()
{
    // Without statistics the planner takes an equality on an indexed column to find about ten rows, so a search
    // starts from the stock of a whole ward. A database that was never analyzed (a new or imported server) is
    // analyzed once here; PRAGMA optimize at close keeps the figures current. Best effort: the server opens
    // without them when another program holds the lock, and a read-only folder without them.
    if (m_readOnly)
        return;
    for (auto name : databaseNames) {
        const std::string schema = "\"" + std::string(name) + "\"";
        if (queryText(m_handle.get(), "SELECT count(*) FROM " + schema + ".sqlite_master WHERE name = 'sqlite_stat1'")
            == "0")
            sqlite3_exec(m_handle.get(), ("ANALYZE " + schema).c_str(), nullptr, nullptr, nullptr);
    }
}

std::vector<std::string> EmbeddedConnection::checkIntegrity()
{
    std::vector<std::string> problems;
    for (auto name : databaseNames) {
        const std::string database(name);
        const std::string schema = "\"" + database + "\"";
        try {
            for (const auto& row : queryRows(m_handle.get(), "PRAGMA " + schema + ".integrity_check")) {
                if (row.at(0) != "ok")
                    problems.push_back(database + ": " + row.at(0));
            }
            // Each row: the table, the rowid (empty without one), the table it refers to, the key's number.
            for (const auto& row : queryRows(m_handle.get(), "PRAGMA " + schema + ".foreign_key_check"))
                problems.push_back(database + ": a row of " + row.at(0)
                    + (row.at(1).empty() ? "" : " (rowid " + row.at(1) + ")") + " refers to a row of " + row.at(2)
                    + " that does not exist");
        } catch (const Error& e) {
            problems.push_back(database + ": the check could not run: " + e.description());
        }
    }
    return problems;
}

void EmbeddedConnection::detachDatabases()
{
    for (auto name : databaseNames)
        run(m_handle.get(), "DETACH DATABASE \"" + std::string(name) + "\"");
}

bool EmbeddedConnection::inTransaction() const { return !sqlite3_get_autocommit(m_handle.get()); }

void EmbeddedConnection::requireTransaction(bool open) const
{
    const bool isOpen = inTransaction();
    if (isOpen && !open)
        throw serverError(SQLITE_ERROR, "A transaction is already open; transactions do not nest.");
    if (!isOpen && open)
        throw serverError(SQLITE_ERROR, "No transaction is open.");
}

int EmbeddedConnection::authorize(
    void* self, int action, const char* first, const char*, const char*, const char* trigger)
{
    auto& connection = *static_cast<EmbeddedConnection*>(self);
    const std::string name = first ? first : "";
    if (isSchemaChange(action))
        connection.m_preparing.changesSchema = true;
    // Writes to SQLite's own tables and inside triggers are not the statement's rows.
    const bool ownRows = !name.starts_with("sqlite_") && !trigger;
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && ownRows)
        connection.m_preparing.changesRows = true;
    return SQLITE_OK;
}

} // namespace db::embedded
