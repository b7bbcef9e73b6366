// DELETE [FROM] table [FROM sources] [WHERE ...]
#include "db/embedded/tsql/DeleteStatement.h"
#include "db/embedded/tsql/Parser.h"

namespace db::embedded::tsql {

StatementPtr Parser::parseDelete()
{
    SourcePos pos = take().pos;
    // The first FROM is optional, so DELETE t and DELETE FROM t name the same target; a second
    // FROM adds sources that the WHERE clause can refer to.
    acceptWord("FROM");
    auto remove = std::make_unique<DeleteStatement>(pos, parseTableName());
    if (acceptWord("FROM")) {
        remove->from = parseFrom();
    }
    if (acceptWord("WHERE")) {
        remove->where = parseExpr();
    }
    return remove;
}

} // namespace db::embedded::tsql
