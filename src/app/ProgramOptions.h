#pragma once

#include "db/SupportLog.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

/** What the command line asks of the program. */
struct ProgramOptions {
    QString server; ///< an embedded server folder, or "odbc:CONNECTION-STRING"
    QString user; ///< employee code for a login without the dialog
    QString password; ///< its password; INVREQ_PASSWORD in the environment stands in when absent
    QString smokeShotPath; ///< with --smoke: where the screenshot of the main window goes
    QString importFile; ///< with --import-request: the file of request lines to save as a new request
    QString unit; ///< with --import-request: the requesting unit's LocationID
    QString source; ///< with --import-request: the source's LocationID
    QString reportTemplate; ///< with --report: the template to render, by name or path
    QStringList reportParameters; ///< the values of --param, in order
    QString pdfPath; ///< with --pdf: where the rendered report goes
    db::LogLevel logLevel = db::LogLevel::Error; ///< --log-level, or INVREQ_LOG_LEVEL in the environment
    bool help = false; ///< --help: print the usage and exit
};

/** Reads the program's arguments (without the program name). Returns nothing and fills the message on bad usage. */
std::optional<ProgramOptions> parseProgramOptions(const QStringList& arguments, QString& message);

/** The usage text printed by --help and on bad usage. */
QString programUsage();

} // namespace app
