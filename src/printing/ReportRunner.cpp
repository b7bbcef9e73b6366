/*
 * Opens report templates and readies them to run against the Inventory database as the logged-in
 * user, and finds where templates live. RunReport fills the shared CurrentReport. ShowReport's
 * viewer shows that report, and ShowReport then releases it. connectionForLogon is what retrieving
 * the rows logs on with.
 */
#include "printing/ReportRunner.h"

#include "app/AppState.h"
#include "printing/frmReportViewer.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace printing {

std::unique_ptr<Report> CurrentReport;

namespace {

QString g_reportFolder;

// "PHARMA.dbo.tbX" becomes "Inventory.dbo.tbX": everything before the first point is the database.
QString relocated(const QString& location)
{
    const qsizetype point = location.indexOf(QLatin1Char('.'));
    // A location with no point is an error rather than a guess at the database.
    if (point < 0)
        throw std::runtime_error(
            QStringLiteral("The table location \"%1\" names no database.").arg(location).toStdString());
    return QStringLiteral("Inventory") + location.mid(point);
}

bool isSupplierField(const QString& name)
{
    return name == QLatin1String("{?@SupplierCode}") || name == QLatin1String("{?SupplierID}");
}

} // namespace

std::unique_ptr<Report> prepareReport(const QString& path, const QStringList& parameters)
{
    auto report = Report::open(path);
    report->setCompany(QString::fromStdString(app::state().Company));
    // A user must be logged in: CurrentUser is used without a check.
    const auto& user = *app::state().CurrentUser;
    for (Report::Table& table : report->databaseTables()) {
        table.location = relocated(table.location);
        table.logon = Logon{user.ServerName(), "Inventory", user.UserID(), user.ServerPassword()};
    }
    int i = 0;
    for (Report::Parameter& field : report->parameterFields()) {
        // Values beyond the fields are ignored, and when values run out the remaining fields are
        // left as they were.
        if (i >= parameters.size())
            break;
        field.currentValue = parameters[i] + (isSupplierField(field.name()) ? QStringLiteral(" ") : QString());
        ++i;
    }
    return report;
}

QString reportFolder()
{
    // A folder set with setReportFolder wins; setting an empty one brings back the search below.
    if (!g_reportFolder.isEmpty())
        return g_reportFolder;
    // Installed, the program is in bin/ and the templates in share/; in a build tree they are beside the program.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString installed = programFolder.filePath(QStringLiteral("../share/inventory-request/reports"));
    return QFileInfo(installed).isDir() ? QDir::cleanPath(installed) : programFolder.path();
}

void setReportFolder(const QString& folder) { g_reportFolder = folder; }

QString templatePath(const QString& name)
{
    QString file = name;
    // "\DepartmentRequest.rpt" becomes "/DepartmentRequest.rpt" and is appended to the folder;
    // "Sales.rpt" gains the leading slash.
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!file.startsWith(QLatin1Char('/')))
        file.prepend(QLatin1Char('/'));
    return reportFolder() + file;
}

void RunReport(const QString& path, const QStringList& parameters)
{
    // Released first, so a failed open leaves CurrentReport empty rather than holding the last
    // report.
    CurrentReport.reset();
    try {
        CurrentReport = prepareReport(path, parameters);
    } catch (const std::exception& error) {
        ui::Prompter::instance().message(QString::fromUtf8(error.what()), ui::Icon::Critical);
    }
}

void ShowReport(bool showGroupTree, const QString& caption)
{
    frmReportViewer viewer;
    viewer.setShowGroupTree(showGroupTree);
    viewer.setWindowTitle(caption);
    // The viewer runs only when Form_Load returns true; the report is released either way.
    if (viewer.Form_Load())
        ui::ModalRunner::instance().run(viewer);
    CurrentReport.reset();
}

db::Connection& connectionForLogon(const Logon& logon)
{
    const auto& user = app::state().CurrentUser;
    // Only the logon's server is compared. The connection returned is the user's own, with its own
    // credentials.
    if (!user || !user->Connected() || user->ServerName() != logon.server)
        throw std::runtime_error("The report cannot log on to the server " + logon.server + ".");
    return user->sqlconnection();
}

} // namespace printing
