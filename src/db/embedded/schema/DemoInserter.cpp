/*
 * Wraps one prepared SQLite INSERT so that the demo writers can add rows with a single call. The
 * constructor builds and prepares the statement from the table and column names. Each row binds
 * its values in column order through the typed bind overloads, then step runs the statement and
 * resets it for the next row. Every SQLite failure becomes a db::Error that carries the table name
 * and SQLite's extended error code.
 */
#include "db/embedded/schema/DemoInserter.h"

#include "db/Error.h"

#include <sqlite3.h>

namespace db::embedded::schema {

// Builds SQL such as "INSERT INTO T (a, b) VALUES (?, ?)", with one placeholder per column. The
// column count is kept so checkCount can refuse rows of the wrong length. A failed prepare
// (unknown table or column) throws here.
Inserter::Inserter(sqlite3* db, std::string table, const std::vector<const char*>& columns)
    : m_db(db)
    , m_table(std::move(table))
    , m_columnCount(columns.size())
{
    std::string names;
    std::string marks;
    for (const char* column : columns) {
        names += names.empty() ? "" : ", ";
        names += column;
        marks += marks.empty() ? "?" : ", ?";
    }
    const std::string sql = "INSERT INTO " + m_table + " (" + names + ") VALUES (" + marks + ")";
    check(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_statement, nullptr));
}

Inserter::~Inserter() { sqlite3_finalize(m_statement); }

void Inserter::bind(int index, std::nullptr_t) { check(sqlite3_bind_null(m_statement, index)); }

void Inserter::bind(int index, bool value) { check(sqlite3_bind_int(m_statement, index, value ? 1 : 0)); }

void Inserter::bind(int index, int value) { check(sqlite3_bind_int(m_statement, index, value)); }

void Inserter::bind(int index, int64_t value) { check(sqlite3_bind_int64(m_statement, index, value)); }

void Inserter::bind(int index, double value) { check(sqlite3_bind_double(m_statement, index, value)); }

void Inserter::bind(int index, const char* value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before step
    // runs.
    check(sqlite3_bind_text(m_statement, index, value, -1, SQLITE_TRANSIENT));
}

void Inserter::bind(int index, const std::string& value)
{
    check(sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

void Inserter::bind(int index, const core::DateTime& value)
{
    // Date-times are kept as the ISO text the embedded server stores, sorts and compares.
    bind(index, value.isoText());
}

// Runs before any value is bound. It throws with code 0 when the number of row values differs from
// the number of columns.
void Inserter::checkCount(std::size_t count) const
{
    if (count != m_columnCount)
        throw db::Error(0, "demo",
            "A row for " + m_table + " has " + std::to_string(count) + " values for " + std::to_string(m_columnCount)
                + " columns.");
}

void Inserter::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw db::Error::fromServer("demo", m_table + ": " + sqlite3_errmsg(m_db), sqlite3_extended_errcode(m_db));
}

// The error text and code are read before the reset, because resetting can change what
// sqlite3_errmsg reports. Resetting on both paths leaves the statement ready to be bound for the
// next row.
void Inserter::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_DONE) {
        const std::string message = m_table + ": " + sqlite3_errmsg(m_db);
        const int code = sqlite3_extended_errcode(m_db);
        sqlite3_reset(m_statement);
        throw db::Error::fromServer("demo", message, code);
    }
    sqlite3_reset(m_statement);
}

} // namespace db::embedded::schema
