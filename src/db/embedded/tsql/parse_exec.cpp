// EXEC [db.[dbo].]procedure args, and a batch that starts with a procedure name.
#include "db/embedded/tsql/ExecStatement.h"
#include "db/embedded/tsql/LiteralExpr.h"
#include "db/embedded/tsql/Parser.h"

#include <strings.h>

namespace db::embedded::tsql {

// With keyword false the batch begins at the procedure name, so nothing is consumed and pos is the
// name's position.
StatementPtr Parser::parseExec(bool keyword)
{
    SourcePos pos = peek().pos;
    if (keyword) {
        take();
    }
    if (isSymbol("(") || peek().kind == TokenKind::String) {
        unsupported("EXEC of a statement text", peek().pos);
    }
    if (peek().kind == TokenKind::Variable) {
        unsupported("EXEC @variable", peek().pos);
    }
    auto exec = std::make_unique<ExecStatement>(pos);
    SourcePos namePos = peek().pos;
    std::vector<std::string> parts = parseMultipartName();
    // At most three parts (database, schema, procedure) are allowed, and the procedure part itself
    // must not be empty.
    if (parts.size() > 3 || parts.back().empty()) {
        syntaxError(peek());
    }
    exec->procedure = parts.back();
    if (parts.size() == 3) {
        exec->database = parts[0];
    }
    // The schema is the second-to-last part: b for a.b.c, a for a.c, and empty for a one-part
    // name.
    const std::string& schema = parts.size() >= 2 ? parts[parts.size() - 2] : std::string();
    // An empty schema or dbo in any letter case passes; any other schema is reported as a
    // procedure that cannot be found.
    if (!schema.empty() && strcasecmp(schema.c_str(), "dbo") != 0) {
        throw TranslateError("Could not find stored procedure '" + schema + "." + exec->procedure + "'.", namePos);
    }
    // The arguments end with the batch, a semicolon or the next statement.
    static constexpr std::string_view nextStatement[]
        = {"SELECT", "INSERT", "UPDATE", "DELETE", "DECLARE", "SET", "EXEC", "EXECUTE", "WITH"};
    // A call with no arguments ends at the end of the batch or at a semicolon.
    if (peek().kind == TokenKind::End || isSymbol(";")) {
        return exec;
    }
    // A statement keyword right after the name starts the next statement, so "EXEC p SELECT 1"
    // gives a call to p with no arguments.
    for (std::string_view word : nextStatement) {
        if (isWord(word)) {
            return exec;
        }
    }
    do {
        // @name = value arguments are refused.
        if (peek().kind == TokenKind::Variable && isSymbol("=", 1)) {
            unsupported("named procedure arguments", peek().pos);
        }
        // A name followed by ( or . is left to parseExpr as a function call or a qualified column.
        if (atName() && !isSymbol("(", 1) && !isSymbol(".", 1)) {
            // A bare word is a text argument, as SQL Server takes it: EXEC sp_Inv_KitofItems P1041.
            SourcePos wordPos = peek().pos;
            exec->args.push_back(std::make_unique<LiteralExpr>(wordPos, LiteralType::Text, -1, parseName()));
        } else {
            exec->args.push_back(parseExpr());
        }
        if (isWord("OUTPUT") || isWord("OUT")) {
            unsupported("OUTPUT arguments", peek().pos);
        }
    } while (acceptSymbol(","));
    return exec;
}

} // namespace db::embedded::tsql
