#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

enum class CompareType { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

/** left op right. */
class ComparisonExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Comparison;

    ComparisonExpr(SourcePos pos, CompareType op, ExprPtr left, ExprPtr right)
        : Expr(nodeKind, pos)
        , op(op)
        , left(std::move(left))
        , right(std::move(right))
    {
    }

    CompareType op;
    ExprPtr left;
    ExprPtr right;
};

} // namespace db::embedded::tsql
