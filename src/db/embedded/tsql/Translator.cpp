/*
 * Turns T-SQL batch text into a shared Translation, with a cache keyed by statement shape and
 * guarded by m_mutex. On a miss, translate parses the batch, checks that the parser and the shape
 * scanner counted the same literals, writes the steps with a fresh Writer, records the pinned
 * literal texts and stores the result. setDefaultDatabase and clearCache empty the cache because
 * cached SQL depends on the settings and schema. bindLiteral binds one lifted literal by its kind.
 */
#include "db/embedded/tsql/Translator.h"

#include "db/embedded/tsql/Lexer.h"
#include "db/embedded/tsql/Parser.h"

#include <sqlite3.h>

#include <stdexcept>

namespace db::embedded::tsql {

namespace {

// More shapes than a program has statements means statements are being built with varying structure (IN lists of
// varying length); starting over keeps memory bounded.
constexpr size_t maxCachedShapes = 4096;

} // namespace

Translator::Translator(Catalog& catalog, DatabaseSettings settings)
    : m_catalog(catalog)
    , m_settings(std::move(settings))
{
}

// One key can hold several translations whose pinned literals differ. The first one whose every
// pinned slot has the same text in this shape is returned. A translation with no pinned slots
// matches any shape of its key. Callers hold m_mutex.
std::shared_ptr<const Translation> Translator::cached(const std::string& key, const Shape& shape)
{
    auto found = m_cache.find(key);
    if (found == m_cache.end()) {
        return nullptr;
    }
    for (const std::shared_ptr<const Translation>& translation : found->second) {
        bool same = true;
        for (const auto& [slot, text] : translation->pinned) {
            same = same && shape.literals[slot].text == text;
        }
        if (same) {
            return translation;
        }
    }
    return nullptr;
}

TranslatedBatch Translator::translate(std::string_view batch, Plan plan)
{
    Shape shape = shapeOf(batch);
    // The two plans write different SQL for the same shape, so FirstRows adds a suffix byte to the
    // key.
    const std::string key = plan == Plan::FirstRows ? shape.key + "\x04" : shape.key;
    {
        std::lock_guard lock(m_mutex);
        if (auto translation = cached(key, shape)) {
            return {std::move(translation), std::move(shape.literals)};
        }
    }
    // The lock is not held while parsing and writing. Two callers that miss the same shape both
    // append, and cached then returns the earlier entry.
    ParsedBatch parsed = Parser(batch).parseBatch();
    if (parsed.literalCount != static_cast<int>(shape.literals.size())) {
        // The shape scanner and the Lexer must number literals alike, or values would bind to the wrong places.
        throw std::logic_error("the statement's literals were not found consistently");
    }
    Translation written = Writer(m_catalog, m_settings, plan).write(parsed);
    // Only literals written into the SQL itself are pinned. For example, ORDER BY 2 pins that
    // slot's text "2", so ORDER BY 3 of the same shape misses and adds a second translation under
    // the key.
    for (int slot : parsed.pinnedSlots) {
        written.pinned.emplace_back(slot, shape.literals[slot].text);
    }
    auto translation = std::make_shared<const Translation>(std::move(written));
    std::lock_guard lock(m_mutex);
    // The whole cache is dropped rather than one entry. Translations already returned stay alive
    // through their shared_ptrs.
    if (m_cache.size() >= maxCachedShapes) {
        m_cache.clear();
    }
    m_cache[key].push_back(translation);
    return {std::move(translation), std::move(shape.literals)};
}

void Translator::setDefaultDatabase(const std::string& database)
{
    std::lock_guard lock(m_mutex);
    m_settings.defaultDatabase = database;
    m_cache.clear();
}

void Translator::clearCache()
{
    std::lock_guard lock(m_mutex);
    m_cache.clear();
}

int bindLiteral(sqlite3_stmt* statement, int index, const Literal& literal)
{
    switch (literal.kind) {
    case LiteralKind::Integer:
        return sqlite3_bind_int64(statement, index, literal.integer);
    case LiteralKind::Real:
        return sqlite3_bind_double(statement, index, literal.real);
    case LiteralKind::Text:
        break;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, so the Literal need not outlive the binding.
    return sqlite3_bind_text(
        statement, index, literal.text.data(), static_cast<int>(literal.text.size()), SQLITE_TRANSIENT);
}

} // namespace db::embedded::tsql
