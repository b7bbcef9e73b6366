// UPDATE target SET col = expr, ... [FROM ...] [WHERE ...]
#include "db/embedded/tsql/Parser.h"
#include "db/embedded/tsql/UpdateStatement.h"

namespace db::embedded::tsql {

StatementPtr Parser::parseUpdate()
{
    // take() consumes the UPDATE keyword, and its position becomes the statement's position for
    // later errors.
    SourcePos pos = take().pos;
    auto update = std::make_unique<UpdateStatement>(pos, parseTableName());
    // WITH counts as a table hint only when "(" follows it one token later, so any other use of
    // WITH at this point falls through to expectWord("SET").
    if (isWord("WITH") && isSymbol("(", 1)) {
        unsupported("table hints", peek().pos);
    }
    expectWord("SET");
    do {
        UpdateStatement::Assignment assignment;
        assignment.pos = peek().pos;
        if (peek().kind == TokenKind::Variable) {
            unsupported("assigning a variable in UPDATE", assignment.pos);
        }
        // Each assignment names its column with one or two parts, such as col or a.col; a third
        // part, as in db.t.col, is a syntax error reported at the token after the name.
        std::vector<std::string> parts = parseMultipartName();
        if (parts.size() > 2) {
            syntaxError(peek());
        }
        assignment.column = parts.back(); // SET a.col = ...: the qualifier names the target
        expectSymbol("=");
        assignment.value = parseExpr();
        update->assignments.push_back(std::move(assignment));
    } while (acceptSymbol(","));
    if (acceptWord("FROM")) {
        update->from = parseFrom();
    }
    if (acceptWord("WHERE")) {
        update->where = parseExpr();
    }
    return update;
}

} // namespace db::embedded::tsql
