#pragma once

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace ui {

/** The icon of a message box. */
enum class Icon { None, Information, Exclamation, Critical, Question };

/** The buttons of a message box. */
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

/** The button the user pressed. */
enum class Answer { Ok, Cancel, Yes, No, Retry };

/** The application title, used by every box that names no title of its own. */
inline const QString kApplicationTitle = QStringLiteral("Inventory Request");

/** Every message box and input box of the program. Screens ask the current instance; tests put a scripted one in
 *  its place and read what was shown. */
class Prompter {
public:
    virtual ~Prompter() = default;

    /** Shows a modal message box and returns the button pressed. */
    virtual Answer message(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
        const QString& title = kApplicationTitle)
        = 0;

    /** Shows a modal input box; returns the typed text (perhaps empty), or nothing when the user cancelled. */
    virtual std::optional<QString> input(
        const QString& prompt, const QString& title = kApplicationTitle, const QString& defaultText = {})
        = 0;

    /** The prompter in use: the real boxes unless a test replaced them. */
    static Prompter& instance();
    /** Puts a prompter in place and returns the one it replaces (nullptr for the built-in one). */
    static std::unique_ptr<Prompter> replace(std::unique_ptr<Prompter> prompter);
};

/** The real boxes on screen. */
class WidgetPrompter : public Prompter {
public:
    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
};

} // namespace ui
