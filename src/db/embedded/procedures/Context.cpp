/*
 * Implements the procedure Context over a raw SQLite handle. query and execute wrap the text and
 * the Value arguments in a StatementBatch and prepare only its first statement; query reads all
 * its rows and execute steps it to the end. Any statement after the first is never prepared.
 * allOrNothing brackets a body in its own transaction or in a savepoint, chosen by whether the
 * handle is in autocommit mode.
 */
#include "db/embedded/procedures/Procedures.h"

#include "db/Connection.h"
#include "db/ValueParameter.h"
#include "db/embedded/ResultReader.h"
#include "db/embedded/StatementBatch.h"

#include <sqlite3.h>

namespace db::embedded::procedures {

using db::embedded::StatementBatch;
using db::embedded::StatementPtr;

namespace {

// Each Value becomes a Parameter through parameterOf in the same order, so the nth ? gets the nth
// value.
std::vector<db::Parameter> asParameters(const std::vector<db::Value>& values)
{
    std::vector<db::Parameter> parameters;
    parameters.reserve(values.size());
    for (const db::Value& value : values)
        parameters.push_back(db::parameterOf(value));
    return parameters;
}

/** The one statement of sql, prepared with its parameters bound. */
StatementPtr prepareSingle(StatementBatch& batch, std::string_view sql)
{
    StatementPtr statement = batch.next();
    // Null when sql holds only blanks or comments.
    if (!statement)
        throw db::embedded::serverError(SQLITE_MISUSE, "No statement to run in: " + std::string(sql));
    return statement;
}

} // namespace

Context::Context(sqlite3* handle)
    : m_handle(handle)
{
}

db::Recordset Context::query(std::string_view sql, const std::vector<db::Value>& parameters) const
{
    StatementBatch batch(m_handle, std::string(sql), asParameters(parameters));
    StatementPtr statement = prepareSingle(batch, sql);
    return db::embedded::readResult(m_handle, statement.get());
}

long Context::execute(std::string_view sql, const std::vector<db::Value>& parameters) const
{
    StatementBatch batch(m_handle, std::string(sql), asParameters(parameters));
    StatementPtr statement = prepareSingle(batch, sql);
    db::embedded::runToEnd(m_handle, statement.get());
    // sqlite3_changes64 gives the rows changed by the most recent INSERT, UPDATE or DELETE on the
    // handle.
    return static_cast<long>(sqlite3_changes64(m_handle));
}

void Context::allOrNothing(const std::function<void()>& body) const
{
    // Outside a transaction take the write lock at once: a deferred transaction that read first could fail at its
    // first write when another program wrote in between.
    const bool ownTransaction = sqlite3_get_autocommit(m_handle) != 0;
    // A nonzero autocommit means no transaction is open, so this call owns one; otherwise a
    // savepoint nests inside the caller's transaction.
    run(ownTransaction ? "BEGIN IMMEDIATE" : "SAVEPOINT suiteProcedure");
    try {
        body();
    } catch (const std::exception& failure) {
        try {
            // ROLLBACK TO leaves the savepoint in place, so RELEASE follows to remove it and keep
            // the caller's transaction as it was before body ran.
            run(ownTransaction ? "ROLLBACK" : "ROLLBACK TO suiteProcedure; RELEASE suiteProcedure");
        } catch (const db::Error& rollbackFailure) {
            // When the rollback fails as well, both messages are joined into one new error, which
            // replaces the original exception.
            throw db::embedded::serverError(SQLITE_ERROR,
                std::string(failure.what())
                    + " The changes could not be rolled back: " + rollbackFailure.description());
        }
        // Rethrows the original exception unchanged.
        throw;
    }
    // Reached only when body returns normally.
    run(ownTransaction ? "COMMIT" : "RELEASE suiteProcedure");
}

void Context::run(const char* sql) const
{
    if (sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw db::embedded::sqliteError(m_handle);
}

} // namespace db::embedded::procedures
