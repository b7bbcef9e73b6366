/*
 * Writes one db::Recordset to a stream in one of three formats chosen by printResult: CSV,
 * tab-separated lines, or an aligned table. All three render values through cellText. The tab and
 * table printers share headerBefore to decide where header lines repeat, while CSV writes at most
 * one header. The table printer collects every row before it prints anything, so that it knows
 * each column's width.
 */
#include "invsql/ResultPrinter.h"

#include "core/Convert.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace invsql {

namespace {

/** The characters of a UTF-8 text, as a terminal shows them side by side. */
std::size_t displayWidth(const std::string& text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), giving one per code
    // point: 'é' is two bytes but has width 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

/** Whether a header line goes before this row (0-based). */
bool headerBefore(std::size_t row, const PrintSettings& settings)
{
    const int every = settings.headerEvery;
    // With headerEvery 3, rows 0, 3 and 6 get a header; 0 gives a header only before row 0, and -1
    // never gives one.
    return every >= 0 && (row == 0 || (every > 0 && row % static_cast<std::size_t>(every) == 0));
}

bool alignsRight(db::ValueType type)
{
    return type == db::ValueType::Integer || type == db::ValueType::Double || type == db::ValueType::Currency;
}

/** A field quoted as RFC 4180 asks when it holds a comma, a quote or a line break. */
std::string csvField(const std::string& text)
{
    // Fields without special characters pass through unchanged. a"b becomes "a""b", with the inner
    // quote doubled.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

void printCsv(std::ostream& out, const db::Recordset& result, const PrintSettings& settings)
{
    const auto line = [&](const auto& cell) {
        for (std::size_t c = 0; c < result.fieldCount(); ++c)
            out << (c ? "," : "") << csvField(cell(c));
        // Records end with CR LF, as RFC 4180 writes them.
        out << "\r\n";
    };
    // CSV writes the header once at most, whatever a positive headerEvery asks.
    if (settings.headerEvery >= 0)
        line([&](std::size_t c) { return result.column(c).name; });
    for (const auto& row : result.rows())
        line([&](std::size_t c) { return row[c].isNull() ? std::string() : cellText(row[c], result.column(c)); });
}

/** Tab-separated lines; a header line before the rows (and every headerEvery rows). */
void printTabs(std::ostream& out, const db::Recordset& result, const PrintSettings& settings)
{
    const std::string separator = settings.separator.empty() ? "\t" : settings.separator;
    const auto header = [&] {
        for (std::size_t c = 0; c < result.fieldCount(); ++c)
            out << (c ? separator : "") << result.column(c).name;
        out << '\n';
    };
    std::size_t row = 0;
    for (const auto& values : result.rows()) {
        if (headerBefore(row, settings))
            header();
        for (std::size_t c = 0; c < values.size(); ++c)
            out << (c ? separator : "") << cellText(values[c], result.column(c));
        out << '\n';
        ++row;
    }
    // With no rows the loop printed no header, so the column names are still printed once here.
    if (row == 0 && settings.headerEvery >= 0)
        header();
}

/** Values padded to their column's widest, numbers to the right; a rule of dashes under the header. Values are
 *  never cut or wrapped: a wide table makes long lines. A line break inside a value shows as a blank. */
void printTable(std::ostream& out, const db::Recordset& result, const PrintSettings& settings)
{
    const std::string separator = settings.separator.empty() ? " " : settings.separator;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::size_t> widths;
    for (const auto& column : result.columns())
        widths.push_back(displayWidth(column.name));
    // First pass: widths start at the header names and grow to the widest value. Each value is
    // measured after its line breaks become blanks, so every row stays on one line.
    for (const auto& row : result.rows()) {
        auto& texts = cells.emplace_back();
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string text = cellText(row[c], result.column(c));
            std::replace_if(
                text.begin(), text.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
            widths[c] = std::max(widths[c], displayWidth(text));
            texts.push_back(std::move(text));
        }
    }
    const auto line = [&](const auto& cell, const auto& rightAligned) {
        std::string text;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const std::string value = cell(c);
            // Each width is its column's maximum, so the subtraction never goes below zero. With
            // -W no padding is added, so the columns are not aligned.
            const std::string padding(settings.trimTrailing ? 0 : widths[c] - displayWidth(value), ' ');
            text += (c ? separator : "") + (rightAligned(c) ? padding + value : value + padding);
        }
        if (settings.trimTrailing)
            text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    };
    const auto left = [](std::size_t) { return false; };
    const auto header = [&] {
        line([&](std::size_t c) { return result.column(c).name; }, left);
        line(
            [&](std::size_t c) {
                // Under -W the rule matches the column name rather than the column width, because
                // values are not padded.
                return std::string(settings.trimTrailing ? displayWidth(result.column(c).name) : widths[c], '-');
            },
            left);
    };
    const auto numeric = [&](std::size_t c) { return alignsRight(result.column(c).type); };
    for (std::size_t row = 0; row < cells.size(); ++row) {
        if (headerBefore(row, settings))
            header();
        line([&](std::size_t c) { return cells[row][c]; }, numeric);
    }
    if (cells.empty() && settings.headerEvery >= 0)
        header();
    // The count line is written even when headerEvery is -1.
    out << "\n(" << cells.size() << " rows affected)\n";
}

} // namespace

std::string cellText(const db::Value& value, const db::Column& column)
{
    if (value.isNull())
        return "NULL";
    switch (value.type()) {
    case db::ValueType::DateTime:
        return value.toDateTime().isoText();
    // A value 11 in a column of scale 4 prints as 11.0000, with the zeros appended to the exact
    // integer text.
    case db::ValueType::Integer: // exact: a bigint does not go through a double
        return column.scale > 0 ? value.toText() + '.' + std::string(static_cast<std::size_t>(column.scale), '0')
                                : value.toText();
    case db::ValueType::Currency:
    case db::ValueType::Double:
        // Scale 2 gives the pattern '0.00' and scale 0 gives '0'. A negative scale breaks out to
        // toText.
        if (column.scale >= 0)
            return core::formatNumber(
                value.toDouble(), column.scale ? "0." + std::string(static_cast<std::size_t>(column.scale), '0') : "0");
        break;
    default:
        break;
    }
    return value.toText();
}

void printResult(std::ostream& out, const db::Recordset& result, const PrintSettings& settings)
{
    switch (settings.format) {
    case Format::Csv:
        printCsv(out, result, settings);
        return;
    case Format::Tabs:
        printTabs(out, result, settings);
        return;
    case Format::Table:
        printTable(out, result, settings);
        return;
    }
}

} // namespace invsql
