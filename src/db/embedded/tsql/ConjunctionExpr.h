#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** left AND right, left OR right. */
class ConjunctionExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Conjunction;

    ConjunctionExpr(SourcePos pos, bool isAnd, ExprPtr left, ExprPtr right)
        : Expr(nodeKind, pos)
        , isAnd(isAnd)
        , left(std::move(left))
        , right(std::move(right))
    {
    }

    bool isAnd;
    ExprPtr left;
    ExprPtr right;
};

} // namespace db::embedded::tsql
