// DELETE [FROM] table [WHERE ...].
#include "db/embedded/tsql/DeleteStatement.h"
#include "db/embedded/tsql/Writer.h"

namespace db::embedded::tsql {

void Writer::writeDelete(const DeleteStatement& statement)
{
    Step& step = beginStep(StepKind::Statement);
    Scope scope;
    std::string from;
    writeBaseTable(*statement.target, scope, from);
    step.sql = "DELETE FROM " + from;
    if (statement.where) {
        step.sql += " WHERE ";
        writeExpr(*statement.where, scope, step.sql);
    }
}

} // namespace db::embedded::tsql
