#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QDialog;

namespace ui {

/** Shows modal dialogs. Screens run every modal dialog through the current instance, so tests can drive the
 *  dialog themselves instead of waiting on a modal loop. */
class ModalRunner {
public:
    virtual ~ModalRunner() = default;

    /** Shows the dialog modally until it is done; returns its result (QDialog::Accepted or QDialog::Rejected). */
    virtual int run(QDialog& dialog) = 0;

    /** The runner in use: the real modal loop unless a test replaced it. */
    static ModalRunner& instance();
    /** Puts a runner in place and returns the one it replaces (nullptr for the built-in one). */
    static std::unique_ptr<ModalRunner> replace(std::unique_ptr<ModalRunner> runner);
};

/** Runs the dialog's modal loop; afterwards the window that was active before it has the keyboard again. */
int execModal(QDialog& dialog);

/** The real modal loop. */
class ExecModalRunner : public ModalRunner {
public:
    int run(QDialog& dialog) override;
};

/** A runner for tests: each dialog shown gets the next queued action, which fills its controls and presses its
 *  buttons; the dialog's result is then returned. A dialog with no action left, or still open after its action,
 *  is cancelled. */
class ScriptedModalRunner : public ModalRunner {
public:
    using Action = std::function<void(QDialog&)>;

    void queue(Action action) { m_actions.push_back(std::move(action)); }
    /** The object names of the dialogs run so far, in order. */
    const QStringList& shownDialogs() const { return m_shown; }

    int run(QDialog& dialog) override;

private:
    std::deque<Action> m_actions;
    QStringList m_shown;
};

/** Puts a scripted runner in place for the scope of a test and restores the previous one afterwards. */
class ScopedScriptedModalRunner {
public:
    ScopedScriptedModalRunner();
    ~ScopedScriptedModalRunner();
    ScopedScriptedModalRunner(const ScopedScriptedModalRunner&) = delete;
    ScopedScriptedModalRunner& operator=(const ScopedScriptedModalRunner&) = delete;

    ScriptedModalRunner* operator->() const { return m_runner; }

private:
    ScriptedModalRunner* m_runner;
    std::unique_ptr<ModalRunner> m_previous;
};

} // namespace ui
