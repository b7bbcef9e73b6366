/*
 * Holds an AND or OR of two owned operand expressions, tagged ExprKind::Conjunction for checked
 * downcasts through Expr::as.
 */
#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** left AND right, left OR right. */
class ConjunctionExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Conjunction;

    ConjunctionExpr(SourcePos pos, bool isAnd_, ExprPtr left_, ExprPtr right_)
        : Expr(nodeKind, pos)
        , isAnd(isAnd_)
        , left(std::move(left_))
        , right(std::move(right_))
    {
    }

    // True for AND, false for OR.
    bool isAnd;
    ExprPtr left;
    ExprPtr right;
};

} // namespace db::embedded::tsql
