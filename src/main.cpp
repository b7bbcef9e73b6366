#include "app/modInventory.h"
#include "request/document/ImportRequest.h"
#include "request/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return modInventory::Main(application, &request::LoadMainScreen, &request::document::runImportRequest);
}
