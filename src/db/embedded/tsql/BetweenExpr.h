#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** x [NOT] BETWEEN low AND high. */
class BetweenExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Between;

    BetweenExpr(SourcePos pos, ExprPtr operand, ExprPtr low, ExprPtr high, bool negated)
        : Expr(nodeKind, pos)
        , operand(std::move(operand))
        , low(std::move(low))
        , high(std::move(high))
        , negated(negated)
    {
    }

    ExprPtr operand;
    ExprPtr low;
    ExprPtr high;
    bool negated;
};

} // namespace db::embedded::tsql
