// Registers every record of the cases/*.test files as one GoogleTest case. A case runs on a fresh server after the
// `sqlite ok` and `statement ok` records before it in its file.
#include "BatchRunner.h"
#include "SqlTestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace db::embedded::tsql::test {

namespace {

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
    SqlCase(std::shared_ptr<const std::vector<Record>> records, size_t index)
        : m_records(std::move(records))
        , m_index(index)
    {
    }

    void TestBody() override
    {
        BatchRunner runner;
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
            EXPECT_NO_THROW(runner.runSqlite(record.sql));
            break;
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
    static void checkQuery(BatchRunner& runner, const Record& record)
    {
        ResultRows result;
        try {
            result = runner.run(record.sql, record.parameters);
        } catch (const std::exception& error) {
            FAIL() << "query failed: " << error.what();
        }
        std::vector<std::string> actual;
        if (record.checkNames) {
            actual.push_back(joinCells(result.names));
        }
        for (const auto& row : result.rows) {
            actual.push_back(joinCells(row));
        }
        std::vector<std::string> expected;
        for (const std::string& line : record.expected) {
            expected.push_back(joinCells(splitCells(line)));
        }
        EXPECT_EQ(expected, actual);
    }

    std::shared_ptr<const std::vector<Record>> m_records;
    size_t m_index;
};

std::string testName(const Record& record)
{
    static const char* kinds[] = {"sqlite", "statement", "error", "query"};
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
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto records = std::make_shared<const std::vector<Record>>(readTestFile(file.string()));
        std::string suite = "tsql_" + file.stem().string();
        for (size_t i = 0; i < records->size(); ++i) {
            const Record& record = (*records)[i];
            if (record.kind == RecordKind::Sqlite) {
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
    db::embedded::tsql::test::registerCases(TSQL_CASES_DIR);
    return RUN_ALL_TESTS();
}
