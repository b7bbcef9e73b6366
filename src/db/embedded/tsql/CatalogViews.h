#pragma once

#include "db/embedded/tsql/Catalog.h"
#include "db/embedded/tsql/Writer.h"

#include <optional>
#include <string>
#include <vector>

namespace db::embedded::tsql {

/** A view of the server's catalog as SQL Server names it: its SQLite query over one database's own schema, and
 *  its columns. */
struct CatalogView {
    std::string sql;
    std::vector<ColumnInfo> columns;
};

/** The view `schema.name` (INFORMATION_SCHEMA or sys, names in any case) of database: INFORMATION_SCHEMA.TABLES,
 *  COLUMNS, VIEWS, ROUTINES, PARAMETERS; sys.tables, views, columns, types, indexes, procedures, objects,
 *  databases. routines are the database's procedures and functions; databases every database of the server, in
 *  order. Nothing when there is no such view. */
std::optional<CatalogView> catalogView(const std::string& schema, const std::string& name, const std::string& database,
    const std::vector<CatalogRoutine>& routines, const std::vector<std::string>& databases);

} // namespace db::embedded::tsql
