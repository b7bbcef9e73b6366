#pragma once

#include "db/embedded/tsql/Expr.h"

#include <string>

namespace db::embedded::tsql {

enum class LiteralType { Null, Text, Integer, Decimal };

/** A literal. Text and numbers are lifted out of the statement: the translation refers to them by slot, so one
 *  translation serves every statement of the same shape. */
class LiteralExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Literal;

    LiteralExpr(SourcePos pos, LiteralType type_, int slot_, std::string text_)
        : Expr(nodeKind, pos)
        , type(type_)
        , slot(slot_)
        , text(std::move(text_))
    {
    }

    LiteralType type;
    int slot; // -1 for NULL
    std::string text; // the value as written (text unquoted)
};

} // namespace db::embedded::tsql
