#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** x [NOT] LIKE pattern, with SQL Server's wildcards % _ [abc] [^abc]. */
class LikeExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Like;

    LikeExpr(SourcePos pos, ExprPtr operand, ExprPtr pattern, bool negated)
        : Expr(nodeKind, pos)
        , operand(std::move(operand))
        , pattern(std::move(pattern))
        , negated(negated)
    {
    }

    ExprPtr operand;
    ExprPtr pattern;
    bool negated;
};

} // namespace db::embedded::tsql
