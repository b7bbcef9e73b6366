#include "startup/Main.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/HospitalInfo.h"
#include "app/ProgramOptions.h"
#include "app/SettingsStore.h"
#include "db/SupportLog.h"
#include "startup/frmLogin.h"
#include "ui/ConsolePrompter.h"
#include "ui/Prompter.h"
#include "ui/Screenshot.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>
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
    Tavrin_User::clsCurrentUser& user = *app::state().CurrentUser;
    if (options.user.isEmpty()) {
        user.setDialogDefaults(options.server, {});
        return;
    }
    user.setPresetLogin({server.toStdString(), options.user.toStdString(), options.password.toStdString(), {}, {}});
}

// Steps 6 to 9 of start-up, after a successful login.
void loadApplicationValues()
{
    app::InvConnection().setDefaultDatabase("INVENTORY");
    loadHospitalInfoOnScreen();
    app::state().DefaultLocation
        = app::GetSetting(kSettingsApplication, QStringLiteral("Settings"), QStringLiteral("DefaultLocation"))
              .toStdString();
    app::state().AllowedInventoryTypes = "A";
}

// Start-up up to the loaded application values: nothing when it went on, else the exit code.
std::optional<int> logInAndLoad(const app::ProgramOptions& options)
{
    db::openSupportLog(db::defaultLogFolder(), options.logLevel);
    auto& user = app::state().CurrentUser;
    user = std::make_unique<Tavrin_User::clsCurrentUser>();
    user->PasswordDeptCode = "4";
    user->setLoginScreen(&startup::showLogin);
    presetLogin(options);
    user->ShowMain();
    if (!user->Connected()) {
        // A cancelled dialog ends silently; a refused command-line login says why.
        if (!user->lastError().isEmpty()) {
            std::fprintf(stderr, "Login failed: %s\n", qPrintable(user->lastError()));
            return 1;
        }
        return 0;
    }
    db::setLogUser(user->Employeecode());

    try {
        loadApplicationValues();
    } catch (const std::exception& error) {
        // Start-up cannot go on without the hospital information or the switches.
        db::logFailure("modInventory.Main", 0, app::errorDescription(error), error);
        ui::Prompter::instance().message(QString::fromStdString(app::errorDescription(error)), ui::Icon::Critical);
        return 1;
    }
    return std::nullopt;
}

QtMessageHandler qtMessages = nullptr;

// Qt ends a start whose display does not answer with a fatal message, that is an abort; the user gets a sentence
// and an exit code instead. Other messages go where they went.
void endWhenNoDisplayOpens(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        qtMessages(type, context, text);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
        "Inventory Request cannot open the display%s%s: no display server answers there.\n"
        "Check DISPLAY (or WAYLAND_DISPLAY), or use --smoke PNG to save a picture of the main window offscreen.\n",
        display.isEmpty() ? "" : " ", display.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void loadHospitalInfoOnScreen()
{
    if (!LoadHospitalInfo())
        ui::Prompter::instance().message(QString::fromStdString(kHospitalInfoMissing), ui::Icon::Information,
            ui::Buttons::Ok, ui::kApplicationTitle);
}

StartedProgram StartProgram(const app::ProgramOptions& options, const MainScreenFactory& createMainScreen)
{
    if (const auto ended = logInAndLoad(options))
        return {nullptr, *ended};
    StartedProgram started;
    started.window = createMainScreen();
    started.window->show();
    return started;
}

bool answersBoxesItself(const app::ProgramOptions& options)
{
    return !options.smokeShotPath.isEmpty() || !options.importFile.isEmpty() || !options.reportTemplate.isEmpty();
}

DisplayOpening::DisplayOpening() { qtMessages = qInstallMessageHandler(&endWhenNoDisplayOpens); }

DisplayOpening::~DisplayOpening() { qInstallMessageHandler(qtMessages); }

std::optional<int> EndBeforeDisplay(const QStringList& arguments)
{
    QString message;
    const auto options = app::parseProgramOptions(arguments, message);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", qPrintable(message), qPrintable(app::programUsage()));
        return kBadUsage;
    }
    if (options->help) {
        std::printf("%s", qPrintable(app::programUsage()));
        return 0;
    }
    const bool hasDisplay = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (hasDisplay)
        return std::nullopt;
    if (answersBoxesItself(*options)) {
        // Nobody watches these runs: they need no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::nullopt;
    }
    std::fprintf(stderr,
        "Inventory Request needs a display, and none is set (DISPLAY or WAYLAND_DISPLAY).\n"
        "Run it on a desktop, or use --smoke PNG to save a picture of the main window offscreen.\n");
    return 1;
}

int Main(QApplication& application, const MainScreenFactory& createMainScreen, const CommandLineTask& importRequest,
    const CommandLineTask& exportReport)
{
    QString message;
    const auto options = app::parseProgramOptions(application.arguments().mid(1), message);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", qPrintable(message), qPrintable(app::programUsage()));
        return kBadUsage;
    }
    // A person at the screen answers every question; a user given on the command line is no exception.
    if (answersBoxesItself(*options))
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
    return code;
}

} // namespace modInventory
