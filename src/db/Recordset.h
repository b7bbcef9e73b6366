#pragma once

#include "db/Value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

/** A column of a result: its name as the server gives it (empty for an unaliased expression), the type of its
 *  values and, for decimal and money columns, the places after the point their server type has. */
struct Column {
    std::string name;
    ValueType type = ValueType::Text;
    int scale = -1; // -1: not a decimal or money column, or the server does not say
};

class RowFetcher;

/** A client-side result with an ADO-style cursor. Copies share the rows but not the cursor. A result from
 *  Connection::open is read whole; one from Connection::openFetching holds its first rows and reads the rest on
 *  demand (fetchMore), every copy seeing the rows read. */
class Recordset {
public:
    using Row = std::vector<Value>;

    Recordset() = default;
    Recordset(std::vector<Column> columns, std::vector<Row> rows);
    /** A result whose rows after `rows` are still to be read through `rest`. */
    Recordset(std::vector<Column> columns, std::vector<Row> rows, std::shared_ptr<RowFetcher> rest);

    /** True while rows of the result are still on the server. */
    bool canFetchMore() const { return m_data->rest != nullptr; }
    /** Reads up to `count` more rows onto the end of the result; returns how many came. At the end of the result
     *  (or after a failure) the server's cursor is released. Rows and fields handed out before may move: read them
     *  again after a fetch. Throws Error. */
    std::size_t fetchMore(std::size_t count);
    /** Leaves the rows still on the server unread and releases the server's cursor; every copy ends at the rows
     *  read. */
    void dropRest() { m_data->rest.reset(); }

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
        std::shared_ptr<RowFetcher> rest; // null once every row is read
    };
    const Row& currentRow() const;

    std::shared_ptr<Data> m_data = std::make_shared<Data>();
    long m_position = 0;
};

/** The rows of a result still on the server, read for Recordset::fetchMore; made by a connection. */
class RowFetcher {
public:
    virtual ~RowFetcher() = default;
    /** Up to `count` more rows; fewer means the result ended. Throws Error. */
    virtual std::vector<Recordset::Row> fetch(std::size_t count) = 0;
};

} // namespace db
