#pragma once

#include "db/embedded/tsql/Statement.h"

#include <string>

namespace db::embedded::tsql {

enum class TransactionAction { Begin, Commit, Rollback, Save };

/** BEGIN TRAN[SACTION], COMMIT [TRAN[SACTION] | WORK], ROLLBACK [TRAN[SACTION] [name] | WORK]: a script's
 *  transaction; SAVE TRAN[SACTION] name: a point that ROLLBACK TRAN name returns to. */
class TransactionStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::Transaction;

    TransactionStatement(SourcePos pos, TransactionAction action_)
        : Statement(nodeKind, pos)
        , action(action_)
    {
    }

    TransactionAction action;
    std::string name; // the transaction's or save point's name; empty when not given
};

} // namespace db::embedded::tsql
