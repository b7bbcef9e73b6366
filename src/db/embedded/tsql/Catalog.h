#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace db::embedded::tsql {

/** A column of a table as declared: "LocationID", "varchar(4)". */
struct CatalogColumn {
    std::string name;
    std::string declaredType;
};

/** An index of a table: its name and its column names in order (empty for an expression). */
struct CatalogIndex {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::string> collations; // of each column, as SQLite names them (BINARY, TSQL_CI)
    bool withoutNullKeys = false; // partial, on `WHERE first-column IS NOT NULL`: an equality on it finds every row
};

/** A stored procedure or function of a database: its parameters (name with its @, declared type), the type of a
 *  function's result, and what it does in a sentence. */
struct CatalogRoutine {
    std::string name;
    bool isFunction = false;
    std::vector<CatalogColumn> parameters;
    std::string resultType; // empty for a procedure
    std::string description;
};

/** Tells the translator which tables exist and their columns' declared types. */
class Catalog {
public:
    virtual ~Catalog() = default;

    /** The columns of a table in declaration order, or nothing when the database (a SQLite schema name) holds no
     *  such table. Names compare case-insensitively. */
    virtual std::optional<std::vector<CatalogColumn>> columns(const std::string& database, const std::string& table)
        = 0;

    /** The indexes of a table that hold every row, or every row whose first column is not NULL; other partial
     *  indexes are left out. None when the catalog does not say. */
    virtual std::vector<CatalogIndex> indexes(const std::string& database, const std::string& table)
    {
        (void)database;
        (void)table;
        return {};
    }

    /** The procedures and functions of a database (a SQLite schema name); none when the catalog does not say. */
    virtual std::vector<CatalogRoutine> routines(const std::string& database)
    {
        (void)database;
        return {};
    }
};

/** A catalog read from a SQLite handle's own schema (pragma table_info), remembered until clear(). */
class SqliteCatalog : public Catalog {
public:
    /** routines: the procedures and functions of the server, all in routinesDatabase. */
    explicit SqliteCatalog(
        sqlite3* handle, std::vector<CatalogRoutine> routines = {}, std::string routinesDatabase = {});

    std::optional<std::vector<CatalogColumn>> columns(const std::string& database, const std::string& table) override;
    std::vector<CatalogIndex> indexes(const std::string& database, const std::string& table) override;
    std::vector<CatalogRoutine> routines(const std::string& database) override;

    /** Forgets what was read; call after the schema changed. */
    void clear()
    {
        m_tables.clear();
        m_indexes.clear();
    }

private:
    std::vector<std::string> texts(const char* sql, const std::string& first, const std::string& second);

    sqlite3* m_handle;
    std::vector<CatalogRoutine> m_routines;
    std::string m_routinesDatabase;
    std::map<std::string, std::optional<std::vector<CatalogColumn>>> m_tables;
    std::map<std::string, std::vector<CatalogIndex>> m_indexes;
};

} // namespace db::embedded::tsql
