#include "ui/KeyHandling.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

FormKeyFilter::FormKeyFilter(QWidget& form)
    : QObject(&form)
    , m_form(&form)
{
    // On the application, not the form: keys go to the focused control first and reach the form only if ignored.
    qApp->installEventFilter(this);
}

FormKeyFilter::~FormKeyFilter() { qApp->removeEventFilter(this); }

bool FormKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_resending || !m_form)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Only the focused control's own delivery: an ignored key travels on to the parents and must not count twice.
    if (!target || target != QApplication::focusWidget())
        return false;
    if (target != m_form && !m_form->isAncestorOf(target))
        return false;
    return handleKey(*target, static_cast<const QKeyEvent&>(*event));
}

bool FormKeyFilter::handleKey(QWidget& target, const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (auto* button = qobject_cast<QPushButton*>(&target)) {
        if (!enter)
            return false;
        button->click();
        return true;
    }
    if (enter) {
        m_shell.SendKeys(QStringLiteral("{Tab}")); // posted: the control handles its Enter before the focus moves
        return false;
    }
    if (key.text() == QLatin1String("'"))
        return true;
    const QString upper = key.text().toUpper();
    if (upper == key.text())
        return false;
    QKeyEvent upperKey(key.type(), key.key(), key.modifiers(), upper, key.isAutoRepeat(), key.count());
    m_resending = true;
    QApplication::sendEvent(&target, &upperKey);
    m_resending = false;
    return true;
}

} // namespace ui
