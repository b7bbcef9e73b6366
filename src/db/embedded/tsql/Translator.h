#pragma once

#include "db/embedded/tsql/Catalog.h"
#include "db/embedded/tsql/Shape.h"
#include "db/embedded/tsql/Translation.h"
#include "db/embedded/tsql/Writer.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace db::embedded::tsql {

/** Translates T-SQL batches into SQLite steps, remembering each statement shape's translation: the literals of a
 *  statement are lifted out as parameters, so statements that differ only in their literals share one translation
 *  and pay the parser once. One translator serves one connection (the catalog and settings are that connection's). */
class Translator {
public:
    Translator(Catalog& catalog, DatabaseSettings settings);

    /** The steps of a batch and its literals, planned for `plan`. Throws TranslateError for a batch outside the
     *  supported subset. */
    TranslatedBatch translate(std::string_view batch, Plan plan = Plan::WholeResult);

    /** Makes unqualified names refer to another database; forgets the translations made for the previous one. */
    void setDefaultDatabase(const std::string& database);
    const DatabaseSettings& settings() const { return m_settings; }

    /** Forgets every translation; call after the schema changed (a translation expands `*` and knows column types). */
    void clearCache();

private:
    std::shared_ptr<const Translation> cached(const std::string& key, const Shape& shape);

    Catalog& m_catalog;
    DatabaseSettings m_settings;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::vector<std::shared_ptr<const Translation>>> m_cache;
};

/** Binds a literal to parameter `index` (from 1) of a prepared statement; returns SQLite's result code. */
int bindLiteral(sqlite3_stmt* statement, int index, const Literal& literal);

} // namespace db::embedded::tsql
