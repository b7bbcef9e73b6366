#include "app/modInventory.h"

#include "app/AppValues.h"
#include "app/ClassErrors.h"
#include "app/HospitalInfo.h"
#include "app/ProgramOptions.h"
#include "app/SettingsStore.h"
#include "ui/ConsolePrompter.h"
#include "ui/Prompter.h"
#include "ui/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>
#include <memory>

namespace modInventory {

namespace {

const QString kSettingsApplication = QStringLiteral("Inventory Request");

QLabel* statusPanel(const std::string& text, int index)
{
    auto* panel = new QLabel(QString::fromStdString(text));
    panel->setObjectName(QStringLiteral("statusBarPanel(%1)").arg(index));
    return panel;
}

int smokeTest(QMainWindow& window, const QString& path)
{
    window.show();
    QApplication::processEvents();
    ui::saveScreenshot(window, path);
    std::printf("%s\n", qPrintable(path));
    return 0;
}

// Hands the command line to the login component: a user on it logs in without the dialog.
void presetLogin(const app::ProgramOptions& options)
{
    QString server = options.server;
    if (server.isEmpty())
        server = app::GetSetting(kSettingsApplication, QStringLiteral("Login"), QStringLiteral("Server"));
    if (options.user.isEmpty()) {
        CurrentUser->setDialogDefaults(options.server, {});
        return;
    }
    CurrentUser->setPresetLogin({server.toStdString(), options.user.toStdString(), options.password.toStdString(),
                                 {}, {}});
}

// Steps 6 to 9 of start-up, after a successful login.
void loadApplicationValues()
{
    CurrentUser->sqlconnection().setDefaultDatabase("INVENTORY");
    InvConnection = &CurrentUser->sqlconnection();
    LoadHospitalInfo();
    DefaultLocation = app::GetSetting(kSettingsApplication, QStringLiteral("Settings"),
                                      QStringLiteral("DefaultLocation"))
                          .toStdString();
    AllowedInventoryTypes = "A";
}

} // namespace

const char* MainCaption()
{
    return "Inventory Request v." INVREQ_VERSION;
}

QMainWindow* CreateMainWindow()
{
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("frmMain"));
    window->setWindowTitle(QString::fromUtf8(MainCaption()));
    window->resize(1024, 768);
    window->statusBar()->setObjectName(QStringLiteral("statusBar"));
    window->statusBar()->addWidget(statusPanel(CurrentUser->Employeename(), 1), 1);
    window->statusBar()->addWidget(statusPanel(CurrentUser->ServerName(), 2), 1);
    return window;
}

int Main(QApplication& application)
{
    QString message;
    const auto options = app::parseProgramOptions(application.arguments().mid(1), message);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", qPrintable(message), qPrintable(app::programUsage()));
        return 2;
    }
    const bool unattended = !options->smokeShotPath.isEmpty() || !options->user.isEmpty();
    if (unattended)
        ui::Prompter::replace(std::make_unique<ui::ConsolePrompter>());

    CurrentUser = std::make_unique<Tavrin_User::clsCurrentUser>();
    ShellObject = std::make_unique<ui::Shell>();
    CurrentUser->PasswordDeptCode = "4";
    presetLogin(*options);
    CurrentUser->ShowMain();
    if (!CurrentUser->Connected()) {
        // A cancelled dialog ends silently; a refused command-line login says why.
        if (!CurrentUser->lastError().isEmpty()) {
            std::fprintf(stderr, "Login failed: %s\n", qPrintable(CurrentUser->lastError()));
            return 1;
        }
        return 0;
    }

    try {
        loadApplicationValues();
    } catch (const std::exception& error) {
        // Start-up cannot go on without the hospital information or the switches.
        ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Critical);
        return 1;
    }

    const std::unique_ptr<QMainWindow> window(CreateMainWindow());
    frmMain = window.get();
    if (!options->smokeShotPath.isEmpty())
        return smokeTest(*window, options->smokeShotPath);
    window->show();
    const int code = application.exec();
    frmMain = nullptr;
    return code;
}

} // namespace modInventory
