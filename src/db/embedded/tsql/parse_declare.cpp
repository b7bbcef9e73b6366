// DECLARE @v type [= value], ... and SET @v = value / SET NOCOUNT ON.
#include "db/embedded/tsql/DeclareStatement.h"
#include "db/embedded/tsql/Parser.h"
#include "db/embedded/tsql/SetVariableStatement.h"

namespace db::embedded::tsql {

StatementPtr Parser::parseDeclare()
{
    SourcePos pos = take().pos;
    auto declare = std::make_unique<DeclareStatement>(pos);
    do {
        DeclareStatement::Variable variable;
        variable.pos = peek().pos;
        // Every declared name must be an @variable token; anything else is a syntax error at that
        // token.
        if (peek().kind != TokenKind::Variable) {
            syntaxError(peek());
        }
        variable.name = std::string(take().text);
        // AS between the name and the type is optional.
        acceptWord("AS");
        if (isWord("TABLE") || isWord("CURSOR")) {
            unsupported("DECLARE ... " + std::string(peek().text), peek().pos);
        }
        variable.type = parseType(1);
        // The initial value is optional; without it variable.initial stays empty.
        if (acceptSymbol("=")) {
            variable.initial = parseExpr();
        }
        declare->variables.push_back(std::move(variable));
    } while (acceptSymbol(","));
    return declare;
}

StatementPtr Parser::parseSet()
{
    SourcePos pos = take().pos;
    if (peek().kind == TokenKind::Variable) {
        std::string name(take().text);
        // Only a plain = may follow the variable; any other token there is reported as compound
        // assignment.
        if (!isSymbol("=")) {
            unsupported("compound assignment", peek().pos);
        }
        take();
        return std::make_unique<SetVariableStatement>(pos, std::move(name), parseExpr());
    }
    if (acceptWord("NOCOUNT")) {
        // Row counts are never sent as messages here, so the option changes nothing.
        if (!acceptWord("ON") && !acceptWord("OFF")) {
            syntaxError(peek());
        }
        // No statement is built for SET NOCOUNT, so the caller receives a null StatementPtr.
        return nullptr;
    }
    // Every SET form other than a variable assignment and NOCOUNT is refused.
    unsupported("SET " + std::string(peek().text), peek().pos);
}

} // namespace db::embedded::tsql
