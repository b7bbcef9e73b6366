#pragma once

#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/SqlType.h"

namespace db::embedded::tsql {

/** CAST(x AS type) and CONVERT(type, x). */
class CastExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Cast;

    CastExpr(SourcePos pos, ExprPtr operand_, SqlType target_)
        : Expr(nodeKind, pos)
        , operand(std::move(operand_))
        , target(target_)
    {
    }

    ExprPtr operand;
    SqlType target;
    int style = -1; // CONVERT's date style; -1 without one
};

} // namespace db::embedded::tsql
