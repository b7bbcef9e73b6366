#include "db/embedded/EmbeddedConnection.h"

#include "db/embedded/ResultReader.h"

#include <algorithm>
#include <system_error>

namespace db {

using embedded::serverError;
using embedded::sqliteError;
using embedded::StatementBatch;
using embedded::StatementPtr;

namespace {

/** How long a statement waits for another program's lock on the same folder before it fails. */
constexpr int busyTimeoutMs = 5000;

std::filesystem::path databaseFile(const std::filesystem::path& folder, std::string_view database)
{
    return folder / (std::string(database) + ".db");
}

/** A text as an SQLite string literal. */
std::string quoted(const std::string& text)
{
    std::string literal = "'";
    for (char c : text) {
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    return literal + "'";
}

bool isSchemaChange(int action)
{
    return (action >= SQLITE_CREATE_INDEX && action <= SQLITE_CREATE_VIEW)
        || (action >= SQLITE_DROP_INDEX && action <= SQLITE_DROP_VIEW) || action == SQLITE_ALTER_TABLE
        || action == SQLITE_CREATE_VTABLE || action == SQLITE_DROP_VTABLE;
}

bool isPersistentCreate(int action)
{
    return action == SQLITE_CREATE_TABLE || action == SQLITE_CREATE_INDEX || action == SQLITE_CREATE_VIEW
        || action == SQLITE_CREATE_TRIGGER || action == SQLITE_CREATE_VTABLE;
}

} // namespace

EmbeddedConnection::EmbeddedConnection(std::string folder)
    : m_folder(std::move(folder))
{
    if (!std::filesystem::is_directory(m_folder))
        throw serverError(SQLITE_CANTOPEN, "The server folder '" + m_folder.string() + "' does not exist.");
    for (auto name : databaseNames) {
        const auto file = databaseFile(m_folder, name);
        if (!std::filesystem::is_regular_file(file))
            throw serverError(SQLITE_CANTOPEN, "The database " + std::string(name) + " is missing: there is no file '"
                                                   + file.string() + "'.");
    }

    // The main schema is an empty in-memory database; the four files are attached under their own names.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_handle.reset(raw);
    if (rc != SQLITE_OK)
        throw raw ? sqliteError(raw) : serverError(rc, "The embedded server cannot start: out of memory.");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    sqlite3_set_authorizer(raw, &EmbeddedConnection::authorize, this);
    attachDatabases();
}

EmbeddedConnection::~EmbeddedConnection() = default;

void EmbeddedConnection::createServer(const std::string& folder)
{
    const std::filesystem::path path(folder);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw serverError(SQLITE_CANTOPEN, "The server folder '" + folder + "' cannot be made: " + error.message());
    for (auto name : databaseNames) {
        if (std::filesystem::exists(databaseFile(path, name)))
            throw serverError(SQLITE_CANTOPEN, "The folder '" + folder + "' already holds the database "
                                                   + std::string(name) + ".");
    }
    for (auto name : databaseNames) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(databaseFile(path, name).c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        embedded::HandlePtr handle(raw);
        if (rc != SQLITE_OK)
            throw raw ? sqliteError(raw) : serverError(rc, "The database " + std::string(name) + " cannot be made.");
        // Write-ahead logging is kept in the file; it lets readers go on while another program writes.
        if (sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw sqliteError(raw);
    }
}

void EmbeddedConnection::beginTrans()
{
    requireTransaction(false);
    // IMMEDIATE takes the write lock now: a transaction that first reads and later writes could otherwise fail on
    // its first write when another program wrote in between, which no busy wait can cure.
    run("BEGIN IMMEDIATE");
}

void EmbeddedConnection::commitTrans()
{
    requireTransaction(true);
    run("COMMIT");
}

void EmbeddedConnection::rollbackTrans()
{
    requireTransaction(true);
    run("ROLLBACK");
}

void EmbeddedConnection::setDefaultDatabase(const std::string& database)
{
    const auto found = std::find_if(databaseNames.begin(), databaseNames.end(), [&](std::string_view name) {
        return sqlite3_stricmp(std::string(name).c_str(), database.c_str()) == 0;
    });
    if (found == databaseNames.end())
        throw serverError(SQLITE_ERROR, "Database '" + database + "' does not exist.");
    if (*found == m_defaultDatabase)
        return;
    if (!sqlite3_get_autocommit(m_handle.get()))
        throw serverError(SQLITE_ERROR, "The default database cannot change while a transaction is open.");
    detachDatabases();
    m_defaultDatabase = std::string(*found);
    attachDatabases();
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
    return runBatch(sql, parameters, true).firstResult;
}

long EmbeddedConnection::doExecute(const std::string& sql, const std::vector<Parameter>& parameters)
{
    return runBatch(sql, parameters, false).rowsAffected;
}

EmbeddedConnection::BatchResult EmbeddedConnection::runBatch(const std::string& sql,
                                                             const std::vector<Parameter>& parameters, bool keepResult)
{
    BatchResult result;
    StatementBatch batch = prepareBatch(sql, parameters);
    StatementKind kind;
    while (StatementPtr statement = nextStatement(batch, kind)) {
        if (keepResult && !result.hasResult && sqlite3_column_count(statement.get()) > 0) {
            result.firstResult = embedded::readResult(m_handle.get(), statement.get());
            result.hasResult = true;
        } else {
            embedded::runToEnd(m_handle.get(), statement.get());
        }
        if (kind.changesRows && !kind.changesSchema)
            result.rowsAffected = static_cast<long>(sqlite3_changes64(m_handle.get()));
    }
    batch.checkAllParametersUsed();
    return result;
}

// The one place where statement text becomes SQLite statements. The text runs as SQLite SQL for now; the T-SQL
// dialect goes here, turning the text (and its parameters) into SQLite SQL before the batch is made.
StatementBatch EmbeddedConnection::prepareBatch(const std::string& sql, const std::vector<Parameter>& parameters)
{
    return StatementBatch(m_handle.get(), sql, parameters);
}

StatementPtr EmbeddedConnection::nextStatement(StatementBatch& batch, StatementKind& kind)
{
    m_preparing = {};
    m_refusal.clear();
    try {
        StatementPtr statement = batch.next();
        kind = m_preparing;
        return statement;
    } catch (const Error& e) {
        // SQLite only says "not authorized"; the authorizer knows why.
        if ((e.number() & 0xff) == SQLITE_AUTH && !m_refusal.empty())
            throw Error::fromServer(embedded::errorSource, m_refusal, e.number());
        throw;
    }
}

void EmbeddedConnection::attachDatabases()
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
        run("ATTACH DATABASE " + quoted(databaseFile(m_folder, name).string()) + " AS " + schema);
        const std::string mode = queryText("PRAGMA " + schema + ".journal_mode=WAL");
        if (sqlite3_stricmp(mode.c_str(), "wal") != 0)
            throw serverError(SQLITE_BUSY, "The database " + std::string(name) + " cannot use write-ahead logging"
                                               + " (its journal mode stays '" + mode + "').");
    }
}

void EmbeddedConnection::detachDatabases()
{
    for (auto name : databaseNames)
        run("DETACH DATABASE \"" + std::string(name) + "\"");
}

void EmbeddedConnection::run(const std::string& sql)
{
    if (sqlite3_exec(m_handle.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw sqliteError(m_handle.get());
}

std::string EmbeddedConnection::queryText(const std::string& sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_handle.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw sqliteError(m_handle.get());
    StatementPtr statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW)
        throw sqliteError(m_handle.get());
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    return text ? text : "";
}

void EmbeddedConnection::requireTransaction(bool open) const
{
    const bool isOpen = !sqlite3_get_autocommit(m_handle.get());
    if (isOpen && !open)
        throw serverError(SQLITE_ERROR, "A transaction is already open; transactions do not nest.");
    if (!isOpen && open)
        throw serverError(SQLITE_ERROR, "No transaction is open.");
}

int EmbeddedConnection::authorize(void* self, int action, const char* first, const char*, const char* database,
                                  const char* trigger)
{
    auto& connection = *static_cast<EmbeddedConnection*>(self);
    const std::string name = first ? first : "";
    // An object made in the empty main schema would vanish with the connection: refuse it and say what to write.
    if (isPersistentCreate(action) && database && std::string_view(database) == "main") {
        connection.m_refusal = "'" + name + "' names no database; write " + connection.m_defaultDatabase + "." + name
            + " to create it in the default database.";
        return SQLITE_DENY;
    }
    if (isSchemaChange(action))
        connection.m_preparing.changesSchema = true;
    // Writes to SQLite's own tables and inside triggers are not the statement's rows.
    const bool ownRows = !name.starts_with("sqlite_") && !trigger;
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && ownRows)
        connection.m_preparing.changesRows = true;
    return SQLITE_OK;
}

} // namespace db
