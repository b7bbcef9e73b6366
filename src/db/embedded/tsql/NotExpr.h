/*
 * Node for the logical negation of a condition, owning its single operand.
 */
#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** NOT condition. */
class NotExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Not;

    NotExpr(SourcePos pos, ExprPtr operand_)
        : Expr(nodeKind, pos)
        , operand(std::move(operand_))
    {
    }

    ExprPtr operand;
};

} // namespace db::embedded::tsql
