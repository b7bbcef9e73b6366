/*
 * Node for an IN test against a written list of values: it owns the tested operand and the values
 * in written order, and negated records NOT.
 */
#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** x [NOT] IN (a, b, ...). */
class InListExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::InList;

    InListExpr(SourcePos pos, ExprPtr operand_, ExprList values_, bool negated_)
        : Expr(nodeKind, pos)
        , operand(std::move(operand_))
        , values(std::move(values_))
        , negated(negated_)
    {
    }

    ExprPtr operand;
    ExprList values;
    bool negated;
};

} // namespace db::embedded::tsql
