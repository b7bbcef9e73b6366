#pragma once

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/QueryNode.h"
#include "db/embedded/tsql/Statement.h"

#include <string>
#include <vector>

namespace db::embedded::tsql {

/** INSERT [INTO] table [(columns)] VALUES (...), (...) | SELECT .... */
class InsertStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Insert;

    InsertStatement(SourcePos pos, std::unique_ptr<BaseTableRef> target_)
        : Statement(nodeKind, pos)
        , target(std::move(target_))
    {
    }

    std::unique_ptr<BaseTableRef> target;
    std::vector<std::string> columns; // empty: every column of the table
    std::vector<SourcePos> columnPositions;
    std::vector<ExprList> rows; // VALUES
    QueryNodePtr query; // or SELECT
};

} // namespace db::embedded::tsql
