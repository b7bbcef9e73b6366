#pragma once

#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/TableRef.h"

namespace db::embedded::tsql {

enum class JoinType { Inner, Left, Right, Cross };

/** left JOIN right ON condition; a comma list of sources is a CROSS join. */
class JoinRef : public TableRef {
public:
    static constexpr TableRefKind nodeKind = TableRefKind::Join;

    JoinRef(SourcePos pos, JoinType type_, TableRefPtr left_, TableRefPtr right_, ExprPtr condition_)
        : TableRef(nodeKind, pos)
        , type(type_)
        , left(std::move(left_))
        , right(std::move(right_))
        , condition(std::move(condition_))
    {
    }

    JoinType type;
    TableRefPtr left;
    TableRefPtr right;
    ExprPtr condition; // null for Cross
};

} // namespace db::embedded::tsql
