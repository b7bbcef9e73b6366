#include "app/ProgramOptions.h"

#include <QProcessEnvironment>

namespace app {

QString programUsage()
{
    return QStringLiteral(
        "Usage: inventory-request [--server SERVER] [--user CODE] [--password PASSWORD] [--smoke PNG]\n"
        "\n"
        "  --server SERVER    an embedded server folder, or odbc:CONNECTION-STRING for SQL Server\n"
        "  --user CODE        log in as this employee code without the login dialog\n"
        "  --password TEXT    the password for --user (or set INVREQ_PASSWORD, which stays out of process lists)\n"
        "  --smoke PNG        open the main window, save a screenshot of it to PNG and exit\n");
}

std::optional<ProgramOptions> parseProgramOptions(const QStringList& arguments, QString& message)
{
    ProgramOptions options;
    options.password = QProcessEnvironment::systemEnvironment().value(QStringLiteral("INVREQ_PASSWORD"));
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        QString* target = nullptr;
        if (name == QLatin1String("--server"))
            target = &options.server;
        else if (name == QLatin1String("--user"))
            target = &options.user;
        else if (name == QLatin1String("--password"))
            target = &options.password;
        else if (name == QLatin1String("--smoke"))
            target = &options.smokeShotPath;
        if (!target) {
            message = QStringLiteral("Unknown option: %1").arg(name);
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            message = QStringLiteral("The option %1 needs a value.").arg(name);
            return std::nullopt;
        }
        *target = arguments[++i];
    }
    return options;
}

} // namespace app
