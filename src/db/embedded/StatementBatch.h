#pragma once

#include "db/Connection.h"
#include "db/embedded/SqliteSupport.h"

#include <cstddef>
#include <string>
#include <vector>

namespace db::embedded {

/** Binds parameter (the number-th of its batch, counted from 1, for messages) to position (from 1) of a prepared
 *  statement, converted by its type: a date-time as ISO text, money to four decimals. Throws Error. */
void bindParameter(
    sqlite3* handle, sqlite3_stmt* statement, int position, const Parameter& parameter, std::size_t number);

/** The statements of one batch of SQLite SQL with the `?` parameters of the whole batch, taken in order.
 *  Statements are prepared one at a time, each after the one before has run, so that a statement can use a table
 *  that an earlier statement of the same batch created. */
class StatementBatch {
public:
    StatementBatch(sqlite3* handle, std::string sql, std::vector<Parameter> parameters);

    /** The next statement, prepared and with its parameters bound; null after the last one. Throws Error when the
     *  statement does not prepare, when it has more placeholders than parameters remain, or when it is the last
     *  statement and parameters are left over. */
    StatementPtr next();

    /** Throws Error when some parameters were not used; call after the last statement. */
    void checkAllParametersUsed() const;

private:
    void bindParameters(sqlite3_stmt* statement);
    bool restIsBlank() const;

    sqlite3* m_handle;
    std::string m_sql;
    std::size_t m_offset = 0;
    std::vector<Parameter> m_parameters;
    std::size_t m_nextParameter = 0;
};

} // namespace db::embedded
