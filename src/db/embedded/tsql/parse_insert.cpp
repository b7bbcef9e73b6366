// INSERT [INTO] table [(columns)] VALUES (...) | SELECT ...
#include "db/embedded/tsql/InsertStatement.h"
#include "db/embedded/tsql/Parser.h"

namespace db::embedded::tsql {

StatementPtr Parser::parseInsert()
{
    SourcePos pos = take().pos;
    acceptWord("INTO");
    auto insert = std::make_unique<InsertStatement>(pos, parseTableName());
    // The column list is optional, and columnPositions keeps each name's position at the same
    // index as columns.
    if (acceptSymbol("(")) {
        do {
            insert->columnPositions.push_back(peek().pos);
            insert->columns.push_back(parseName());
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    // Each row's ( is read here and parseArguments reads through its ), so VALUES (1), (2) gives
    // two rows. Row lengths are not checked against the column list here.
    if (acceptWord("VALUES")) {
        do {
            expectSymbol("(");
            insert->rows.push_back(parseArguments());
        } while (acceptSymbol(","));
    } else if (atQueryStart()) {
        insert->query = parseQuery();
    } else if (isWord("EXEC") || isWord("EXECUTE") || isWord("DEFAULT")) {
        unsupported("INSERT ... " + std::string(peek().text), peek().pos);
    } else {
        syntaxError(peek());
    }
    return insert;
}

} // namespace db::embedded::tsql
