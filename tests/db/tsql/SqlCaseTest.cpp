// Registers every record of the cases/*.test files as one GoogleTest case. A case runs on a fresh server after the
// `sqlite ok` and `statement ok` records before it in its file. Each file also runs whole, twice, in two orders.
#include "BatchRunner.h"
#include "SqlTestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace db::embedded::tsql::test {

namespace {

// This returns false once the file holds any `refuse schema changes` record, wherever that record
// stands. The flag is passed to every BatchRunner built for the file, in SqlCase and TwoOrdersCase
// alike.
bool allowsSchemaChanges(const std::vector<Record>& records)
{
    return std::none_of(records.begin(), records.end(),
        [](const Record& record) { return record.kind == RecordKind::RefuseSchemaChanges; });
}

// The cells are joined with " | ", so {"A", "1"} becomes "A | 1". The expected lines are split and
// rejoined the same way, so the two sides compare as equal strings.
std::string joinCells(const std::vector<std::string>& cells)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        line += (i ? " | " : "") + cells[i];
    }
    return line;
}

class SqlCase : public testing::Test {
public:
    // All the cases of one file share one parsed record list. The index picks the record that this
    // case checks.
    SqlCase(std::shared_ptr<const std::vector<Record>> records, size_t index)
        : m_records(std::move(records))
        , m_index(index)
    {
    }

    void TestBody() override
    {
        // Only the `sqlite ok` and `statement ok` records before this one are replayed, on a
        // runner of its own. Error and query records before it are not run. A setup that throws
        // ends the test with that exception.
        BatchRunner runner(allowsSchemaChanges(*m_records));
        for (size_t i = 0; i < m_index; ++i) {
            const Record& setup = (*m_records)[i];
            if (setup.kind == RecordKind::Sqlite) {
                runner.runSqlite(setup.sql);
            } else if (setup.kind == RecordKind::StatementOk) {
                runner.run(setup.sql, setup.parameters);
            }
        }
        const Record& record = (*m_records)[m_index];
        switch (record.kind) {
        case RecordKind::Sqlite:
        case RecordKind::RefuseSchemaChanges:
            // registerCases skips these kinds, so this branch has nothing to check.
            break; // not registered as cases

        case RecordKind::StatementOk:
            try {
                runner.run(record.sql, record.parameters);
            } catch (const std::exception& error) {
                FAIL() << "statement failed: " << error.what();
            }
            break;
        case RecordKind::StatementError:
            try {
                runner.run(record.sql, record.parameters);
                FAIL() << "statement ran; expected the error: " << record.expectedError;
            } catch (const std::exception& error) {
                // The expected fragment only has to occur somewhere in the message, not match it
                // whole.
                EXPECT_NE(std::string(error.what()).find(record.expectedError), std::string::npos)
                    << "error was: " << error.what();
            }
            break;
        case RecordKind::Query:
            checkQuery(runner, record);
            break;
        }
    }

private:
    // A FAIL here returns only from checkQuery. Because of that, the comparison below does not run
    // on a failed query.
    static void checkQuery(BatchRunner& runner, const Record& record)
    {
        ResultRows result;
        try {
            result = runner.run(record.sql, record.parameters);
        } catch (const std::exception& error) {
            FAIL() << "query failed: " << error.what();
        }
        std::vector<std::string> actual;
        // The expected lines must list the names first, then the types, then one line per row. The
        // names and types come in only when the directive asked for them.
        if (record.checkNames) {
            actual.push_back(joinCells(result.names));
        }
        if (record.checkTypes) {
            actual.push_back(joinCells(result.types));
        }
        for (const auto& row : result.rows) {
            actual.push_back(joinCells(row));
        }
        std::vector<std::string> expected;
        for (const std::string& line : record.expected) {
            // Rejoining the split cells makes "A|1" and "A  |  1" both read "A | 1", so spacing in
            // the .test file does not matter.
            expected.push_back(joinCells(splitCells(line)));
        }
        EXPECT_EQ(expected, actual);
    }

    std::shared_ptr<const std::vector<Record>> m_records;
    size_t m_index;
};

