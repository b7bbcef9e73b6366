#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

enum class OperatorType { Add, Subtract, Multiply, Divide, Modulo, Negate };

/** Arithmetic: binary + - * / % (left, right) and unary minus (left only). `+` on text concatenates. */
class OperatorExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Operator;

    OperatorExpr(SourcePos pos, OperatorType op, ExprPtr left, ExprPtr right)
        : Expr(nodeKind, pos)
        , op(op)
        , left(std::move(left))
        , right(std::move(right))
    {
    }

    OperatorType op;
    ExprPtr left;
    ExprPtr right; // null for Negate
};

} // namespace db::embedded::tsql
