#pragma once

class QApplication;

namespace modInventory {

/** The program's entry routine: opens the server, shows the main window and runs until it closes.
 *  Returns the process exit code. */
int Main(QApplication& application);

} // namespace modInventory
