#pragma once

#include "db/embedded/tsql/QueryNode.h"

namespace db::embedded::tsql {

/** One item of a select list: `expr`, `expr AS alias`, `expr alias`, `alias = expr`, `*`, `t.*`. */
struct SelectItem {
    ExprPtr expr;
    std::string alias;
    bool hasAlias = false;
};

/** SELECT [DISTINCT] [TOP n [WITH TIES]] items [FROM ...] [WHERE ...] [GROUP BY ...] [HAVING ...]. */
class SelectNode : public QueryNode {
public:
    static constexpr QueryKind nodeKind = QueryKind::Select;

    explicit SelectNode(SourcePos pos)
        : QueryNode(nodeKind, pos)
    {
    }

    bool distinct = false;
    ExprPtr top;
    bool withTies = false; // TOP n also keeps the rows that tie with the last by ORDER BY
    std::vector<SelectItem> items;
    TableRefPtr from;
    ExprPtr where;
    ExprList groupBy;
    ExprPtr having;
};

} // namespace db::embedded::tsql
