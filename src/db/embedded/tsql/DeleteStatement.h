#pragma once

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/Statement.h"

namespace db::embedded::tsql {

/** DELETE [FROM] table [WHERE ...]. */
class DeleteStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Delete;

    DeleteStatement(SourcePos pos, std::unique_ptr<BaseTableRef> target_)
        : Statement(nodeKind, pos)
        , target(std::move(target_))
    {
    }

    std::unique_ptr<BaseTableRef> target;
    ExprPtr where;
};

} // namespace db::embedded::tsql