/** What a record gives: its rows (with names), or its error. */
std::string outcome(BatchRunner& runner, const Record& record)
{
    // Both a success and an error become a string, so the two passes of TwoOrdersCase can be
    // compared whichever way a record ends.
    try {
        ResultRows result = runner.run(record.sql, record.parameters);
        std::string text = joinCells(result.names);
        for (const auto& row : result.rows) {
            text += '\n' + joinCells(row);
        }
        return text;
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
}

// The upper-cased text is searched for "CREATE " or "DROP ", even inside string literals. A false
// match only costs an extra forgetSchema.
bool changesSchema(const std::string& sql)
{
    std::string upper;
    for (char c : sql) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper.find("CREATE ") != std::string::npos || upper.find("DROP ") != std::string::npos;
}

/** Runs every record of a file twice on one connection, first in the file's order, then backwards, each on the
 *  state the records before it make (replayed inside a savepoint that is then rolled back). Translations stay
 *  cached from case to case, so a translation cached for one literal that is wrong for another shows here. */
class TwoOrdersCase : public testing::Test {
public:
    explicit TwoOrdersCase(std::shared_ptr<const std::vector<Record>> records)
        : m_records(std::move(records))
    {
    }

    void TestBody() override
    {
        // The `sqlite ok` records run once, outside any savepoint, so their tables and rows last
        // through both passes. Every other record except `refuse schema changes` becomes a case.
        BatchRunner runner(allowsSchemaChanges(*m_records));
        std::vector<size_t> cases;
        for (size_t i = 0; i < m_records->size(); ++i) {
            const Record& record = (*m_records)[i];
            if (record.kind == RecordKind::Sqlite) {
                runner.runSqlite(record.sql);
            } else if (record.kind != RecordKind::RefuseSchemaChanges) {
                cases.push_back(i);
            }
        }
        // first maps each record index to its outcome in file order. The backward pass must
        // reproduce each outcome, with the translation cache now warm from all the cases.
        std::map<size_t, std::string> first;
        for (size_t i : cases) {
            first[i] = runCase(runner, i);
        }
        for (auto i = cases.rbegin(); i != cases.rend(); ++i) {
            EXPECT_EQ(first[*i], runCase(runner, *i)) << "the record of line " << (*m_records)[*i].line;
        }
    }

private:
    std::string runCase(BatchRunner& runner, size_t index)
    {
        // Each case replays all earlier `statement ok` records inside the savepoint and ignores
        // their outcomes, even errors. It then rolls back, so the order of the cases does not
        // change the state any case sees.
        runner.runControl("SAVEPOINT tsql_case");
        bool schema = false;
        for (size_t i = 0; i < index; ++i) {
            const Record& setup = (*m_records)[i];
            if (setup.kind == RecordKind::StatementOk) {
                outcome(runner, setup);
                schema = schema || changesSchema(setup.sql);
            }
        }
        const Record& record = (*m_records)[index];
        std::string result = outcome(runner, record);
        runner.runControl("ROLLBACK TO tsql_case");
        runner.runControl("RELEASE tsql_case");
        // forgetSchema runs only when a replayed or checked statement looked like CREATE or DROP.
        if (schema || changesSchema(record.sql)) {
            runner.forgetSchema(); // the rollback took the tables away again
        }
        return result;
    }

    std::shared_ptr<const std::vector<Record>> m_records;
};

std::string testName(const Record& record)
{
    static const char* kinds[] = {"sqlite", "statement", "error", "query", "refuse"};
    return kinds[static_cast<int>(record.kind)] + std::string("_line_") + std::to_string(record.line);
}

void registerCases(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".test") {
            files.push_back(entry.path());
        }
    }
    // directory_iterator gives no set order, so the files are sorted and register by path.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto records = std::make_shared<const std::vector<Record>>(readTestFile(file.string()));
        std::string suite = "tsql_" + file.stem().string();
        testing::RegisterTest(suite.c_str(), "same_results_in_two_orders", nullptr, nullptr, file.c_str(), 1,
            [records]() -> testing::Test* { return new TwoOrdersCase(records); });
        for (size_t i = 0; i < records->size(); ++i) {
            const Record& record = (*records)[i];
            if (record.kind == RecordKind::Sqlite || record.kind == RecordKind::RefuseSchemaChanges) {
                continue; // setup only
            }
            testing::RegisterTest(suite.c_str(), testName(record).c_str(), nullptr, nullptr, file.c_str(), record.line,
                [records, i]() -> testing::Test* { return new SqlCase(records, i); });
        }
    }
}

} // namespace

} // namespace db::embedded::tsql::test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Cases are registered after InitGoogleTest and before RUN_ALL_TESTS, so test filters apply to
    // them too.
    db::embedded::tsql::test::registerCases(TSQL_CASES_DIR);
    return RUN_ALL_TESTS();
}
