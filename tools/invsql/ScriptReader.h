#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace invsql {

/** One batch of a script, where it starts (a file's name, empty for -Q and the prompt) and its first line. */
struct Batch {
    std::string text;
    std::string origin;
    int firstLine = 1;
};

/** Turns lines, typed or read from a script, into batches: lines gather until a line `GO [n]` (any case, blanks
 *  around) runs the batch n times; blank batches are dropped. Carries out the shell's own commands, each on a line
 *  of its own: `:r FILE` reads a file's lines in, `:setvar NAME value` sets `$(NAME)` (replaced in every line
 *  read after it; the environment's variables are known too), `:quit`, `:exit`, `quit` and `exit` end the input
 *  (the batch being typed is dropped). */
class ScriptReader {
public:
    /** Runs a batch `times` times; returns whether it succeeded. */
    using RunBatch = std::function<bool(const Batch& batch, int times)>;

    /** With stopOnError, the first failure (a batch, a bad command, an unknown variable) ends the input. */
    ScriptReader(RunBatch run, std::ostream& err, bool stopOnError);

    /** Whether the input goes on after a line. */
    enum class Next { Read, Stop };

    /** Reads one line, its line break left off. */
    Next feed(std::string_view line);
    /** The end of the input: runs the batch left, as a GO would. */
    Next finish();
    /** Reads a whole script, named origin in messages; its last batch waits for a GO or finish(). */
    Next feedScript(std::string_view script, const std::string& origin);

    /** Drops the batch being typed (Ctrl-C at the prompt). */
    void discard();
    /** The number of lines of the batch being typed. */
    int batchLines() const { return m_batchLines; }
    /** Whether anything failed. */
    bool failed() const { return m_failed; }

    void setVariable(const std::string& name, const std::string& value) { m_variables[name] = value; }

private:
    Next runBatch(int times);
    Next command(std::string_view line);
    Next include(std::string_view path);
    Next fail(const std::string& message);
    bool substitute(std::string& line);

    RunBatch m_run;
    std::ostream& m_err;
    bool m_stopOnError;
    bool m_failed = false;
    Batch m_batch;
    int m_batchLines = 0;
    std::string m_origin;
    int m_lineNumber = 0;
    int m_includeDepth = 0;
    std::map<std::string, std::string> m_variables;
};

} // namespace invsql
