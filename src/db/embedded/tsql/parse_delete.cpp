// DELETE [FROM] table [WHERE ...]
#include "db/embedded/tsql/DeleteStatement.h"
#include "db/embedded/tsql/Parser.h"

namespace db::embedded::tsql {

StatementPtr Parser::parseDelete()
{
    SourcePos pos = take().pos;
    acceptWord("FROM");
    auto remove = std::make_unique<DeleteStatement>(pos, parseTableName());
    if (isWord("FROM")) {
        unsupported("DELETE with a FROM clause", peek().pos);
    }
    if (acceptWord("WHERE")) {
        remove->where = parseExpr();
    }
    return remove;
}

} // namespace db::embedded::tsql
