/*
 * These functions read .test files into Records, one line at a time, with a three-state machine.
 * Between records, a line is a blank, a `#` comment, `refuse schema changes`, or a directive that
 * directive() parses into kind and options. After a directive, lines are SQL until `----`, then
 * expected lines, and a blank line ends the record. splitCells splits both `with` parameters and
 * expected lines. Every format error throws std::runtime_error with path:line.
 */
#include "SqlTestFile.h"

#include <fstream>
#include <stdexcept>

namespace db::embedded::tsql::test {

namespace {

std::string trim(const std::string& text)
{
    // Trimming also drops '\r', so files with CRLF line endings read like LF ones.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

/** Reads the directive line: kind, and the options after it. */
Record directive(const std::string& line, int number, const std::string& path)
{
    Record record;
    record.line = number;
    std::string rest;
    // Each substr offset is the length of its keyword: "sqlite ok" is 9, "statement ok" 12,
    // "statement error" 15 and "query" 5.
    if (startsWith(line, "sqlite ok")) {
        record.kind = RecordKind::Sqlite;
        rest = line.substr(9);
    } else if (startsWith(line, "statement ok")) {
        record.kind = RecordKind::StatementOk;
        rest = line.substr(12);
    } else if (startsWith(line, "statement error")) {
        record.kind = RecordKind::StatementError;
        // The whole rest of the line is the error fragment, so a `statement error` record cannot
        // take `with` parameters.
        record.expectedError = trim(line.substr(15));
        return record;
    } else if (startsWith(line, "query")) {
        record.kind = RecordKind::Query;
        rest = trim(line.substr(5));
        // Only one of names or types is taken. "query names types" leaves "types" in rest and is
        // thrown as unexpected text.
        if (startsWith(rest, "names")) {
            record.checkNames = true;
            rest = rest.substr(5);
        } else if (startsWith(rest, "types")) {
            record.checkTypes = true;
            rest = rest.substr(5);
        }
    } else {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": unknown directive: " + line);
    }
    rest = trim(rest);
    // For example, "with 5 | abc" gives the parameters {"5", "abc"}.
    if (startsWith(rest, "with ")) {
        record.parameters = splitCells(rest.substr(5));
    } else if (!rest.empty()) {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": unexpected text: " + rest);
    }
    return record;
}

} // namespace

std::vector<std::string> splitCells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        // Every segment between bars becomes a cell, empty ones included. "a | | b" gives {"a",
        // "", "b"}, and a line without '|' gives one cell.
        cells.push_back(trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) {
            return cells;
        }
        start = bar + 1;
    }
}

std::vector<Record> readTestFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<Record> records;
    std::string line;
    int number = 0;
    enum class State { Between, Sql, Expected } state = State::Between;
    while (std::getline(file, line)) {
        ++number;
        std::string trimmed = trim(line);
        if (state == State::Between) {
            // This record has no SQL, and the state stays Between, so the next line may start a
            // new record straight away.
            if (trimmed == "refuse schema changes") {
                records.push_back({RecordKind::RefuseSchemaChanges, number, {}, {}, false, false, {}, {}});
                continue;
            }
            if (!trimmed.empty() && trimmed.front() != '#') {
                records.push_back(directive(trimmed, number, path));
                state = State::Sql;
            }
            continue;
        }
        // records.back() exists here, because leaving Between always pushes a record first.
        Record& record = records.back();
        if (trimmed.empty()) {
            state = State::Between;
        } else if (state == State::Sql && trimmed == "----") {
            state = State::Expected;
        } else if (state == State::Sql) {
            // SQL lines are kept untrimmed and joined with '\n'. A `#` line here counts as SQL,
            // not as a comment.
            record.sql += (record.sql.empty() ? "" : "\n") + line;
        } else {
            record.expected.push_back(trimmed);
        }
    }
    // The check runs after the whole file is read. A directive followed straight by a blank line
    // is therefore reported at the directive's own line.
    for (const Record& record : records) {
        if (record.sql.empty() && record.kind != RecordKind::RefuseSchemaChanges) {
            throw std::runtime_error(path + ":" + std::to_string(record.line) + ": record without SQL");
        }
    }
    return records;
}

} // namespace db::embedded::tsql::test
