#pragma once

#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/Statement.h"

#include <string>

namespace db::embedded::tsql {

/** EXEC [db.[dbo].]procedure args, or a batch that starts with a procedure name. */
class ExecStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Exec;

    explicit ExecStatement(SourcePos pos)
        : Statement(nodeKind, pos)
    {
    }

    std::string database; // empty for the default database
    std::string procedure;
    ExprList args;
};

} // namespace db::embedded::tsql
