#pragma once

#include "db/embedded/tsql/QueryNode.h"

namespace db::embedded::tsql {

/** left UNION [ALL] right. */
class UnionNode : public QueryNode {
public:
    static constexpr QueryKind nodeKind = QueryKind::Union;

    UnionNode(SourcePos pos, QueryNodePtr left, QueryNodePtr right, bool all)
        : QueryNode(nodeKind, pos)
        , left(std::move(left))
        , right(std::move(right))
        , all(all)
    {
    }

    QueryNodePtr left;
    QueryNodePtr right;
    bool all;
};

} // namespace db::embedded::tsql
