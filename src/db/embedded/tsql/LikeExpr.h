#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** x [NOT] LIKE pattern, with SQL Server's wildcards % _ [abc] [^abc]. */
class LikeExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Like;

    LikeExpr(SourcePos pos, ExprPtr operand_, ExprPtr pattern_, bool negated_)
        : Expr(nodeKind, pos)
        , operand(std::move(operand_))
        , pattern(std::move(pattern_))
        , negated(negated_)
    {
    }

    ExprPtr operand;
    ExprPtr pattern;
    bool negated;
    ExprPtr escape; // ESCAPE character; null without one
};

} // namespace db::embedded::tsql
