#pragma once

#include "db/CallLine.h"
#include "db/Recordset.h"
#include "db/Value.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace db {

enum class ParameterType { Text, Boolean, Integer, Double, Currency, DateTime };

/** An input parameter of a statement with `?` placeholders, bound by position. */
struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Text;
    int size = 0; ///< maximum length of a text parameter; 0 for other types
    Value value;
};

/** One result of a batch, in the order the batch gives them: the rows of a statement that returns rows (columns
 *  and all), or the count of rows a statement changed (rowsAffected, with no columns). */
struct StatementResult {
    Recordset rows;
    long rowsAffected = -1;
};

/** A connection to the suite's databases. Every statement is T-SQL text; a failing statement throws Error.
 *  Statements run one at a time: a thread that starts one while another thread's runs waits for it (so a search
 *  may run off the typing thread); interrupt() is the one call that does not wait. */
class Connection {
public:
    using TraceHook = std::function<void(const std::string& statement)>;

    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /** Runs a statement or batch and returns its first result that has columns (an empty result if none). An
     *  Error it throws carries the line of the call (Error::line). */
    Recordset open(
        const std::string& sql, const std::vector<Parameter>& parameters = {}, CallLine where = CallLine::current());
    /** Runs a statement or batch and returns the rows it affected (-1 when the server does not say). An Error it
     *  throws carries the line of the call. */
    long execute(
        const std::string& sql, const std::vector<Parameter>& parameters = {}, CallLine where = CallLine::current());
    /** Runs a batch and returns every result it gives, in order: each result with columns, and the count of each
     *  INSERT, UPDATE or DELETE (a procedure's own changes give none). For a shell, which shows all of them. An
     *  Error it throws carries the line of the call; the results before the failing statement are lost with it. */
    std::vector<StatementResult> openResults(const std::string& sql, CallLine where = CallLine::current());
    /** Runs a query and returns its first `rows` rows at once, the rest left on the server for
     *  Recordset::fetchMore, so a long result shows before it is all read. Other statements may run while rows are
     *  left. The recordset must not outlive the connection. An Error it throws carries the line of the call. */
    Recordset openFetching(const std::string& sql, std::size_t rows, CallLine where = CallLine::current());
    /** Runs a query that must only read and returns its first result with columns. The embedded server runs it
     *  where no write can happen, so a statement that changes anything fails and changes nothing; SQL Server has no
     *  such switch, so a caller running text it did not write checks first that it only reads. An Error it throws
     *  carries the line of the call. */
    Recordset openReadOnly(const std::string& sql, CallLine where = CallLine::current());

    /** Stops the statement running on this connection now, from any thread: the call running it throws Error.
     *  Does nothing when none runs (and on a connection that cannot stop one). */
    virtual void interrupt() { }

    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    /** Takes an exclusive lock on a named resource until the open transaction ends, so that the programs taking
     *  the same lock run such transactions one after the other. Throws Error when no transaction is open. */
    virtual void lockExclusive(const std::string& resource) = 0;

    /** The database that unqualified names refer to. */
    virtual std::string defaultDatabase() const = 0;
    virtual void setDefaultDatabase(const std::string& database) = 0;

    /** A short name of the server for display (a folder, or the SQL Server host). */
    virtual std::string serverName() const = 0;

    /** Called with each statement text before it runs; an empty hook turns tracing off. */
    void setTraceHook(TraceHook hook) { m_trace = std::move(hook); }

protected:
    Connection() = default;

    virtual Recordset doOpen(const std::string& sql, const std::vector<Parameter>& parameters) = 0;
    virtual long doExecute(const std::string& sql, const std::vector<Parameter>& parameters) = 0;
    virtual std::vector<StatementResult> doOpenResults(const std::string& sql) = 0;
    /** Reads the first `rows` rows and leaves the rest to a RowFetcher; by default reads the whole result. */
    virtual Recordset doOpenFetching(const std::string& sql, std::size_t rows);
    /** Runs a query where it cannot write; by default as doOpen does. */
    virtual Recordset doOpenReadOnly(const std::string& sql);

    /** Held while a statement runs or rows are fetched, so that one runs at a time; a RowFetcher takes it too. */
    std::recursive_mutex& runningLock() { return m_running; }

private:
    void trace(const std::string& sql) const;

    TraceHook m_trace;
    std::recursive_mutex m_running;
};

/** Rolls back an open transaction unless commit() was called; for the scope of one unit of work. */
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace db
