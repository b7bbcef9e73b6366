/*
 * Records every box the code under test shows and answers each one from queued replies, falling
 * back to defaults when the queues are empty. The scoped helper installs a ScriptedPrompter as the
 * current Prompter.
 */
#include "ui/ScriptedPrompter.h"

namespace ui {

QStringList ScriptedPrompter::shownTexts() const
{
    QStringList texts;
    for (const auto& box : m_shown)
        texts << box.text;
    return texts;
}

Answer ScriptedPrompter::message(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    // The fifth member is false here and true for input boxes.
    m_shown.push_back({text, icon, buttons, title, false, {}});
    if (!m_answers.empty()) {
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // With no queued answer, yes/no boxes answer Yes, retry boxes answer Retry and all others
    // answer Ok, so an unscripted confirmation goes ahead.
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes
        : buttons == Buttons::RetryCancel                               ? Answer::Retry
                                                                        : Answer::Ok;
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    m_shown.push_back({prompt, Icon::None, Buttons::OkCancel, title, true, defaultText});
    // An unscripted input box counts as cancelled.
    if (m_inputs.empty())
        return std::nullopt;
    const std::optional<QString> text = m_inputs.front();
    m_inputs.pop_front();
    return text;
}

ScopedScriptedPrompter::ScopedScriptedPrompter()
{
    auto prompter = std::make_unique<ScriptedPrompter>();
    m_prompter = prompter.get();
    // The raw pointer stays valid while the Prompter slot owns the object, and m_previous is put
    // back in the destructor.
    m_previous = Prompter::replace(std::move(prompter));
}

ScopedScriptedPrompter::~ScopedScriptedPrompter() { Prompter::replace(std::move(m_previous)); }

} // namespace ui
