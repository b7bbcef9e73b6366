/*
 * Starts the application. EndBeforeDisplay may finish the run from the arguments alone, before
 * anything is shown. Otherwise QApplication is built on copies of the arguments while a
 * DisplayOpening object exists, and modInventory::Main takes over with the main screen, import and
 * report-export entry points.
 */
#include "startup/Main.h"
#include "db/Secrets.h"
#include "printing/ReportExport.h"
#include "request/document/ImportRequest.h"
#include "request/frmMain.h"

#include <QApplication>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto ended = modInventory::EndBeforeDisplay(arguments))
        return *ended;
    // Qt reads its own copy of the arguments; the process list shows the original, with passwords masked.
    std::vector<std::string> copies(argv, argv + argc);
    // qtArgv points into the buffers of copies, so both must outlive application; the trailing
    // nullptr ends the list as it ends argv.
    std::vector<char*> qtArgv;
    for (auto& copy : copies)
        qtArgv.push_back(copy.data());
    qtArgv.push_back(nullptr);
    db::hideSecretArguments(argc, argv);
    // The optional is reset right after QApplication is built, so DisplayOpening lives only while
    // Qt starts and is destroyed before Main runs.
    std::optional<modInventory::DisplayOpening> opening(std::in_place);
    QApplication application(argc, qtArgv.data());
    opening.reset();
    return modInventory::Main(
        application, &request::LoadMainScreen, &request::document::runImportRequest, &printing::ExportReport);
}
