#include "db/embedded/tsql/Translator.h"

#include "db/embedded/tsql/Lexer.h"
#include "db/embedded/tsql/Parser.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdlib>

namespace tsql {

namespace {

// More shapes than a program has statements means statements are being built with varying structure (IN lists of
// varying length); starting over keeps memory bounded.
constexpr size_t maxCachedShapes = 4096;

Literal numberLiteral(std::string_view text)
{
    Literal literal;
    literal.text = std::string(text);
    if (text.find_first_of(".eE") == std::string_view::npos) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), literal.integer);
        if (error == std::errc() && end == text.data() + text.size()) {
            literal.kind = LiteralKind::Integer;
            return literal;
        }
    }
    literal.kind = LiteralKind::Real;
    literal.real = std::strtod(literal.text.c_str(), nullptr);
    return literal;
}

} // namespace

Translator::Translator(Catalog& catalog, DatabaseSettings settings)
    : m_catalog(catalog)
    , m_settings(std::move(settings))
{
}

Translator::Shape Translator::shapeOf(std::string_view batch)
{
    Shape shape;
    shape.key.reserve(batch.size());
    Lexer lexer(batch);
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next()) {
        if (token.kind == TokenKind::String) {
            shape.key += '\x01';
            shape.literals.push_back({LiteralKind::Text, stringValue(token), 0, 0});
        } else if (token.kind == TokenKind::Number) {
            shape.key += '\x02';
            shape.literals.push_back(numberLiteral(token.text));
        } else {
            shape.key += token.text;
        }
        shape.key += ' ';
    }
    return shape;
}

std::shared_ptr<const Translation> Translator::cached(const Shape& shape)
{
    auto found = m_cache.find(shape.key);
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

TranslatedBatch Translator::translate(std::string_view batch)
{
    Shape shape = shapeOf(batch);
    {
        std::lock_guard lock(m_mutex);
        if (auto translation = cached(shape)) {
            return {std::move(translation), std::move(shape.literals)};
        }
    }
    ParsedBatch parsed = Parser(batch).parseBatch();
    Translation written = Writer(m_catalog, m_settings).write(parsed);
    for (int slot : parsed.pinnedSlots) {
        written.pinned.emplace_back(slot, shape.literals[slot].text);
    }
    auto translation = std::make_shared<const Translation>(std::move(written));
    std::lock_guard lock(m_mutex);
    if (m_cache.size() >= maxCachedShapes) {
        m_cache.clear();
    }
    m_cache[shape.key].push_back(translation);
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
    return sqlite3_bind_text(statement, index, literal.text.data(), static_cast<int>(literal.text.size()),
                             SQLITE_TRANSIENT);
}

} // namespace tsql
