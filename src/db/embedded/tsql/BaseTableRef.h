#pragma once

#include "db/embedded/tsql/TableRef.h"

namespace db::embedded::tsql {

/** A table or view by name: `t`, `dbo.t`, `DB..t`, `DB.dbo.t`, `INFORMATION_SCHEMA.COLUMNS`. */
class BaseTableRef : public TableRef {
public:
    static constexpr TableRefKind nodeKind = TableRefKind::BaseTable;

    explicit BaseTableRef(SourcePos pos)
        : TableRef(nodeKind, pos)
    {
    }

    std::string database; // empty for the default database
    std::string schema; // empty, dbo or INFORMATION_SCHEMA
    std::string name;
};

} // namespace db::embedded::tsql
