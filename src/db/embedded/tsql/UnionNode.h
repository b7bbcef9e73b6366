/*
 * Query node joining the rows of two owned subqueries. all marks UNION ALL, which keeps duplicate
 * rows; plain UNION removes them.
 */
#pragma once

#include "db/embedded/tsql/QueryNode.h"

namespace db::embedded::tsql {

/** left UNION [ALL] right. */
class UnionNode : public QueryNode {
public:
    static constexpr QueryKind nodeKind = QueryKind::Union;

    UnionNode(SourcePos pos, QueryNodePtr left_, QueryNodePtr right_, bool all_)
        : QueryNode(nodeKind, pos)
        , left(std::move(left_))
        , right(std::move(right_))
        , all(all_)
    {
    }

    QueryNodePtr left;
    QueryNodePtr right;
    bool all;
};

} // namespace db::embedded::tsql
