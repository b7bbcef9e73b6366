#pragma once

#include "FixtureServer.h"
#include "printing/PagePainter.h"
#include "printing/Report.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace printingtest {

/** The source tree's templates, as the installed program finds them beside itself. */
inline QString sourceTemplate(const QString& name) { return QStringLiteral(INVREQ_SOURCE_DIR "/reports/") + name; }

/** The text of a PDF as pdftotext reads it, pages separated by form feeds. */
inline QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        throw std::runtime_error("pdftotext failed on " + path.toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

/** A PDF's pages; the text after the last form feed is empty. */
inline QStringList pdfPages(const QString& path)
{
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

/** A detail line as printed: its quantity, unit cost and amount, the last three figures of the line. */
struct PrintedLine {
    QString text;
    qint64 quantity; ///< in ten-thousandths, as printed
    qint64 unitCost; ///< in ten-thousandths
    qint64 amount; ///< in cents
};

/** A printed figure ("1,234.5678") in units of its last decimal scaled to the given number of decimals. */
inline qint64 printedFigure(QString text, int decimals)
{
    text.remove(QLatin1Char(','));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    const QString whole = point < 0 ? text : text.left(point);
    return whole.toLongLong() * static_cast<qint64>(std::pow(10, decimals))
        + fraction.leftJustified(decimals, QLatin1Char('0')).left(decimals).toLongLong();
}

/** The lines of a page text that show an item code (IT and three digits) and end in at least three figures with
 *  decimals: quantity, unit cost, amount. */
inline std::vector<PrintedLine> printedLines(const QString& text)
{
    static const QRegularExpression code(QStringLiteral("^\\s*(\\d+\\s+)?IT\\d{3}\\s"));
    static const QRegularExpression figure(QStringLiteral("(\\d[\\d,]*\\.\\d+)"));
    std::vector<PrintedLine> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!code.match(line).hasMatch())
            continue;
        QStringList figures;
        for (auto it = figure.globalMatch(line); it.hasNext();)
            figures << it.next().captured(1);
        if (figures.size() < 3)
            continue;
        const qsizetype n = figures.size();
        lines.push_back({line, printedFigure(figures[n - 3], 4), printedFigure(figures[n - 2], 4),
            printedFigure(figures[n - 1], 2)});
    }
    return lines;
}

/** Opens a template, gives its parameter fields the values in order, reads its data from the fixture server and
 *  writes its PDF into the folder. Returns the PDF's path. */
inline QString renderPdf(testing_support::FixtureServer& server, const QString& templatePath, const QStringList& values,
    const QTemporaryDir& folder, const QString& company = QStringLiteral("FIXTURE HOSPITAL"))
{
    auto report = printing::Report::open(templatePath);
    report->setCompany(company);
    for (auto& table : report->databaseTables())
        table.logon = printing::Logon{"fixture", "Inventory", "", ""};
    auto& fields = report->parameterFields();
    for (qsizetype i = 0; i < values.size() && i < static_cast<qsizetype>(fields.size()); ++i)
        fields[static_cast<std::size_t>(i)].currentValue = values[i];
    report->retrieve([&](const printing::Logon&) -> db::Connection& { return server.connection(); });
    const QString path = folder.filePath(QFileInfo(templatePath).baseName() + QStringLiteral(".pdf"));
    printing::writePdf(report->pages(), path, report->reportTemplate().title);
    return path;
}

/** Rows of a small hospital: two wards, the central supply, units and items IT001.. with a cost of 1.25 times
 *  their number. */
inline void hospital(testing_support::FixtureServer& server, int items)
{
    server.location("0100", "CENTRAL SUPPLY", true);
    server.location("0200", "WARD 2 MEDICAL");
    server.location("0300", "OPERATING ROOM");
    server.exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'BOX')");
    server.exec("INSERT INTO Build_File..tbCoDepartment (DepartmentID, Department) VALUES ('10', 'NURSING')");
    server.user("1001", "SANTOS", "MARIA", "x");
    server.user("1002", "REYES", "JOSE", "x");
    for (int i = 1; i <= items; ++i) {
        const std::string id = QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        server.exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID, SupplierID) "
                    "VALUES ('"
            + id + "', 'ITEM " + id + "', 'STERILE', 1, 'S01')");
    }
}

/** A withdrawal request of lines IT001..ITn, quantity 2 each, from the central supply to ward 2. */
inline void withdrawalRequest(testing_support::FixtureServer& server, const std::string& document, int lines,
    const std::string& target = "0200", const std::string& date = "2026-03-14 09:30:00")
{
    for (int i = 1; i <= lines; ++i) {
        const std::string id = QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, "
                    "LocationID, TargetLocationID, TransDate, DepartmentID, Requestedby, VerifiedBy, Remarks) VALUES ('"
            + document + "', '" + id + "', 2, " + std::to_string(i * 1.25) + ", '0100', '" + target + "', '" + date
            + "', '10', '1001', '1002', '')");
    }
}

/** A request-order line of a kind (0 RO, 1 consignment, 2 RJEP, 3 order form). */
inline void orderLine(testing_support::FixtureServer& server, const std::string& document, int kind,
    const std::string& item, const std::string& total, const std::string& supplier = "S01",
    const std::string& justifications = "'', '', ''")
{
    server.exec("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, LocationID, TargetLocationID, ItemID, Qty, "
                "UnitCost, TotalCost, UserID, TransDate, ReqType, Reason, SupplierID, RJEPRemarks1, RJEPRemarks2, "
                "RJEPRemarks3) VALUES ('"
        + document + "', '0100', '0200', '" + item + "', 1, " + total + ", " + total + ", '1001', '2026-03-14', "
        + std::to_string(kind) + ", 'OUT OF STOCK', '" + supplier + "', " + justifications + ")");
}

/** An issued transfer to a unit with lines of (item, quantity, unit cost). */
inline void transfer(testing_support::FixtureServer& server, int record, const std::string& target,
    const std::string& date, const std::vector<std::tuple<std::string, std::string, std::string>>& lines)
{
    const std::string number = std::to_string(record);
    server.exec("INSERT INTO INVENTORY..tbInvWithdrawHeader (RecordNumber, TransNum, TransDate, LocationID, "
                "TargetLocationID, RequestNumber, ReleasedBy, Status) VALUES ("
        + number + ", '0100-" + number + "', '" + date + "', '0100', '" + target + "', 'WR-" + number
        + "', '1002', 'F')");
    for (const auto& [item, quantity, cost] : lines)
        server.exec("INSERT INTO INVENTORY..tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, LOTNumber, "
                    "ExpiryDate) VALUES ("
            + number + ", '" + item + "', " + quantity + ", " + cost + ", 'LOT-" + item + "', '2028-06-30')");
}

} // namespace printingtest
