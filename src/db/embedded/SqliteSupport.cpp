/*
 * Thin helpers that run SQL on a handle and turn each failure into the Error that sqliteError
 * builds from that handle. prepare wraps the statement in a StatementPtr, which queryText and
 * queryRows hold so the statement is released on every path, thrown or not.
 */
#include "db/embedded/SqliteSupport.h"

namespace db::embedded {

std::string quoted(const std::string& text)
{
    std::string literal = "'";
    for (char c : text) {
        // Doubling each single quote makes a SQL string literal; for example, O'Brien becomes
        // 'O''Brien'.
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    return literal + "'";
}

void run(sqlite3* handle, const std::string& sql)
{
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw sqliteError(handle);
}

StatementPtr prepare(sqlite3* handle, const std::string& sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw sqliteError(handle);
    return StatementPtr(raw);
}

std::string queryText(sqlite3* handle, const std::string& sql)
{
    const StatementPtr statement = prepare(handle, sql);
    // A query that returns no row throws as well, through the same sqliteError as a failed step.
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        throw sqliteError(handle);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    // SQL NULL and empty text both come back as "".
    return text ? text : "";
}

std::vector<std::vector<std::string>> queryRows(sqlite3* handle, const std::string& sql)
{
    const StatementPtr statement = prepare(handle, sql);
    std::vector<std::vector<std::string>> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        // Each value is read as text, and a NULL becomes an empty string.
        for (int i = 0; i < sqlite3_column_count(statement.get()); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), i));
            row.emplace_back(text ? text : "");
        }
    }
    if (rc != SQLITE_DONE)
        throw sqliteError(handle);
    return rows;
}

} // namespace db::embedded
