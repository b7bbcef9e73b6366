// Steps of a batch: queries, DECLARE, SET @v, EXEC, a script's transaction.
#include "db/embedded/tsql/DeclareStatement.h"
#include "db/embedded/tsql/ExecStatement.h"
#include "db/embedded/tsql/SelectStatement.h"
#include "db/embedded/tsql/SetVariableStatement.h"
#include "db/embedded/tsql/TransactionStatement.h"
#include "db/embedded/tsql/Writer.h"

#include <algorithm>

namespace db::embedded::tsql {

void Writer::writeSelectStatement(const SelectStatement& statement)
{
    Step& step = beginStep(StepKind::Statement);
    m_statementQuery = statement.query.get();
    // A null outer scope means the query's columns resolve only against its own sources, unlike
    // writeSubquery, which passes the enclosing scope.
    std::vector<ColumnInfo> columns = writeQuery(*statement.query, nullptr, step.sql);
    step.returnsRows = true;
    // The column names are moved out because columns is a local copy; the result set's names and
    // types come from the written query in order.
    for (ColumnInfo& column : columns) {
        step.columns.push_back({std::move(column.name), column.type});
    }
}

void Writer::writeDeclare(const DeclareStatement& statement)
{
    for (const DeclareStatement::Variable& variable : statement.variables) {
        std::string name = lowerName(variable.name);
        // Names are compared after lowerName, so @Total and @total collide; the check runs per
        // variable, so DECLARE @a int, @a int fails on the second.
        if (m_variables.count(name)) {
            throw TranslateError("The variable name '" + variable.name + "' has already been declared.", variable.pos);
        }
        // Each variable gets its own Declare step, followed by an Assign step only when it has an
        // initial value.
        Step& step = beginStep(StepKind::Declare);
        step.variable = name;
        step.variableType = variable.type;
        // The variable is registered before its initial value is written, so that expression can
        // already refer to it and to variables declared earlier in the same DECLARE.
        m_variables.emplace(name, variable.type);
        if (variable.initial) {
            Step& assign = beginStep(StepKind::Assign);
            assign.variable = name;
            assign.variableType = variable.type;
            std::string value;
            // Scope{} gives the expression no table sources, so it can use only literals,
            // parameters, variables and functions of them.
            SqlType type = writeExpr(*variable.initial, Scope{}, value);
            // The Assign purpose makes convert cut text that is too long instead of refusing it,
            // which happens only with the Store purpose.
            assign.sql = "SELECT " + convert(std::move(value), type, variable.type, ConversionPurpose::Assign);
        }
    }
}

void Writer::writeSetVariable(const SetVariableStatement& statement)
{
    std::string name = lowerName(statement.name);
    // Only variables declared earlier in the batch are found; a SET before its DECLARE raises SQL
    // Server's message.
    auto declared = m_variables.find(name);
    if (declared == m_variables.end()) {
        throw TranslateError("Must declare the scalar variable \"" + statement.name + "\".", statement.pos());
    }
    Step& step = beginStep(StepKind::Assign);
    step.variable = name;
    step.variableType = declared->second;
    std::string value;
    SqlType type = writeExpr(*statement.value, Scope{}, value);
    // The value is converted when assigned, as SQL Server does: a bit variable set to 'True' holds 1.
    step.sql = "SELECT " + convert(std::move(value), type, declared->second, ConversionPurpose::Assign);
}

void Writer::writeExec(const ExecStatement& statement)
{
    Step& step = beginStep(StepKind::Call);
    step.database = databaseOf(statement.database, statement.pos());
    step.procedure = statement.procedure;
    for (size_t i = 0; i < statement.args.size(); ++i) {
        // The first argument opens the SELECT and later ones are joined with commas, so two
        // arguments give "SELECT a, b"; with no arguments the step's sql stays empty.
        step.sql += i ? ", " : "SELECT ";
        writeExpr(*statement.args[i], Scope{}, step.sql);
    }
}

void Writer::writeTransaction(const TransactionStatement& statement)
{
    // A savepoint, so that a script's transaction also works inside the program's own.
    std::string savePoint = quoteName("tsql_save_" + lowerName(statement.name));
    // This is computed before the switch, so it reflects only SAVE statements written earlier;
    // nothing in this function removes a name from m_savePoints.
    bool toSavePoint
        = std::find(m_savePoints.begin(), m_savePoints.end(), lowerName(statement.name)) != m_savePoints.end();
    // COMMIT and ROLLBACK first emit a step that calls tsql_trancheck with SQL Server's wording
    // for a request that has no transaction.
    auto outsideTransaction = [this](std::string_view request) {
        // SQLite's own message would name the savepoint: SQL Server's names the request.
        beginStep(StepKind::Statement).sql = "SELECT 1 WHERE tsql_trancheck('The " + std::string(request)
            + " TRANSACTION request has no corresponding BEGIN TRANSACTION.')";
    };
    switch (statement.action) {
    case TransactionAction::Begin:
        // BEGIN opens one savepoint with a fixed name; COMMIT releases it, and a plain ROLLBACK
        // undoes its work.
        beginStep(StepKind::Statement).sql = "SAVEPOINT tsql_transaction";
        break;
    case TransactionAction::Commit:
        outsideTransaction("COMMIT");
        beginStep(StepKind::Statement).sql = "RELEASE tsql_transaction";
        break;
    case TransactionAction::Save:
        // The name is recorded in lower case, so a later ROLLBACK TRAN with the same name in any
        // case goes to this savepoint instead of ending the transaction.
        m_savePoints.push_back(lowerName(statement.name));
        beginStep(StepKind::Statement).sql = "SAVEPOINT " + savePoint;
        break;
    case TransactionAction::Rollback:
        if (toSavePoint) {
            // Back to the save point; the transaction goes on.
            beginStep(StepKind::Statement).sql = "ROLLBACK TO " + savePoint;
            break;
        }
        outsideTransaction("ROLLBACK");
        // In SQLite, ROLLBACK TO leaves its savepoint open, so the release after it is what ends
        // the script's transaction.
        beginStep(StepKind::Statement).sql = "ROLLBACK TO tsql_transaction";
        beginStep(StepKind::Statement).sql = "RELEASE tsql_transaction";
        break;
    }
}

} // namespace db::embedded::tsql
