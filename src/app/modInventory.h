#pragma once

class QApplication;
class QMainWindow;

namespace modInventory {

/** The program's entry routine: the login (dialog or command line), the hospital information and switches, the
 *  default location, then the main window until it closes. Returns the process exit code. */
int Main(QApplication& application);

/** The main window's caption: "Inventory Request v." and the program's version. */
const char* MainCaption();

/** Creates the main window, named frmMain, with the caption and the user's name and the server in its status bar.
 *  The caller owns it. */
QMainWindow* CreateMainWindow();

} // namespace modInventory
