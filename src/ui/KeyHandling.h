#pragma once

#include "ui/Shell.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

/** The keyboard conventions of a form, seen before its controls see the keys: Enter moves to the next control,
 *  a typed apostrophe is dropped and typed letters come out in upper case. When a command button has the focus it
 *  gets its keys untouched, and Enter presses it. The control with the focus still receives the Enter after the
 *  move has been asked for, so its own Enter handling runs first. */
class FormKeyFilter : public QObject {
    Q_OBJECT

public:
    /** Starts filtering the keys typed into the form and its controls; lives as long as the form. */
    explicit FormKeyFilter(QWidget& form);
    ~FormKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QWidget& target, const QKeyEvent& key);

    QPointer<QWidget> m_form;
    Shell m_shell;
    bool m_resending = false;
};

} // namespace ui
