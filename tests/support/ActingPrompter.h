#pragma once

#include "ui/Prompter.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace testing_support {

/** For the scope of a test, runs an action the moment the program shows a box with this text, then lets the
 *  prompter in place (a scripted one) answer it: what another user or an administrator does while the box waits. */
class ScopedActionOnBox {
public:
    ScopedActionOnBox(QString text, std::function<void()> action)
    {
        auto acting = std::make_unique<Acting>(std::move(text), std::move(action));
        Acting* installed = acting.get();
        installed->answering = ui::Prompter::replace(std::move(acting));
        m_installed = installed;
    }
    ~ScopedActionOnBox() { ui::Prompter::replace(std::move(m_installed->answering)); }
    ScopedActionOnBox(const ScopedActionOnBox&) = delete;
    ScopedActionOnBox& operator=(const ScopedActionOnBox&) = delete;

private:
    struct Acting : ui::Prompter {
        Acting(QString boxText, std::function<void()> run)
            : text(std::move(boxText))
            , action(std::move(run))
        {
        }
        ui::Answer message(const QString& shown, ui::Icon icon, ui::Buttons buttons, const QString& title) override
        {
            if (shown == text)
                action();
            return answering->message(shown, icon, buttons, title);
        }
        std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
        {
            return answering->input(prompt, title, defaultText);
        }
        QString text;
        std::function<void()> action;
        std::unique_ptr<ui::Prompter> answering;
    };

    Acting* m_installed = nullptr;
};

} // namespace testing_support
