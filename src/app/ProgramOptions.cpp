/*
 * Turns the program's argument list into a ProgramOptions, or into an error message for bad usage.
 * Environment variables seed the password and the log level first; the single loop over the
 * arguments then lets the command line override them. The checks after the loop judge the options
 * together, so an error about a missing companion option appears only once every argument has been
 * read. A caller gets either a complete options value or nothing plus the message; the usage text
 * is kept next to the parser so the two can be edited side by side.
 */
#include "app/ProgramOptions.h"

#include <QProcessEnvironment>

namespace app {

// The text names the exit statuses, but it only describes them: this file never returns any of
// them.
QString programUsage()
{
    return QStringLiteral(
        "Usage: inventory-request [--server SERVER] [--user CODE] [--password PASSWORD] [--smoke PNG]\n"
        "       inventory-request --help\n"
        "       inventory-request --server SERVER --user CODE --import-request FILE.csv --unit ID --source ID\n"
        "       inventory-request --server SERVER --user CODE --report TEMPLATE [--param VALUE]... --pdf FILE\n"
        "\n"
        "  --server SERVER    an embedded server folder, or odbc:CONNECTION-STRING for SQL Server\n"
        "  --user CODE        log in as this employee code without the login dialog\n"
        "  --password TEXT    the password for --user (or set INVREQ_PASSWORD, which stays out of process lists)\n"
        "  --smoke PNG        open the main window, save a screenshot of it to PNG and exit\n"
        "  --import-request FILE.csv\n"
        "                     save the lines \"item code,quantity[,remarks]\" of FILE.csv as one new request of the "
        "unit\n"
        "                     --unit from the source --source (location IDs), checked as item entry checks them;\n"
        "                     exits 0 when every line was saved, 2 when some were refused, 1 when nothing was saved\n"
        "  --report TEMPLATE  render a report template (DepartmentRequest.rpt, or a path) to PDF without a window\n"
        "  --param VALUE      the next parameter of the report, in the template's order\n"
        "  --pdf FILE         where --report writes the PDF\n"
        "  --log-level LEVEL  error (the default: errors shown, saves refused, postings failed) or debug (also every\n"
        "                     statement and its time); or set INVREQ_LOG_LEVEL. The log is\n"
        "                     $XDG_STATE_HOME/inventory-request/inventory-request.log (~/.local/state without it)\n"
        "\n"
        "Exit status: 0 done, 1 failed (and says why), 2 the import refused some lines, 64 bad usage.\n");
}

std::optional<ProgramOptions> parseProgramOptions(const QStringList& arguments, QString& message)
{
    // Every field starts empty or false, so a field that is still empty after the loop means the
    // option was not given.
    ProgramOptions options;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Read before the loop, so a --password on the command line replaces INVREQ_PASSWORD rather
    // than the other way round.
    options.password = environment.value(QStringLiteral("INVREQ_PASSWORD"));
    // Same order as the password: "error" when unset, INVREQ_LOG_LEVEL when set, and a --log-level
    // argument overrides both; the name is checked only after the loop.
    QString logLevel = environment.value(QStringLiteral("INVREQ_LOG_LEVEL"), QStringLiteral("error"));
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        // --help takes no value and does not stop the parse, so "--help --bogus" still returns the
        // unknown-option message.
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        // Each value-taking option points target at the string it fills; a repeated option simply
        // overwrites it, so the last one wins, except --param, which appends a new empty entry and
        // fills that one.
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
        else if (name == QLatin1String("--report"))
            target = &options.reportTemplate;
        else if (name == QLatin1String("--pdf"))
            target = &options.pdfPath;
        else if (name == QLatin1String("--param"))
            target = &options.reportParameters.emplace_back();
        else if (name == QLatin1String("--log-level"))
            target = &logLevel;
        // A name that matched nothing, including a stray value such as "x" in "--server a x", is
        // refused here.
        if (!target) {
            message = QStringLiteral("Unknown option: %1").arg(name);
            return std::nullopt;
        }
        // The next argument is taken as it stands, even when it begins with "--": "--server
        // --user" sets the server to "--user" and then stops at the end of the list.
        if (i + 1 >= arguments.size()) {
            message = QStringLiteral("The option %1 needs a value.").arg(name);
            return std::nullopt;
        }
        *target = arguments[++i];
    }
    // The level's text is checked against the names db::logLevelNamed accepts; any other text,
    // whether from the environment or from --log-level, ends the parse with the message below.
    const auto level = db::logLevelNamed(logLevel.toStdString());
    if (!level) {
        message = QStringLiteral("The log level \"%1\" is neither error nor debug.").arg(logLevel);
        return std::nullopt;
    }
    options.logLevel = *level;
    const bool importing = !options.importFile.isEmpty();
    // An import needs all three companions: for example "--import-request a.csv --unit 5 --user
    // 01" is refused because --source is missing.
    if (importing && (options.unit.isEmpty() || options.source.isEmpty() || options.user.isEmpty())) {
        message = QStringLiteral("--import-request needs --unit, --source and --user.");
        return std::nullopt;
    }
    // The reverse check: --unit or --source without an import is refused rather than silently
    // ignored.
    if (!importing && (!options.unit.isEmpty() || !options.source.isEmpty())) {
        message = QStringLiteral("--unit and --source go with --import-request.");
        return std::nullopt;
    }
    // Comparing the two emptiness flags accepts both options or neither, and refuses either one
    // given alone.
    if (options.reportTemplate.isEmpty() != options.pdfPath.isEmpty()) {
        message = QStringLiteral("--report and --pdf go together.");
        return std::nullopt;
    }
    // A report needs a login without the dialog, so it needs --user; the password may still come
    // from INVREQ_PASSWORD.
    if (!options.reportTemplate.isEmpty() && options.user.isEmpty()) {
        message = QStringLiteral("--report needs --user (and the password) to log in.");
        return std::nullopt;
    }
    // --smoke and --server are not checked against the other options; --smoke given together with
    // --report or --import-request still parses.
    return options;
}

} // namespace app
