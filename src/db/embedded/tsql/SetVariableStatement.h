/*
 * Holds one SET assignment to a variable: the variable's name and the expression whose value it
 * receives, both owned by the statement.
 */
#pragma once

#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/Statement.h"

#include <string>

namespace db::embedded::tsql {

/** SET @v = expr. */
class SetVariableStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::SetVariable;

    SetVariableStatement(SourcePos pos, std::string name_, ExprPtr value_)
        : Statement(nodeKind, pos)
        , name(std::move(name_))
        , value(std::move(value_))
    {
    }

    std::string name;
    ExprPtr value;
};

} // namespace db::embedded::tsql
