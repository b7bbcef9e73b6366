/*
 * Every copy shares one Data holding the columns and rows, while each copy keeps its own position.
 * fetchMore appends rows from the fetcher to that shared Data, so all copies see them. The move
 * and field methods read through the copy's own position and throw numbered Errors when a name or
 * row is missing.
 */
#include "db/Recordset.h"

#include "db/Error.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace db {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

Error fieldNotFound(const std::string& nameOrOrdinal)
{
    return Error(3265, "Recordset",
        "Item cannot be found in the collection corresponding to the requested name or ordinal: " + nameOrOrdinal);
}

} // namespace

Recordset::Recordset(std::vector<Column> columns, std::vector<Row> rows)
    : m_data(std::make_shared<Data>(Data{std::move(columns), std::move(rows), nullptr}))
{
}

Recordset::Recordset(std::vector<Column> columns, std::vector<Row> rows, std::shared_ptr<RowFetcher> rest)
    : m_data(std::make_shared<Data>(Data{std::move(columns), std::move(rows), std::move(rest)}))
{
}

std::size_t Recordset::fetchMore(std::size_t count)
{
    if (!m_data->rest || count == 0)
        return 0;
    std::vector<Row> rows;
    try {
        rows = m_data->rest->fetch(count);
    } catch (...) {
        // A failed fetch drops the fetcher, so canFetchMore turns false and no later call reads
        // from it again.
        m_data->rest.reset();
        throw;
    }
    // A short batch means the result ended: asking for 100 rows and getting 40 releases the
    // fetcher after these 40 are kept.
    if (rows.size() < count)
        m_data->rest.reset();
    m_data->rows.insert(m_data->rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    return rows.size();
}

int Recordset::fieldIndex(std::string_view name) const
{
    const auto& columns = m_data->columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (equalsIgnoringCase(columns[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

// moveNext stops at recordCount, where eof becomes true, and never steps past it.
void Recordset::moveNext()
{
    if (!eof())
        ++m_position;
}

// movePrevious stops at -1, where bof is true, so repeated calls before the first row change
// nothing.
void Recordset::movePrevious()
{
    if (m_position >= 0)
        --m_position;
}

const Recordset::Row& Recordset::currentRow() const
{
    // Checking bof and eof first keeps the position within [0, recordCount) before it indexes the
    // rows.
    if (bof() || eof())
        throw Error(3021, "Recordset", "Either BOF or EOF is True, or the current record has been deleted.");
    return m_data->rows[static_cast<std::size_t>(m_position)];
}

const Value& Recordset::field(std::string_view name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw fieldNotFound(std::string(name));
    return currentRow()[static_cast<std::size_t>(index)];
}

const Value& Recordset::field(std::size_t index) const
{
    const Row& row = currentRow();
    if (index >= row.size())
        throw fieldNotFound(std::to_string(index));
    return row[index];
}

} // namespace db
