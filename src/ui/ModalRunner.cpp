#include "ui/ModalRunner.h"

#include "ui/ScreenPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace ui {

namespace {

std::unique_ptr<ModalRunner>& current()
{
    static std::unique_ptr<ModalRunner> runner = std::make_unique<ExecModalRunner>();
    return runner;
}

} // namespace

ModalRunner& ModalRunner::instance() { return *current(); }

std::unique_ptr<ModalRunner> ModalRunner::replace(std::unique_ptr<ModalRunner> runner)
{
    if (!runner)
        runner = std::make_unique<ExecModalRunner>();
    std::swap(current(), runner);
    return runner;
}

int execModal(QDialog& dialog)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    const int result = dialog.exec();
    // Without a window manager nothing activates the window under a closed dialog: its focused box would take the
    // keys without knowing it has the focus, so Enter could not move on and leaving it would not be noticed.
    if (active && active->isVisible() && QApplication::activeWindow() != active)
        active->activateWindow();
    return result;
}

int ExecModalRunner::run(QDialog& dialog)
{
    placeInsideScreen(dialog);
    return execModal(dialog);
}

int ScriptedModalRunner::run(QDialog& dialog)
{
    m_shown << dialog.objectName();
    dialog.setResult(QDialog::Rejected);
    placeInsideScreen(dialog);
    dialog.show();
    QApplication::processEvents();
    if (!m_actions.empty()) {
        const Action action = std::move(m_actions.front());
        m_actions.pop_front();
        action(dialog);
    }
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

ScopedScriptedModalRunner::ScopedScriptedModalRunner()
{
    auto runner = std::make_unique<ScriptedModalRunner>();
    m_runner = runner.get();
    m_previous = ModalRunner::replace(std::move(runner));
}

ScopedScriptedModalRunner::~ScopedScriptedModalRunner() { ModalRunner::replace(std::move(m_previous)); }

} // namespace ui
