/*
 * Answers prompts with no person present: each message is printed to standard error with its title
 * and gets a fixed answer, and each input request is printed and left unanswered.
 */
#include "ui/ConsolePrompter.h"

#include <cstdio>

namespace ui {

Answer ConsolePrompter::message(const QString& text, Icon, Buttons buttons, const QString& title)
{
    std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    default:
        return Answer::Ok;
    }
}

std::optional<QString> ConsolePrompter::input(const QString& prompt, const QString& title, const QString&)
{
    std::fprintf(stderr, "[%s] %s (no answer)\n", qPrintable(title), qPrintable(prompt));
    return std::nullopt;
}

} // namespace ui
