#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

enum class OperatorType { Add, Subtract, Multiply, Divide, Modulo, Negate };

/** Arithmetic: binary + - * / % (left, right) and unary minus (left only). `+` on text concatenates. */
class OperatorExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Operator;

    OperatorExpr(SourcePos pos, OperatorType op_, ExprPtr left_, ExprPtr right_)
        : Expr(nodeKind, pos)
        , op(op_)
        , left(std::move(left_))
        , right(std::move(right_))
    {
    }

    OperatorType op;
    ExprPtr left;
    ExprPtr right; // null for Negate
};

} // namespace db::embedded::tsql
