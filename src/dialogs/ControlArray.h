#pragma once

#include <QObject>
#include <QPushButton>
#include <initializer_list>

namespace dialogs {

/** Names buttons as the control array "name(0)", "name(1)", ... (uic names them "name_N_") and connects each
 *  button's click to the dialog's handler with its index. */
template <typename Dialog>
void connectButtonArray(
    Dialog& dialog, const char* name, std::initializer_list<QPushButton*> buttons, void (Dialog::*handler)(int))
{
    int index = 0;
    for (QPushButton* button : buttons) {
        button->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
        QObject::connect(
            button, &QPushButton::clicked, &dialog, [&dialog, handler, index] { (dialog.*handler)(index); });
        ++index;
    }
}

} // namespace dialogs
