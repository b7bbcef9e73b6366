#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db::embedded::schema {

/** One prepared INSERT into a table, run once per row. Throws db::Error naming the table when a row is refused. */
class Inserter {
public:
    Inserter(sqlite3* db, std::string table, const std::vector<const char*>& columns);
    ~Inserter();
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    /** Inserts one row; the values come in the order of the columns. */
    template <typename... Values>
    void row(const Values&... values)
    {
        checkCount(sizeof...(Values));
        int index = 0;
        (bind(++index, values), ...);
        step();
    }

private:
    void bind(int index, std::nullptr_t);
    void bind(int index, bool value);
    void bind(int index, int value);
    void bind(int index, int64_t value);
    void bind(int index, double value);
    void bind(int index, const char* value);
    void bind(int index, const std::string& value);
    void bind(int index, const core::DateTime& value);
// GCC 12 warns wrongly about an empty optional<double> read after inlining; the value is only read when present.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    template <typename T>
    void bind(int index, const std::optional<T>& value)
    {
        if (value)
            bind(index, *value);
        else
            bind(index, nullptr);
    }
#pragma GCC diagnostic pop

    void checkCount(std::size_t count) const;
    void check(int rc) const;
    void step();

    sqlite3* m_db;
    std::string m_table;
    std::size_t m_columnCount;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace db::embedded::schema
