#include "app/modInventory.h"

#include "app/ProgramOptions.h"
#include "db/ConnectionFactory.h"
#include "db/Error.h"
#include "ui/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>
#include <memory>

namespace modInventory {

namespace {

QString mainCaption()
{
    return QStringLiteral("Inventory Request v.") + QStringLiteral(INVREQ_VERSION);
}

int smokeTest(QMainWindow& window, const QString& path)
{
    window.show();
    QApplication::processEvents();
    ui::saveScreenshot(window, path);
    std::printf("%s\n", qPrintable(path));
    return 0;
}

} // namespace

int Main(QApplication& application)
{
    QString message;
    const auto options = app::parseProgramOptions(application.arguments().mid(1), message);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", qPrintable(message), qPrintable(app::programUsage()));
        return 2;
    }

    std::unique_ptr<db::Connection> connection;
    try {
        connection = db::openServer(options->server.toStdString());
        connection->setDefaultDatabase("INVENTORY");
    } catch (const db::Error& error) {
        std::fprintf(stderr, "Cannot open the server: %s\n", error.what());
        return 1;
    }

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(mainCaption());
    window.resize(1024, 768);
    window.statusBar()->addWidget(new QLabel(QString::fromStdString(connection->serverName())));

    if (!options->smokeShotPath.isEmpty())
        return smokeTest(window, options->smokeShotPath);
    window.show();
    return application.exec();
}

} // namespace modInventory
