#pragma once

#include <QString>

namespace ui {

/** Keystroke injection for the key handlers of the screens. */
class Shell {
public:
    /** Sends keys to the widget that has the focus, once the running handler is done; "{Tab}" moves the focus to
     *  the next control, unless the handler moved it already. Throws
     *  std::invalid_argument for any other key text. */
    void SendKeys(const QString& keys);
};

} // namespace ui
