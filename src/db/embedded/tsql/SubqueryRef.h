#pragma once

#include "db/embedded/tsql/QueryNode.h"

namespace db::embedded::tsql {

/** A derived table: (SELECT ...) AS alias. */
class SubqueryRef : public TableRef {
public:
    static constexpr TableRefKind nodeKind = TableRefKind::Subquery;

    SubqueryRef(SourcePos pos, QueryNodePtr query_)
        : TableRef(nodeKind, pos)
        , query(std::move(query_))
    {
    }

    QueryNodePtr query;
};

} // namespace db::embedded::tsql
