// Every statement the program sends runs on the demo hospital: those the whole-program tests recorded (the logs of
// StatementLog.h), and those of statements.txt, which also name the columns the program reads from them.
#include "StatementLog.h"
#include "db/Error.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/tsql/Functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/** One row of statements.txt, or one recorded statement. */
struct CorpusRow {
    std::string label;
    std::vector<std::string> columns; // empty: run with execute; "*": any result with columns
    bool recorded = false; // run with open, whatever it returns
    std::string statement;
    std::vector<db::Parameter> parameters;
    int line = 0;
};

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/** Splits at separator outside single quotes. */
std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'')
            quoted = !quoted;
        if (!quoted && text.compare(i, separator.size(), separator) == 0) {
            parts.emplace_back();
            i += separator.size() - 1;
            continue;
        }
        parts.back() += text[i];
    }
    return parts;
}

db::Parameter parameter(const std::string& cell)
{
    if (cell.size() >= 2 && cell.front() == '\'' && cell.back() == '\'')
        return {"", db::ParameterType::Text, 0, db::Value(cell.substr(1, cell.size() - 2))};
    if (cell.find('.') != std::string::npos)
        return {"", db::ParameterType::Double, 0, db::Value(std::stod(cell))};
    return {"", db::ParameterType::Integer, 0, db::Value(int64_t{std::stoll(cell)})};
}

std::vector<CorpusRow> readCorpus(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<CorpusRow> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (trimmed(line).empty() || line.starts_with("#"))
            continue;
        const std::vector<std::string> fields = split(line, " | ");
        if (fields.size() < 3 || fields.size() > 4)
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": expected 3 or 4 fields");
        CorpusRow row{trimmed(fields[0]), {}, false, fields[2], {}, number};
        if (trimmed(fields[1]) != "-") {
            for (const std::string& column : split(fields[1], ","))
                row.columns.push_back(trimmed(column) == "(empty)" ? "" : trimmed(column));
        }
        if (fields.size() == 4) {
            for (const std::string& cell : split(fields[3], ","))
                row.parameters.push_back(parameter(trimmed(cell)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

/** A `?` of a statement outside quotes. */
std::size_t placeholders(const std::string& sql)
{
    std::size_t count = 0;
    bool quoted = false;
    for (char c : sql) {
        quoted = c == '\'' ? !quoted : quoted;
        count += !quoted && c == '?';
    }
    return count;
}

/** The statements of every log in the folder, each once. The trace hook sees no parameters: each `?` gets an empty
 *  text. */
std::vector<CorpusRow> readRecorded(const fs::path& folder)
{
    std::vector<fs::path> logs;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".log")
                logs.push_back(entry.path());
    }
    std::sort(logs.begin(), logs.end());
    std::set<std::string> seen;
    std::vector<CorpusRow> rows;
    for (const fs::path& log : logs) {
        std::ifstream in(log);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!seen.insert(line).second)
                continue;
            CorpusRow row{log.stem().string(), {}, true, testing_support::unescapedStatement(line), {}, number};
            row.parameters.assign(placeholders(row.statement), {"", db::ParameterType::Text, 0, db::Value("")});
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

/** The demo hospital, built once for all rows in a temporary folder. */
class DemoServer : public ::testing::Environment {
public:
    static inline fs::path folder;

    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("invreq-corpus-" + std::to_string(std::random_device{}()));
        db::embedded::schema::DemoOptions options;
        options.today = core::DateTime{2024, 8, 14, 22, 59, 0, 0};
        db::embedded::schema::createDemoServer(
            folder, options, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
    }
    void TearDown() override { fs::remove_all(folder); }
};

/** Names the result must hold, each once per mention (a list may name Location twice), in any case. */
void expectColumns(const db::Recordset& result, const std::vector<std::string>& expected)
{
    std::vector<bool> used(result.fieldCount(), false);
    for (const std::string& name : expected) {
        if (name == "*") {
            EXPECT_GT(result.fieldCount(), 0u);
            continue;
        }
        bool found = false;
        for (std::size_t c = 0; c < result.fieldCount() && !found; ++c) {
            if (!used[c] && sqlite3_stricmp(result.column(c).name.c_str(), name.c_str()) == 0)
                used[c] = found = true;
        }
        EXPECT_TRUE(found) << "no column '" << name << "'";
    }
}

/** The number of an error a procedure raises (RAISERROR). A recorded statement carries its fixture's values, so a
 *  posting procedure may refuse them on the demo for want of the fixture's rows: it still ran. */
constexpr int32_t kRaisedByProcedure = 50000;

class CorpusCase : public ::testing::Test {
public:
    explicit CorpusCase(CorpusRow row)
        : m_row(std::move(row))
    {
    }

    void TestBody() override
    {
        db::embedded::EmbeddedConnection connection(DemoServer::folder.string());
        // Each row sees the demo as built: what it writes is rolled back.
        connection.beginTrans();
        try {
            if (m_row.recorded)
                connection.open(m_row.statement, m_row.parameters);
            else if (m_row.columns.empty())
                connection.execute(m_row.statement, m_row.parameters);
            else
                expectColumns(connection.open(m_row.statement, m_row.parameters), m_row.columns);
        } catch (const db::Error& e) {
            if (!(m_row.recorded && e.number() == kRaisedByProcedure))
                ADD_FAILURE() << e.description() << "\n    in: " << m_row.statement;
        }
        connection.rollbackTrans();
    }

private:
    CorpusRow m_row;
};

/** A GoogleTest name from a label: letters and digits, the rest as underscores. */
std::string caseName(const CorpusRow& row)
{
    std::string name = "line" + std::to_string(row.line) + "_";
    for (char c : row.label)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

void registerRows(const char* suite, std::vector<CorpusRow> rows, const fs::path& file)
{
    for (CorpusRow& row : rows) {
        const std::string name = caseName(row);
        const int line = row.line;
        testing::RegisterTest(suite, name.c_str(), nullptr, nullptr, file.c_str(), line,
            [row = std::move(row)]() -> testing::Test* { return new CorpusCase(row); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new DemoServer);
    const fs::path file = fs::path(CORPUS_DIR) / "statements.txt";
    registerRows("corpus", readCorpus(file), file);
    std::vector<CorpusRow> recorded = readRecorded(RECORDED_DIR);
    if (recorded.empty()) {
        std::cerr << "No statement was recorded in " RECORDED_DIR ": run the corpus through ctest, which runs the "
                     "whole-program tests first.\n";
        return 1;
    }
    registerRows("recorded", std::move(recorded), RECORDED_DIR);
    return RUN_ALL_TESTS();
}
