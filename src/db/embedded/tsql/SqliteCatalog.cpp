#include "db/embedded/tsql/Catalog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <utility>

namespace db::embedded::tsql {

namespace {

// Lets unique_ptr finalize a prepared statement on every exit, including the throws after a failed
// step.
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

/** Whether an index's CREATE statement ends in `WHERE column IS NOT NULL` (any case and spacing). */
bool whereNotNull(const std::string& create, const std::string& column)
{
    // Collapses each whitespace run to one space and upper-cases the rest, so "where  x is not
    // null" matches the tail; leading whitespace is dropped.
    std::string words;
    for (char c : create) {
        bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space || (!words.empty() && words.back() != ' ')) {
            words += space ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    // Drops trailing spaces and semicolons so a statement ending in "; " still matches.
    while (!words.empty() && (words.back() == ' ' || words.back() == ';')) {
        words.pop_back();
    }
    std::string tail = " WHERE ";
    for (char c : column) {
        tail += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    tail += " IS NOT NULL";
    // Only a suffix match counts: a filter on another column or with further conditions fails.
    return words.size() >= tail.size() && words.compare(words.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lowerKey(const std::string& database, const std::string& table)
{
    std::string key = database + '.' + table;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

} // namespace

SqliteCatalog::SqliteCatalog(sqlite3* handle, std::vector<CatalogRoutine> routines, std::string routinesDatabase)
    : m_handle(handle)
    , m_routines(std::move(routines))
    , m_routinesDatabase(std::move(routinesDatabase))
{
}

std::vector<CatalogRoutine> SqliteCatalog::routines(const std::string& database)
{
    // Compares lower-cased database names by passing an empty table; any other database gets no
    // routines.
    return lowerKey(database, {}) == lowerKey(m_routinesDatabase, {}) ? m_routines : std::vector<CatalogRoutine>{};
}

std::optional<std::vector<CatalogColumn>> SqliteCatalog::columns(const std::string& database, const std::string& table)
{
    std::string key = lowerKey(database, table);
    if (auto found = m_tables.find(key); found != m_tables.end()) {
        return found->second;
    }
    sqlite3_stmt* raw = nullptr;
    const char* sql = "SELECT name, type FROM pragma_table_info(?1, ?2) ORDER BY cid";
    if (sqlite3_prepare_v2(m_handle, sql, -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("reading the table list: ") + sqlite3_errmsg(m_handle));
    }
    std::unique_ptr<sqlite3_stmt, Finalizer> statement(raw);
    sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, database.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<CatalogColumn> columns;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto text = [raw](int i) {
            const unsigned char* value = sqlite3_column_text(raw, i);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        columns.push_back({text(0), text(1)});
    }
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(std::string("reading the columns of ") + table + ": " + sqlite3_errmsg(m_handle));
    }
    std::optional<std::vector<CatalogColumn>> result;
    // No rows means no such table: the answer is nullopt and is not cached, so a later call
    // queries again.
    if (!columns.empty()) {
        result = std::move(columns);
    }
    if (result) {
        m_tables.emplace(key, result); // a table missing now may be created by another connection
    }
    return result;
}

std::vector<CatalogIndex> SqliteCatalog::indexes(const std::string& database, const std::string& table)
{
    std::string key = lowerKey(database, table);
    if (auto found = m_indexes.find(key); found != m_indexes.end()) {
        return found->second;
    }
    std::vector<CatalogIndex> result;
    for (const std::string& index : texts("SELECT name FROM pragma_index_list(?1, ?2)", table, database)) {
        CatalogIndex found{index, texts("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno", index, database),
            texts("SELECT coll FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 ORDER BY seqno", index, database)};
        const std::string schema = "\"" + database + "\"";
        std::vector<std::string> sql = texts(("SELECT sql FROM " + schema
                                                 + ".sqlite_master WHERE name = ?1 AND tbl_name = ?2 AND sql LIKE "
                                                   "'% WHERE %'")
                                                 .c_str(),
            index, table);
        // A filtered index is kept only when it excludes NULLs of its first column; an index with
        // any other filter is left out of the result.
        if (!sql.empty()) {
            found.withoutNullKeys = !found.columns.empty() && whereNotNull(sql[0], found.columns[0]);
            if (!found.withoutNullKeys) {
                continue;
            }
        }
        result.push_back(std::move(found));
    }
    // Unlike columns, an empty index list is cached too.
    m_indexes.emplace(key, result);
    return result;
}

// Returns the first column of every row; a NULL becomes an empty string.
std::vector<std::string> SqliteCatalog::texts(const char* sql, const std::string& first, const std::string& second)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql, -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("reading the indexes: ") + sqlite3_errmsg(m_handle));
    }
    std::unique_ptr<sqlite3_stmt, Finalizer> statement(raw);
    sqlite3_bind_text(raw, 1, first.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, second.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> result;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(raw, 0);
        result.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
    }
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(std::string("reading the indexes of ") + first + ": " + sqlite3_errmsg(m_handle));
    }
    return result;
}

} // namespace db::embedded::tsql
