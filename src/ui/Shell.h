#pragma once

#include <QString>

namespace ui {

/** Keystroke injection for the key handlers of the screens. */
class Shell {
public:
    /** Sends keys to the widget that has the focus; "{Tab}" moves the focus to the next control. Throws
     *  std::invalid_argument for any other key text. */
    void SendKeys(const QString& keys);
};

} // namespace ui
