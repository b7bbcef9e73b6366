#pragma once

#include "db/embedded/tsql/Expr.h"

namespace db::embedded::tsql {

/** A positional `?` of the batch, numbered from 0 in order of appearance. */
class ParameterExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Parameter;

    ParameterExpr(SourcePos pos, int index_)
        : Expr(nodeKind, pos)
        , index(index_)
    {
    }

    int index;
};

} // namespace db::embedded::tsql
