#pragma once

#include "db/embedded/tsql/Expr.h"

#include <string>

namespace db::embedded::tsql {

/** A column named with an optional qualifier: `ItemID`, `A.ItemID`, `tbInvMaster.ItemID`. */
class ColumnRefExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::ColumnRef;

    ColumnRefExpr(SourcePos pos, std::string qualifier_, std::string column_)
        : Expr(nodeKind, pos)
        , qualifier(std::move(qualifier_))
        , column(std::move(column_))
    {
    }

    std::string qualifier; // empty when unqualified
    std::string column;
};

} // namespace db::embedded::tsql
