#pragma once

#include "db/embedded/tsql/Statement.h"

namespace db::embedded::tsql {

enum class TransactionAction { Begin, Commit, Rollback };

/** BEGIN TRAN[SACTION], COMMIT [TRAN[SACTION] | WORK], ROLLBACK [TRAN[SACTION] | WORK]: a script's transaction. */
class TransactionStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Transaction;

    TransactionStatement(SourcePos pos, TransactionAction action_)
        : Statement(nodeKind, pos)
        , action(action_)
    {
    }

    TransactionAction action;
};

} // namespace db::embedded::tsql
