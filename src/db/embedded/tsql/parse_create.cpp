// CREATE TABLE and DROP TABLE: enough DDL for fixtures and the command-line shell.
#include "db/embedded/tsql/CreateTableStatement.h"
#include "db/embedded/tsql/Parser.h"

namespace db::embedded::tsql {

namespace {

/** [NULL | NOT NULL | PRIMARY KEY]... after a column's type. */
void parseColumnConstraints(Parser& parser, CreateTableStatement::Column& column)
{
    // The loop reads options in any order and any number until a comma or closing parenthesis ends
    // the column, so a later NULL or NOT NULL overrides an earlier one: "NULL NOT NULL" leaves
    // notNull true.
    for (;;) {
        if (parser.acceptWord("NULL")) {
            column.notNull = false;
        } else if (parser.isWord("NOT") && parser.isWord("NULL", 1)) {
            // isWord only peeked at NOT and NULL, so both tokens are consumed here; a NOT without
            // NULL after it falls through to the refusal below.
            parser.take();
            parser.take();
            column.notNull = true;
        } else if (parser.acceptWord("PRIMARY")) {
            // A column's own PRIMARY KEY sets only its flag; the table-level form collects names
            // into primaryKey instead.
            parser.expectWord("KEY");
            column.primaryKey = true;
        } else if (parser.isSymbol(",") || parser.isSymbol(")")) {
            return;
        } else {
            unsupported("the column option " + std::string(parser.peek().text), parser.peek().pos);
        }
    }
}

} // namespace

StatementPtr Parser::parseCreate()
{
    // take() consumes the CREATE keyword, and its position becomes the statement's position.
    SourcePos pos = take().pos;
    if (!acceptWord("TABLE")) {
        unsupported("CREATE " + std::string(peek().text), peek().pos);
    }
    auto create = std::make_unique<CreateTableStatement>(pos, parseTableName());
    expectSymbol("(");
    do {
        // A table-level PRIMARY KEY (a, b) may sit anywhere among the column definitions.
        if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            expectSymbol("(");
            do {
                create->primaryKey.push_back(parseName());
            } while (acceptSymbol(","));
            expectSymbol(")");
            // In a do-while, continue jumps to the acceptSymbol(",") test, so another element
            // still needs a comma before it.
            continue;
        }
        CreateTableStatement::Column column;
        column.name = parseName();
        column.type = parseType();
        // The column's options end at a comma or closing parenthesis, which the loop test here and
        // expectSymbol below then read.
        parseColumnConstraints(*this, column);
        create->columns.push_back(std::move(column));
    } while (acceptSymbol(","));
    expectSymbol(")");
    return create;
}

StatementPtr Parser::parseDrop()
{
    SourcePos pos = take().pos;
    if (!acceptWord("TABLE")) {
        unsupported("DROP " + std::string(peek().text), peek().pos);
    }
    bool ifExists = false;
    // Both words are checked before either is consumed, so IF is taken only when EXISTS follows
    // it.
    if (isWord("IF") && isWord("EXISTS", 1)) {
        take();
        take();
        ifExists = true;
    }
    return std::make_unique<DropTableStatement>(pos, parseTableName(), ifExists);
}

} // namespace db::embedded::tsql
