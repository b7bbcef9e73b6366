/*
 * Shows the standard error box and then ends the program through a replaceable end object. One
 * function-local static holds the current ProgramEnd, made as a ProcessEnd on first use; replace
 * swaps another in and hands back the old one, which ScopedRecordedProgramEnd uses to install a
 * counter for a scope and put the previous end back. ShowErrorAndEnd logs, then shows the box,
 * then ends.
 */
#include "ui/ErrorBox.h"

#include "db/Error.h"
#include "db/SupportLog.h"
#include "ui/Prompter.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

std::unique_ptr<ProgramEnd>& current()
{
    static std::unique_ptr<ProgramEnd> end = std::make_unique<ProcessEnd>();
    return end;
}

} // namespace

ProgramEnd& ProgramEnd::instance() { return *current(); }

std::unique_ptr<ProgramEnd> ProgramEnd::replace(std::unique_ptr<ProgramEnd> end)
{
    // A null end restores the process end, so the current end is never null.
    if (!end)
        end = std::make_unique<ProcessEnd>();
    std::swap(current(), end);
    return end;
}

void ProcessEnd::end()
{
    // No window gets its close event: a screen must not save on its way out after an error.
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors, so C streams are flushed by hand first.
    std::_Exit(1);
}

ScopedRecordedProgramEnd::ScopedRecordedProgramEnd()
{
    auto end = std::make_unique<RecordedProgramEnd>();
    // The raw pointer stays valid while this recorded end is in place, which lasts until the
    // destructor swaps it out.
    m_end = end.get();
    m_previous = ProgramEnd::replace(std::move(end));
}

ScopedRecordedProgramEnd::~ScopedRecordedProgramEnd() { ProgramEnd::replace(std::move(m_previous)); }

QString errorBoxText(const QString& description, const QString& screen, const QString& procedure, int line)
{
    return description + QLatin1Char('\n') + QStringLiteral("in prjInventoryRequest.") + screen + QLatin1Char('.')
        + procedure + QLatin1Char(' ') + QStringLiteral("at line ") + QString::number(line);
}

void ShowErrorAndEnd(
    const QString& description, const QString& screen, const QString& procedure, int line, const std::string& statement)
{
    db::logFailure((screen + QLatin1Char('.') + procedure).toStdString(), line, description.toStdString(), statement);
    Prompter::instance().message(errorBoxText(description, screen, procedure, line), Icon::Exclamation, Buttons::Ok,
        QStringLiteral("Application Error"));
    // A recorded end only counts and returns, so this function returns as well.
    ProgramEnd::instance().end();
}

void ShowErrorAndEnd(const std::exception& error, const QString& screen, const QString& procedure, int line)
{
    ShowErrorAndEnd(QString::fromStdString(error.what()), screen, procedure, line, db::failedStatement(error));
}

} // namespace ui
