#pragma once

#include <QString>
#include <exception>
#include <memory>
#include <string>

namespace ui {

/** What happens after the standard error box has been closed: the program ends at once. Tests replace it with a
 *  recorded event. */
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;

    /** Ends the program (the built-in one does not return). */
    virtual void end() = 0;

    static ProgramEnd& instance();
    /** Puts an end in place and returns the one it replaces (nullptr for the built-in one). */
    static std::unique_ptr<ProgramEnd> replace(std::unique_ptr<ProgramEnd> end);
};

/** Ends the process without closing anything gracefully, so nothing half-done gets saved. */
class ProcessEnd : public ProgramEnd {
public:
    [[noreturn]] void end() override;
};

/** Counts the ends asked for, for tests; puts itself in place for its scope. */
class RecordedProgramEnd : public ProgramEnd {
public:
    RecordedProgramEnd() = default;
    void end() override { ++m_count; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

/** Puts a recorded program end in place for the scope of a test and restores the previous one afterwards. */
class ScopedRecordedProgramEnd {
public:
    ScopedRecordedProgramEnd();
    ~ScopedRecordedProgramEnd();
    ScopedRecordedProgramEnd(const ScopedRecordedProgramEnd&) = delete;
    ScopedRecordedProgramEnd& operator=(const ScopedRecordedProgramEnd&) = delete;

    /** How many times the program would have ended. */
    int count() const { return m_end->count(); }

private:
    RecordedProgramEnd* m_end;
    std::unique_ptr<ProgramEnd> m_previous;
};

/** The text of the standard error box: the description, a line break, then
 *  "in prjInventoryRequest.<screen>.<procedure> at line <line>". */
QString errorBoxText(const QString& description, const QString& screen, const QString& procedure, int line);

/** The standard error box of a screen's handler (exclamation icon, OK, title "Application Error"), then the end of
 *  the program. In tests, where the end is recorded, it returns and the handler must return too. The error goes to
 *  the support log first, with the statement that failed, if any. */
void ShowErrorAndEnd(const QString& description, const QString& screen, const QString& procedure, int line,
    const std::string& statement = {});

/** The same for a caught error, with its description and, for a failed statement, its text. */
void ShowErrorAndEnd(const std::exception& error, const QString& screen, const QString& procedure, int line);

} // namespace ui
