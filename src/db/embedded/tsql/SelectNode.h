#pragma once

#include "db/embedded/tsql/QueryNode.h"

namespace db::embedded::tsql {

/** One item of a select list: `expr`, `expr AS alias`, `expr alias`, `alias = expr`, `*`, `t.*`. */
struct SelectItem {
    ExprPtr expr;
    std::string alias;
    bool hasAlias = false;
};

/** SELECT [DISTINCT] [TOP n] items [FROM ...] [WHERE ...] [GROUP BY ...] [HAVING ...]. */
class SelectNode : public QueryNode {
public:
    static constexpr QueryKind nodeKind = QueryKind::Select;

    explicit SelectNode(SourcePos pos)
        : QueryNode(nodeKind, pos)
    {
    }

    bool distinct = false;
    ExprPtr top;
    std::vector<SelectItem> items;
    TableRefPtr from;
    ExprPtr where;
    ExprList groupBy;
    ExprPtr having;
};

} // namespace db::embedded::tsql
