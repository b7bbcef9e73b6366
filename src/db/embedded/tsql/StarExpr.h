#pragma once

#include "db/embedded/tsql/Expr.h"

#include <string>

namespace db::embedded::tsql {

/** `*` or `alias.*` in a select list. */
class StarExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Star;

    StarExpr(SourcePos pos, std::string qualifier_)
        : Expr(nodeKind, pos)
        , qualifier(std::move(qualifier_))
    {
    }

    std::string qualifier; // empty for all sources
};

} // namespace db::embedded::tsql
