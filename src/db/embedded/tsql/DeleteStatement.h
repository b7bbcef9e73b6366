#pragma once

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/Statement.h"
#include "db/embedded/tsql/TableRef.h"

namespace db::embedded::tsql {

/** DELETE [FROM] table [FROM sources] [WHERE ...]: with a FROM clause, table names one of its sources (by alias). */
class DeleteStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Delete;

    DeleteStatement(SourcePos pos, std::unique_ptr<BaseTableRef> target_)
        : Statement(nodeKind, pos)
        , target(std::move(target_))
    {
    }

    std::unique_ptr<BaseTableRef> target;
    TableRefPtr from; // null without a FROM clause
    ExprPtr where;
};

} // namespace db::embedded::tsql
