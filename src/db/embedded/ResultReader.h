#pragma once

#include "db/Recordset.h"
#include "db/embedded/SqliteSupport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::embedded {

/** The value type that a declared column type stands for ("varchar(50)" → Text, "money" → Currency); nothing for
 *  an expression or a type it does not know. */
std::optional<ValueType> typeOfDeclaration(std::string_view declaredType);

/** A result column as the statement names it; type, when known, is how its values are read. */
struct NamedColumn {
    std::string name;
    std::optional<ValueType> type;
    int scale = -1; // places of a decimal or money column (db::Column::scale)
};

/** Reads the rows of a statement as it steps: each value as its column's type, when the column has one. */
class RowReader {
public:
    /** Columns as `named` says (one per column of the statement); throws Error when the counts differ. */
    RowReader(sqlite3* handle, sqlite3_stmt* statement, const std::vector<NamedColumn>& named);

    /** Steps the statement for up to `count` rows; fewer means it is done. Throws Error when a step fails. */
    std::vector<Recordset::Row> read(std::size_t count);
    /** The columns; one without a type takes that of its first value in `rows` that is not Null, else text. */
    std::vector<Column> columns(const std::vector<Recordset::Row>& rows) const;

private:
    sqlite3* m_handle;
    sqlite3_stmt* m_statement;
    std::vector<std::string> m_names;
    std::vector<int> m_scales;
    std::vector<std::optional<ValueType>> m_declared;
};

/** Runs a statement to its end and returns all its rows. Columns keep the names SQLite gives them, duplicates and
 *  empty names included; a column's type comes from its declared type, else from its first non-Null value. */
Recordset readResult(sqlite3* handle, sqlite3_stmt* statement);

/** As readResult, with the columns named and (where a type is given) typed as columns says: one per column of the
 *  statement. A column without a type is typed as above. */
Recordset readResult(sqlite3* handle, sqlite3_stmt* statement, const std::vector<NamedColumn>& columns);

/** Runs a statement to its end, passing over any rows; the number of rows it returned. */
int64_t runToEnd(sqlite3* handle, sqlite3_stmt* statement);

} // namespace db::embedded
