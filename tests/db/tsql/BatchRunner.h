#pragma once

#include "db/embedded/tsql/Catalog.h"
#include "db/embedded/tsql/Translator.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace db::embedded::tsql::test {

/** The rows of a batch's last result, every value shown as text (NULL, (empty), numbers, text). */
struct ResultRows {
    std::vector<std::string> names;
    std::vector<std::string> types; // as the translation types each column: int, money, decimal(21,13), varchar ...
    std::vector<std::vector<std::string>> rows;
};

/** A small embedded server for the cases: in-memory databases INVENTORY (the default), PASSWORD, PATIENT_DATA and
 *  Build_File, the dialect's functions registered with the clock fixed at 2024-08-14 22:59:00, and a runner of
 *  translated steps. A procedure call returns one row: database, procedure and its arguments. Variables live for
 *  one batch; @@ROWCOUNT carries from batch to batch, as on a connection. */
class BatchRunner {
public:
    /** allowSchemaChanges: whether CREATE and DROP run, as on a fixture's connection, or are refused, as on the
     *  program's. */
    explicit BatchRunner(bool allowSchemaChanges = true);
    ~BatchRunner();
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;

    /** Runs plain SQLite SQL (setup); throws std::runtime_error on failure. */
    void runSqlite(const std::string& sql);
    /** Runs plain SQLite SQL that leaves the schema alone (a savepoint), keeping the cached translations. */
    void runControl(const std::string& sql);
    /** Forgets the catalog and the cached translations, after the schema changed behind the runner's back. */
    void forgetSchema();
    /** Translates and runs a T-SQL batch with its `?` values ("NULL", 'text', numbers, else text), planned for
     *  `plan`; the result of the last step that returns rows. Throws std::runtime_error (TranslateError included)
     *  on failure. */
    ResultRows run(
        const std::string& batch, const std::vector<std::string>& parameters = {}, Plan plan = Plan::WholeResult);

    Translator& translator() { return *m_translator; }

private:
    void bind(sqlite3_stmt* statement, const Step& step, const TranslatedBatch& batch,
        const std::vector<std::string>& parameters);
    ResultRows runStatement(const Step& step, const TranslatedBatch& batch, const std::vector<std::string>& parameters);

    sqlite3* m_handle = nullptr;
    std::unique_ptr<SqliteCatalog> m_catalog;
    std::unique_ptr<Translator> m_translator;
    std::map<std::string, sqlite3_value*> m_variables;
    int64_t m_rowCount = 0;
};

} // namespace db::embedded::tsql::test
