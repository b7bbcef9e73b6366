/*
 * Holds a comparison of two owned operand expressions under one of six operators. It is tagged
 * ExprKind::Comparison so that Expr::as can downcast to it.
 */
#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

enum class CompareType { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

/** left op right. */
class ComparisonExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Comparison;

    // Takes ownership of both operand trees by move.
    ComparisonExpr(SourcePos pos, CompareType op_, ExprPtr left_, ExprPtr right_)
        : Expr(nodeKind, pos)
        , op(op_)
        , left(std::move(left_))
        , right(std::move(right_))
    {
    }

    CompareType op;
    ExprPtr left;
    ExprPtr right;
};

} // namespace db::embedded::tsql
