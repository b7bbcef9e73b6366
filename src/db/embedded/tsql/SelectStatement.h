/*
 * Wraps a parsed query tree as a statement of kind Select that owns the tree.
 */
#pragma once

#include "db/embedded/tsql/QueryNode.h"
#include "db/embedded/tsql/Statement.h"

namespace db::embedded::tsql {

/** A query that returns rows. */
class SelectStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Select;

    // Takes the query by move, leaving the statement as its owner.
    SelectStatement(SourcePos pos, QueryNodePtr query_)
        : Statement(nodeKind, pos)
        , query(std::move(query_))
    {
    }

    QueryNodePtr query;
};

} // namespace db::embedded::tsql
