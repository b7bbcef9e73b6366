#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** x [NOT] IN (a, b, ...). */
class InListExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::InList;

    InListExpr(SourcePos pos, ExprPtr operand, ExprList values, bool negated)
        : Expr(nodeKind, pos)
        , operand(std::move(operand))
        , values(std::move(values))
        , negated(negated)
    {
    }

    ExprPtr operand;
    ExprList values;
    bool negated;
};

} // namespace db::embedded::tsql
