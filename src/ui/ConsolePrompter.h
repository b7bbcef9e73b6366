#pragma once

#include "ui/Prompter.h"

namespace ui {

/** A prompter for runs that nobody watches (--smoke, --import-request, --report): each box is written to the error
 * stream and answered with its first button; an input box is cancelled. */
class ConsolePrompter : public Prompter {
public:
    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
};

} // namespace ui
