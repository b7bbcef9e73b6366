#include "app/modInventory.h"
#include "request/document/ImportRequest.h"
#include "request/frmMain.h"
#include "request/printing/ReportExport.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Rendering a report to PDF needs no display.
    if (printing::isReportExport(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return modInventory::Main(
        application, &request::LoadMainScreen, &request::document::runImportRequest, &printing::ExportReport);
}
