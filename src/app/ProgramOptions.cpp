#include "app/ProgramOptions.h"

#include <QProcessEnvironment>

namespace app {

QString programUsage()
{
    return QStringLiteral(
        "Usage: inventory-request [--server SERVER] [--user CODE] [--password PASSWORD] [--smoke PNG]\n"
        "       inventory-request --server SERVER --user CODE --import-request FILE.csv --unit ID --source ID\n"
        "\n"
        "  --server SERVER    an embedded server folder, or odbc:CONNECTION-STRING for SQL Server\n"
        "  --user CODE        log in as this employee code without the login dialog\n"
        "  --password TEXT    the password for --user (or set INVREQ_PASSWORD, which stays out of process lists)\n"
        "  --smoke PNG        open the main window, save a screenshot of it to PNG and exit\n"
        "  --import-request FILE.csv\n"
        "                     save the lines \"item code,quantity[,remarks]\" of FILE.csv as one new request of the "
        "unit\n"
        "                     --unit from the source --source (location IDs), checked as item entry checks them;\n"
        "                     exits 0 when every line was saved, 2 when some were refused, 1 when nothing was saved\n");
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
        else if (name == QLatin1String("--import-request"))
            target = &options.importFile;
        else if (name == QLatin1String("--unit"))
            target = &options.unit;
        else if (name == QLatin1String("--source"))
            target = &options.source;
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
    const bool importing = !options.importFile.isEmpty();
    if (importing && (options.unit.isEmpty() || options.source.isEmpty() || options.user.isEmpty())) {
        message = QStringLiteral("--import-request needs --unit, --source and --user.");
        return std::nullopt;
    }
    if (!importing && (!options.unit.isEmpty() || !options.source.isEmpty())) {
        message = QStringLiteral("--unit and --source go with --import-request.");
        return std::nullopt;
    }
    return options;
}

} // namespace app
