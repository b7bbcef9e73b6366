/*
 * Shows real message and input boxes through execModal, parented to the active window, translating
 * the program's icon, button and answer enums to and from QMessageBox values. The current Prompter
 * lives in a function-local static that holds a WidgetPrompter until replace swaps another one in.
 */
#include "ui/Prompter.h"

#include "ui/ModalRunner.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace ui {

namespace {

std::unique_ptr<Prompter>& current()
{
    // The static is created on first use and lives until program exit.
    static std::unique_ptr<Prompter> prompter = std::make_unique<WidgetPrompter>();
    return prompter;
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    // Icon::None maps to NoIcon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Any button code not listed, Ok included, is reported as Answer::Ok.
        return Answer::Ok;
    }
}

} // namespace

Prompter& Prompter::instance() { return *current(); }

std::unique_ptr<Prompter> Prompter::replace(std::unique_ptr<Prompter> prompter)
{
    // Passing nullptr installs a fresh WidgetPrompter, so instance() always has an object to
    // dereference.
    if (!prompter)
        prompter = std::make_unique<WidgetPrompter>();
    // After the swap, the argument holds the previous prompter and returns it to the caller, who
    // now owns it.
    std::swap(current(), prompter);
    return prompter;
}

Answer WidgetPrompter::message(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    QMessageBox box(boxIcon(icon), title, text, boxButtons(buttons), QApplication::activeWindow());
    // For a QMessageBox, exec returns the standard button that was pressed, which answerOf
    // translates.
    return answerOf(execModal(box));
}

std::optional<QString> WidgetPrompter::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // Cancelling or closing the box gives no value, which keeps it apart from an accepted empty
    // text.
    if (execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace ui
