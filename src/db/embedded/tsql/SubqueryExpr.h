#pragma once

#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/QueryNode.h"

namespace db::embedded::tsql {

enum class SubqueryType { Scalar, Exists, In };

/** (SELECT ...) as a value, EXISTS (SELECT ...), x [NOT] IN (SELECT ...). */
class SubqueryExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Subquery;

    SubqueryExpr(SourcePos pos, SubqueryType type_, QueryNodePtr query_, ExprPtr operand_, bool negated_)
        : Expr(nodeKind, pos)
        , type(type_)
        , query(std::move(query_))
        , operand(std::move(operand_))
        , negated(negated_)
    {
    }

    SubqueryType type;
    QueryNodePtr query;
    ExprPtr operand; // In only
    bool negated; // NOT IN, NOT EXISTS
};

} // namespace db::embedded::tsql
