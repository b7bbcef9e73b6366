/*
 * Assembles script lines into batches and hands each batch to the RunBatch callback. feed takes
 * one line, expands $(NAME) variables, then treats the line as a GO line, a shell command, or
 * batch text. feedScript splits a whole text into lines for feed, and :r reuses it to read a file
 * in, saving and restoring the origin and line number so that messages name the right file. Every
 * failure sets failed(), and with stopOnError it turns into Next::Stop.
 */
#include "invsql/ScriptReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

namespace invsql {

namespace {

/** How deep :r may nest, so that a file that reads itself in ends with a message. */
constexpr int kMaxIncludeDepth = 16;

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\f\v");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\f\v");
    return text.substr(first, last - first + 1);
}

bool sameWord(std::string_view a, std::string_view b)
{
    // Case is folded byte by byte with std::toupper, so 'go', 'Go' and 'GO' all match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

/** The first word of a line and the rest after the blanks that follow it. */
std::pair<std::string_view, std::string_view> splitWord(std::string_view line)
{
    // With no blank, find_first_of gives npos, which is clamped to the size; the whole line is
    // then the word and the rest is empty.
    const auto end = std::min(line.find_first_of(" \t"), line.size());
    return {line.substr(0, end), trimmed(line.substr(end))};
}

/** The count of a line `GO [n]`: 1 for GO alone, 0 for a count that is not a whole number above 0; nothing for a
 *  line that is not GO. */
std::optional<int> goCount(std::string_view line)
{
    const auto [word, rest] = splitWord(trimmed(line));
    if (!sameWord(word, "GO"))
        return std::nullopt;
    if (rest.empty())
        return 1;
    // At most six digits keep std::stoi within int range. 'GO 5' gives 5; 'GO five' and 'GO
    // 1234567' give 0, and 'GO 0' also gives 0 through stoi.
    if (rest.size() > 6 || !std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoi(std::string(rest));
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    // Failures to open and failures to read both come back as nullopt, which include reports as
    // "cannot read".
    if (file.bad())
        return std::nullopt;
    return text.str();
}

} // namespace

ScriptReader::ScriptReader(RunBatch run, std::ostream& err, bool stopOnError)
    : m_run(std::move(run))
    , m_err(err)
    , m_stopOnError(stopOnError)
{
}

ScriptReader::Next ScriptReader::feed(std::string_view rawLine)
{
    ++m_lineNumber;
    // Drops the CR of a CRLF line, since feedScript splits only on LF.
    if (rawLine.ends_with('\r'))
        rawLine.remove_suffix(1);
    std::string line(rawLine);
    // Substitution runs before anything else, so variables also expand in GO lines and commands.
    // An undefined variable drops the whole batch being typed.
    if (!substitute(line)) {
        discard();
        return m_stopOnError ? Next::Stop : Next::Read;
    }
    if (const auto count = goCount(line)) {
        if (*count == 0)
            return fail("GO takes a count of 1 or more: '" + std::string(trimmed(line)) + "'.");
        return runBatch(*count);
    }
    const std::string_view word = splitWord(trimmed(line)).first;
    if (word.starts_with(':') || sameWord(word, "exit") || sameWord(word, "quit"))
        return command(trimmed(line));
    // Blank lines inside a batch are kept; only the ones before its first line are skipped.
    if (m_batchLines == 0 && trimmed(line).empty())
        return Next::Read; // blank lines before a batch are not part of it
    if (m_batchLines == 0) {
        // The origin and line are taken from the batch's first nonblank line, for messages about
        // the batch.
        m_batch.origin = m_origin;
        m_batch.firstLine = m_lineNumber;
    }
    ++m_batchLines;
    m_batch.text.append(line).append("\n");
    return Next::Read;
}

ScriptReader::Next ScriptReader::finish() { return runBatch(1); }

ScriptReader::Next ScriptReader::feedScript(std::string_view script, const std::string& origin)
{
    // The outer origin and line count are swapped out here and restored afterwards. A :r inside a
    // file therefore resumes counting the outer file where it left off.
    const std::string outerOrigin = std::exchange(m_origin, origin);
    const int outerLine = std::exchange(m_lineNumber, 0);
    Next next = Next::Read;
    std::size_t start = 0;
    while (next == Next::Read && start < script.size()) {
        // A final LF yields no empty last line, since start then equals the size.
        const auto end = std::min(script.find('\n', start), script.size());
        next = feed(script.substr(start, end - start));
        start = end + 1;
    }
    m_origin = outerOrigin;
    m_lineNumber = outerLine;
    return next;
}

void ScriptReader::discard()
{
    m_batch = {};
    m_batchLines = 0;
}

ScriptReader::Next ScriptReader::runBatch(int times)
{
    // A batch of only blanks, such as GO on its own, is dropped without calling the callback and
    // does not count as a failure.
    if (std::all_of(m_batch.text.begin(), m_batch.text.end(), [](unsigned char c) { return std::isspace(c); })) {
        discard();
        return Next::Read;
    }
    // The batch is emptied before the callback runs, so the next line starts a fresh batch
    // whatever the outcome.
    const Batch batch = std::exchange(m_batch, {});
    m_batchLines = 0;
    if (m_run(batch, times))
        return Next::Read;
    m_failed = true;
    return m_stopOnError ? Next::Stop : Next::Read;
}

ScriptReader::Next ScriptReader::command(std::string_view line)
{
    const auto [word, rest] = splitWord(line);
    if (sameWord(word, ":quit") || sameWord(word, ":exit") || sameWord(word, "quit") || sameWord(word, "exit"))
        return Next::Stop;
    if (sameWord(word, ":reset")) {
        discard();
        return Next::Read;
    }
    if (sameWord(word, ":r"))
        return include(rest);
    if (sameWord(word, ":setvar")) {
        const auto [name, value] = splitWord(rest);
        if (name.empty())
            return fail(":setvar needs a NAME and a value");
        std::string text(value);
        // Quotes are stripped from the value only. ':setvar X ""' sets X to an empty string, while
        // ':setvar X' with no value removes X, so the environment's X shows through.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        if (value.empty())
            m_variables.erase(std::string(name));
        else
            m_variables[std::string(name)] = text;
        return Next::Read;
    }
    return fail("Unknown command '" + std::string(word)
        + "'. The commands are :r FILE, :setvar NAME VALUE, "
          ":reset, :quit and exit.");
}

ScriptReader::Next ScriptReader::include(std::string_view path)
{
    std::string file(path);
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
        file = file.substr(1, file.size() - 2);
    if (file.empty())
        return fail(":r needs a FILE");
    // The depth is raised only around feedScript, so a file that reads itself in fails at the
    // seventeenth nested :r instead of recursing without end.
    if (m_includeDepth >= kMaxIncludeDepth)
        return fail(":r " + file + ": files read in nest more than " + std::to_string(kMaxIncludeDepth) + " deep");
    const auto script = readFile(file);
    if (!script)
        return fail(":r cannot read " + file);
    ++m_includeDepth;
    const Next next = feedScript(*script, file);
    --m_includeDepth;
    return next;
}

ScriptReader::Next ScriptReader::fail(const std::string& message)
{
    // Messages from -Q or the prompt have no origin and so get no file:line prefix.
    if (!m_origin.empty())
        m_err << m_origin << ':' << m_lineNumber << ": ";
    m_err << message << '\n';
    m_failed = true;
    return m_stopOnError ? Next::Stop : Next::Read;
}

bool ScriptReader::substitute(std::string& line)
{
    for (auto start = line.find("$("); start != std::string::npos; start = line.find("$(", start)) {
        const auto end = line.find(')', start);
        // A '$(' without a closing ')' leaves the rest of the line as it is.
        if (end == std::string::npos)
            return true;
        const std::string name = line.substr(start + 2, end - start - 2);
        std::string value;
        // Values set by :setvar win over the environment's.
        if (const auto found = m_variables.find(name); found != m_variables.end())
            value = found->second;
        else if (const char* environment = std::getenv(name.c_str()))
            value = environment;
        else {
            fail("'" + name + "' scripting variable not defined.");
            return false;
        }
        line.replace(start, end - start + 1, value);
        // The scan resumes after the inserted text, so a value holding '$(' is not expanded again.
        // With X=ab, '$(X)c' becomes 'abc' and the search goes on from index 2.
        start += value.size();
    }
    return true;
}

} // namespace invsql
