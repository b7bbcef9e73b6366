/*
 * Node for a NULL test that owns its operand; negated set means IS NOT NULL, the form the
 * null-rejection check counts as failing on NULL.
 */
#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** x IS [NOT] NULL. */
class IsNullExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::IsNull;

    IsNullExpr(SourcePos pos, ExprPtr operand_, bool negated_)
        : Expr(nodeKind, pos)
        , operand(std::move(operand_))
        , negated(negated_)
    {
    }

    ExprPtr operand;
    bool negated;
};

} // namespace db::embedded::tsql
