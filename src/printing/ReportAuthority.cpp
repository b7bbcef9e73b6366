/*
 * Decides whether the logged-in user may print a template without a window. A table maps each
 * known template file name to the kind of document it prints and to the index of the value that
 * names that document. headlessRefusal finds the file name in that table and requires the path to
 * resolve to the same file as templatePath for that name. It then checks the named value against
 * the current user in a way that depends on the kind. Each refusal is a sentence ending with
 * kNotWritten.
 */
#include "printing/ReportAuthority.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "app/UserLocations.h"
#include "printing/ReportRunner.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <string>

namespace printing {

namespace {

enum class Printed {
    Request, ///< the rows of a withdrawal request
    RequestOrder, ///< the rows of a request order
    UnitTransfers, ///< what was issued to one unit
    OwnIssues, ///< what was issued to the units of an employee
};

struct Authority {
    const char* file;
    Printed printed;
    // An index into the values passed to headlessRefusal.
    int value; ///< the value that names it
};

// The program's documents and the value that says whose they are, as the screens give them.
constexpr Authority kAuthorities[] = {
    {"DepartmentRequest.rpt", Printed::Request, 2},
    {"DepartmentRequest_short.rpt", Printed::Request, 2},
    {"DepartmentRequest_Short.rpt", Printed::Request, 0},
    {"RequestOrder.rpt", Printed::RequestOrder, 2},
    {"RequestOrder_Cons.rpt", Printed::RequestOrder, 0},
    {"RequestOrder_RJEPS.rpt", Printed::RequestOrder, 0},
    {"RequestOrder_OrderForm.rpt", Printed::RequestOrder, 0},
    {"rptMRISReport.rpt", Printed::UnitTransfers, 0},
    {"IssuedRequests.rpt", Printed::OwnIssues, 0},
    {"DetailedIssuedRequests.rpt", Printed::OwnIssues, 0},
};

// Appended to every refusal this file gives.
const QString kNotWritten = QStringLiteral(" No document was written.");

// The first unit among the document's rows that the user does not act for.
std::optional<std::string> foreignUnit(const std::string& table, const std::string& number, const std::string& user)
{
    db::Connection& connection = app::InvConnection();
    // DISTINCT checks each unit once. A number with no rows yields no unit, so nothing is refused.
    const db::Recordset units = connection.open("SELECT DISTINCT TargetLocationID FROM INVENTORY.." + table
        + " WHERE DocumentNumber = '" + app::sqlText(number) + "'");
    for (const auto& row : units.rows())
        if (!app::actsForLocation(connection, user, row[0].toText()))
            return row[0].toText();
    return std::nullopt;
}

QString notAuthorized(const QString& what, const std::string& unit, const std::string& user)
{
    return QStringLiteral("User not Authorized for this Location: %1 is for the unit %2, which user %3 does not act "
                          "for.")
               .arg(what, QString::fromStdString(unit), QString::fromStdString(user))
        + kNotWritten;
}

} // namespace

std::optional<QString> headlessRefusal(const QString& path, const QStringList& values)
{
    const QString file = QFileInfo(path).fileName();
    // The name comparison is case-sensitive, so DepartmentRequest_short.rpt reads the value at
    // index 2 and DepartmentRequest_Short.rpt the one at index 0.
    const auto* authority = std::find_if(std::begin(kAuthorities), std::end(kAuthorities),
        [&](const Authority& known) { return file == QLatin1String(known.file); });
    // A copy elsewhere, or a template of another name, may print anything.
    if (authority == std::end(kAuthorities)
        || QFileInfo(path).canonicalFilePath() != QFileInfo(templatePath(file)).canonicalFilePath())
        return QStringLiteral("%1 is not one of the program's documents in %2: only those are printed without a "
                              "window.")
                   .arg(path, reportFolder())
            + kNotWritten;
    const std::string user = app::state().CurrentUser->Employeecode();
    // QStringList::value gives an empty string when the index is past the end of the list.
    const std::string value = values.value(authority->value).toStdString();
    switch (authority->printed) {
    case Printed::Request:
    case Printed::RequestOrder: {
        const bool request = authority->printed == Printed::Request;
        // The document number is looked up in the table that holds rows of its kind.
        const auto unit = foreignUnit(request ? "tbInvWithdrawRequest" : "tbInvRequestOrder", value, user);
        if (!unit)
            return std::nullopt;
        return notAuthorized(
            (request ? QStringLiteral("request ") : QStringLiteral("request order ")) + QString::fromStdString(value),
            *unit, user);
    }
    case Printed::UnitTransfers:
        // For the MRIS report the value is itself the unit, checked directly.
        if (app::actsForLocation(app::InvConnection(), user, value))
            return std::nullopt;
        return notAuthorized(QStringLiteral("the MRIS report"), value, user);
    case Printed::OwnIssues:
        // The issued-request reports pass only when the value equals the user's own employee code
        // exactly.
        if (value == user)
            return std::nullopt;
        return QStringLiteral("The issued-request reports list what was issued to the units of the user who prints "
                              "them: user %1 may not print those of %2.")
                   .arg(QString::fromStdString(user), QString::fromStdString(value))
            + kNotWritten;
    }
    // Each of the four kinds returns inside the switch, so this line is reached only when printed
    // holds none of them.
    return std::nullopt;
}

} // namespace printing
