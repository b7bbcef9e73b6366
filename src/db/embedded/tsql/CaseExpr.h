#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** CASE [operand] WHEN a THEN b ... [ELSE c] END. */
class CaseExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Case;

    struct When {
        ExprPtr condition;
        ExprPtr result;
    };

    CaseExpr(SourcePos pos, ExprPtr operand_, std::vector<When> whens_, ExprPtr otherwise_)
        : Expr(nodeKind, pos)
        , operand(std::move(operand_))
        , whens(std::move(whens_))
        , otherwise(std::move(otherwise_))
    {
    }

    ExprPtr operand; // null for a searched CASE
    std::vector<When> whens;
    ExprPtr otherwise; // null without ELSE
};

} // namespace db::embedded::tsql
