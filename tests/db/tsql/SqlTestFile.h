#pragma once

#include <string>
#include <vector>

namespace db::embedded::tsql::test {

enum class RecordKind {
    Sqlite, // sqlite ok: plain SQLite, run untranslated (schema and rows for the cases)
    StatementOk, // statement ok: T-SQL that must run
    StatementError, // statement error <fragment>: T-SQL that must fail with a message containing the fragment
    Query, // query [names|types]: T-SQL whose rows (and with `names` column names, `types` their types) must match
    RefuseSchemaChanges, // refuse schema changes: the file's connection refuses CREATE and DROP, as the program's
};

/** One record of a .test file. */
struct Record {
    RecordKind kind = RecordKind::StatementOk;
    int line = 0;
    std::string sql;
    std::string expectedError;
    bool checkNames = false;
    bool checkTypes = false; // query types: the first line holds the columns' types (int, money, decimal(21,13))
    std::vector<std::string> parameters; // cells of `with a | b`
    std::vector<std::string> expected; // lines after ----
};

/** Reads a .test file: records separated by blank lines; `#` starts a comment line. Throws std::runtime_error on
 *  a malformed record. */
std::vector<Record> readTestFile(const std::string& path);

/** Splits "a | b | c" into trimmed cells. */
std::vector<std::string> splitCells(const std::string& line);

} // namespace db::embedded::tsql::test
