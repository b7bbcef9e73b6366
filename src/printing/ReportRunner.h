#pragma once

#include "printing/Report.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace printing {

/** The report last opened by RunReport; the viewer shows it and releases it when it closes. */
extern std::unique_ptr<Report> CurrentReport;

/** The folder holding the report templates, unless set (tests, other programs): ../share/inventory-request/reports
 *  from the program's directory where the program is installed, else the program's own directory (a build tree). */
QString reportFolder();
void setReportFolder(const QString& folder);

/** The path of a template named as the program names it, "\DepartmentRequest.rpt": the folder and the name. */
QString templatePath(const QString& name);

/** Opens the template into CurrentReport, points its tables at the Inventory database with the login's credentials
 *  and gives its parameter fields the values in order; a supplier field ({?@SupplierCode}, {?SupplierID}) gets its
 *  value with one blank after it. An error is shown in a critical box and ends the run there. */
void RunReport(const QString& path, const QStringList& parameters);

/** What RunReport does, raising its errors: the template opened, its tables relocated and logged on, its parameter
 *  fields given the values. */
std::unique_ptr<Report> prepareReport(const QString& path, const QStringList& parameters);

/** Shows CurrentReport in the modal viewer with this caption, and releases it when the viewer closes. */
void ShowReport(bool showGroupTree, const QString& caption);

/** The connection of the logged-in user when the logon names its server; throws otherwise. */
db::Connection& connectionForLogon(const Logon& logon);

} // namespace printing
