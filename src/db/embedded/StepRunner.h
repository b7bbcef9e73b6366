#pragma once

#include "db/Connection.h"
#include "db/embedded/ResultReader.h"
#include "db/embedded/SqliteSupport.h"
#include "db/embedded/tsql/Translation.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace db::embedded {

/** The steps of one translated T-SQL batch, run on a handle: each step's SQL is prepared with its parameters bound
 *  (the literals of the text, the batch's `?` parameters by position, the batch's variables), and the variables
 *  keep their values from step to step. */
class StepRunner {
public:
    /** Throws Error when the number of parameters differs from the batch's `?` markers, before anything runs. */
    StepRunner(sqlite3* handle, tsql::TranslatedBatch batch, std::vector<Parameter> parameters);

    const std::vector<tsql::Step>& steps() const { return m_batch.translation->steps; }

    /** The step's SQL, prepared and bound. Throws Error when SQLite refuses it. */
    StatementPtr prepare(const tsql::Step& step);

    /** A Declare step: the variable exists and holds Null. */
    void declare(const tsql::Step& step);

    /** An Assign step: runs its query and keeps the one value in the variable. */
    void assign(const tsql::Step& step);

    /** The arguments of a Call step: the one row of its query (none without one). */
    std::vector<Value> arguments(const tsql::Step& step);

    /** What @@ROWCOUNT gives from now on: the rows the last statement returned or changed. */
    void setRowCount(int64_t rows) { m_rowCount = rows; }

    /** The result columns of a Statement step, named and typed as the translation gives them. */
    static std::vector<NamedColumn> resultColumns(const tsql::Step& step);

private:
    struct ValueFree {
        void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
    };
    using VariableValue = std::unique_ptr<sqlite3_value, ValueFree>;

    void bind(sqlite3_stmt* statement, const tsql::Step& step);

    sqlite3* m_handle;
    tsql::TranslatedBatch m_batch;
    std::vector<Parameter> m_parameters;
    std::map<std::string, VariableValue> m_variables;
    int64_t m_rowCount = 0;
};

} // namespace db::embedded
