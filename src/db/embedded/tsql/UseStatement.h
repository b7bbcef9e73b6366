#pragma once

#include "db/embedded/tsql/Statement.h"

#include <string>

namespace db::embedded::tsql {

/** USE database: the default database of the statements after it, and of the connection from then on. */
class UseStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Use;

    UseStatement(SourcePos pos, std::string database_)
        : Statement(nodeKind, pos)
        , database(std::move(database_))
    {
    }

    std::string database;
};

} // namespace db::embedded::tsql
