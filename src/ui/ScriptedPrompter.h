#pragma once

#include "ui/Prompter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace ui {

/** A box the program showed, as a test reads it back. */
struct ShownBox {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;
    bool isInput = false;
    QString defaultText; ///< what an input box offered
};

/** A prompter for tests: answers from a queue prepared beforehand and records every box. A message box with no
 *  queued answer gets its first button (OK or Yes); an input box with none is cancelled. */
class ScriptedPrompter : public Prompter {
public:
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    void queueInput(const QString& text) { m_inputs.push_back(text); }
    /** The next input box is cancelled. */
    void queueCancelledInput() { m_inputs.push_back(std::nullopt); }

    const std::vector<ShownBox>& shown() const { return m_shown; }
    /** The texts of the boxes shown so far, in order. */
    QStringList shownTexts() const;

    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::vector<ShownBox> m_shown;
};

/** Puts a scripted prompter in place for the scope of a test and restores the previous one afterwards. */
class ScopedScriptedPrompter {
public:
    ScopedScriptedPrompter();
    ~ScopedScriptedPrompter();
    ScopedScriptedPrompter(const ScopedScriptedPrompter&) = delete;
    ScopedScriptedPrompter& operator=(const ScopedScriptedPrompter&) = delete;

    ScriptedPrompter* operator->() const { return m_prompter; }
    ScriptedPrompter& operator*() const { return *m_prompter; }

private:
    ScriptedPrompter* m_prompter;
    std::unique_ptr<Prompter> m_previous;
};

} // namespace ui
