#pragma once

#include "db/embedded/tsql/Expr.h"

#include <string>

namespace db::embedded::tsql {

/** A batch variable `@name` (names compare case-insensitively). */
class VariableExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Variable;

    VariableExpr(SourcePos pos, std::string name_)
        : Expr(nodeKind, pos)
        , name(std::move(name_))
    {
    }

    std::string name; // with the @
};

} // namespace db::embedded::tsql
