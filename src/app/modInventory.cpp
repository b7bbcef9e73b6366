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
#include <QMainWindow>
#include <cstdio>
#include <memory>
#include <optional>

namespace modInventory {

namespace {

const QString kSettingsApplication = QStringLiteral("Inventory Request");

// The window is already shown; once it has painted, its picture goes to the file.
int smokeTest(QMainWindow& window, const QString& path)
{
    QApplication::processEvents();
    try {
        ui::saveScreenshot(window, path);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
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
    CurrentUser->setPresetLogin(
        {server.toStdString(), options.user.toStdString(), options.password.toStdString(), {}, {}});
}

// Steps 6 to 9 of start-up, after a successful login.
void loadApplicationValues()
{
    CurrentUser->sqlconnection().setDefaultDatabase("INVENTORY");
    InvConnection = &CurrentUser->sqlconnection();
    LoadHospitalInfo();
    DefaultLocation
        = app::GetSetting(kSettingsApplication, QStringLiteral("Settings"), QStringLiteral("DefaultLocation"))
              .toStdString();
    AllowedInventoryTypes = "A";
}

// Start-up up to the loaded application values: nothing when it went on, else the exit code.
std::optional<int> logInAndLoad(const app::ProgramOptions& options)
{
    CurrentUser = std::make_unique<Tavrin_User::clsCurrentUser>();
    ShellObject = std::make_unique<ui::Shell>();
    CurrentUser->PasswordDeptCode = "4";
    presetLogin(options);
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
    return std::nullopt;
}

} // namespace

StartedProgram StartProgram(const app::ProgramOptions& options, const MainScreenFactory& createMainScreen)
{
    if (const auto ended = logInAndLoad(options))
        return {nullptr, *ended};
    StartedProgram started;
    started.window = createMainScreen();
    frmMain = started.window.get();
    started.window->show();
    return started;
}

int Main(QApplication& application, const MainScreenFactory& createMainScreen, const CommandLineTask& importRequest,
    const CommandLineTask& exportReport)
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

    if (!options->importFile.isEmpty()) {
        if (const auto ended = logInAndLoad(*options))
            return *ended;
        return importRequest(*options);
    }
    if (!options->reportTemplate.isEmpty()) {
        if (const auto ended = logInAndLoad(*options))
            return *ended;
        return exportReport(*options);
    }
    StartedProgram started = StartProgram(*options, createMainScreen);
    if (!started.window)
        return started.exitCode;
    const int code
        = options->smokeShotPath.isEmpty() ? application.exec() : smokeTest(*started.window, options->smokeShotPath);
    frmMain = nullptr;
    return code;
}

} // namespace modInventory
