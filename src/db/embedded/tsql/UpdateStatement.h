#pragma once

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/Statement.h"

#include <string>
#include <vector>

namespace db::embedded::tsql {

/** UPDATE target SET col = expr, ... [FROM sources] [WHERE ...]. The target names a table, or an alias of a FROM
 *  source. */
class UpdateStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Update;

    struct Assignment {
        std::string column;
        SourcePos pos;
        ExprPtr value;
    };

    UpdateStatement(SourcePos pos, std::unique_ptr<BaseTableRef> target_)
        : Statement(nodeKind, pos)
        , target(std::move(target_))
    {
    }

    std::unique_ptr<BaseTableRef> target;
    std::vector<Assignment> assignments;
    TableRefPtr from;
    ExprPtr where;
};

} // namespace db::embedded::tsql
