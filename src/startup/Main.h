#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QApplication;
class QMainWindow;

namespace app {
struct ProgramOptions;
}

namespace modInventory {

/** Creates the main screen and runs its load handler; it is shown by the caller. */
using MainScreenFactory = std::function<std::unique_ptr<QMainWindow>()>;

/** A task of the command line, run once the user is logged in and the application values are loaded; gives the
 *  exit code. */
using CommandLineTask = std::function<int(const app::ProgramOptions&)>;

/** What start-up left: the shown main screen, or none with the exit code when it ended before. */
struct StartedProgram {
    std::unique_ptr<QMainWindow> window;
    int exitCode = 0;
};

/** LoadHospitalInfo for a screen: with no hospital row it says kHospitalInfoMissing in a box. Errors pass to the
 *  caller. */
void loadHospitalInfoOnScreen();

/** Start-up up to the shown main screen: the login (the dialog, or the command line's user), the default database,
 *  the hospital information and switches, the default location, then the main screen. A cancelled login ends it
 *  with 0, a refused command-line login or unreadable hospital information with 1 (and says why). Tests start the
 *  program here with their own prompter and modal runner in place. */
StartedProgram StartProgram(const app::ProgramOptions& options, const MainScreenFactory& createMainScreen);

/** Whether the program answers its own boxes in this run: only a smoke run, which nobody watches, and the import
 *  and report commands, which have no screen. A user logged in from the command line is asked like any other. */
bool answersBoxesItself(const app::ProgramOptions& options);

/** The exit code of a command line the program cannot read; the import's 2 means some lines were refused. */
constexpr int kBadUsage = 64;

/** While it lives, a display that cannot be opened (DISPLAY naming no server) ends the program with a plain message
 *  and exit code 1 instead of an abort. Lives around the construction of the application object. */
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
};

/** What the command line settles before a display is opened: bad usage (kBadUsage, with the usage), --help (the
 *  usage, 0),
 *  or no display for a run that needs one (1, saying so). Runs that need no screen are sent offscreen. Nothing
 *  when the program should go on. */
std::optional<int> EndBeforeDisplay(const QStringList& arguments);

/** The program's entry routine: reads the command line, starts the program and runs until the main screen closes
 *  (or, with --smoke, saves its screenshot; with --import-request or --report, runs importRequest or exportReport
 *  instead of the screen).
 *  Returns the process exit code. */
int Main(QApplication& application, const MainScreenFactory& createMainScreen, const CommandLineTask& importRequest,
    const CommandLineTask& exportReport);

} // namespace modInventory
