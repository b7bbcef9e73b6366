#pragma once

#include "db/Value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

/** A column of a result: its name as the server gives it (empty for an unaliased expression) and the type of
 *  its values. */
struct Column {
    std::string name;
    ValueType type = ValueType::Text;
};

/** A client-side, fully read result with an ADO-style cursor. Copies share the rows but not the cursor. */
class Recordset {
public:
    using Row = std::vector<Value>;

    Recordset() = default;
    Recordset(std::vector<Column> columns, std::vector<Row> rows);

    std::size_t recordCount() const { return m_data->rows.size(); }
    std::size_t fieldCount() const { return m_data->columns.size(); }
    const Column& column(std::size_t index) const { return m_data->columns.at(index); }
    const std::vector<Column>& columns() const { return m_data->columns; }

    /** The position of the first column with this name, ignoring case; -1 when there is none. */
    int fieldIndex(std::string_view name) const;
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }

    bool bof() const { return m_position < 0 || recordCount() == 0; }
    bool eof() const { return m_position >= static_cast<long>(recordCount()); }
    void moveFirst() { m_position = 0; }
    void moveNext();
    void movePrevious();
    void moveLast() { m_position = static_cast<long>(recordCount()) - 1; }
    /** The current row number, 0-based. */
    long absolutePosition() const { return m_position; }
    void setAbsolutePosition(long row) { m_position = row; }

    /** A field of the current row by name (case-insensitive); throws Error when the name or the row is missing. */
    const Value& field(std::string_view name) const;
    /** A field of the current row by position. */
    const Value& field(std::size_t index) const;

    /** A cell by row and column, without moving the cursor. */
    const Value& at(std::size_t row, std::size_t column) const { return m_data->rows.at(row).at(column); }
    const std::vector<Row>& rows() const { return m_data->rows; }

private:
    struct Data {
        std::vector<Column> columns;
        std::vector<Row> rows;
    };
    const Row& currentRow() const;

    std::shared_ptr<const Data> m_data = std::make_shared<Data>();
    long m_position = 0;
};

} // namespace db
