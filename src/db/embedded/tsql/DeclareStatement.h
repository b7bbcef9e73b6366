/*
 * Holds a DECLARE statement as a list of variables, each with its name, type and optional initial
 * value.
 */
#pragma once

#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/SqlType.h"
#include "db/embedded/tsql/Statement.h"

#include <string>
#include <vector>

namespace db::embedded::tsql {

/** DECLARE @a type [= value], @b type .... */
class DeclareStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Declare;

    struct Variable {
        std::string name;
        SqlType type;
        ExprPtr initial; // null without `= value`
        // The variable's own place in the text, apart from the statement's position.
        SourcePos pos;
    };

    // The parser fills variables after construction.
    explicit DeclareStatement(SourcePos pos)
        : Statement(nodeKind, pos)
    {
    }

    std::vector<Variable> variables;
};

} // namespace db::embedded::tsql
