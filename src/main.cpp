#include "app/modInventory.h"
#include "request/document/ImportRequest.h"
#include "request/frmMain.h"
#include "request/printing/ReportExport.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto ended = modInventory::EndBeforeDisplay(arguments))
        return *ended;
    QApplication application(argc, argv);
    return modInventory::Main(
        application, &request::LoadMainScreen, &request::document::runImportRequest, &printing::ExportReport);
}
