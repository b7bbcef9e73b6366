/*
 * Parse-tree node for x [NOT] BETWEEN low AND high. It holds the tested operand and both bounds as
 * expressions, sets negated for NOT, and is tagged ExprKind::Between through nodeKind.
 */
#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** x [NOT] BETWEEN low AND high. */
class BetweenExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Between;

    BetweenExpr(SourcePos pos, ExprPtr operand_, ExprPtr low_, ExprPtr high_, bool negated_)
        : Expr(nodeKind, pos)
        , operand(std::move(operand_))
        , low(std::move(low_))
        , high(std::move(high_))
        , negated(negated_)
    {
    }

    ExprPtr operand;
    ExprPtr low;
    ExprPtr high;
    bool negated;
};

} // namespace db::embedded::tsql
