/*
 * Runs one report without the screens. It finds the template, opens it with the given values and
 * checks how many values it takes. It then asks headlessRefusal whether the document may be
 * printed this way, fetches the rows and writes the pages to the PDF file. Every failure along the
 * way is an exception, caught in one place, printed on stderr and turned into exit code 1. On
 * success the PDF path goes to stdout and the code is 0.
 */
#include "printing/ReportExport.h"

#include "app/ProgramOptions.h"
#include "printing/PagePainter.h"
#include "printing/ReportAuthority.h"
#include "printing/ReportRunner.h"

#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace printing {

namespace {

// A name alone is looked for among the program's templates, with or without its ".rpt"; a path is taken as it is.
QString findTemplate(const QString& name)
{
    // For "Sales" the name becomes "Sales.rpt" and templatePath gives the report folder plus
    // "/Sales.rpt"; "Sales.RPT" keeps its own ending because the test ignores case.
    if (name.contains(QLatin1Char('/')))
        return name;
    const QString file = name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive) ? name : name + ".rpt";
    return templatePath(file);
}

void checkValueCount(const Report& report, qsizetype given)
{
    const auto& fields = report.reportTemplate().parameters;
    QStringList names;
    qsizetype required = 0;
    for (const ParameterField& field : fields) {
        names << field.name;
        // required ends as the position of the last field without a default. Fields A, B with a
        // default and C give 3 ("3"); A and B with a default give 1, so the message reads "1 to
        // 2".
        if (!field.defaultValue)
            required = names.size();
    }
    if (given >= required && given <= static_cast<qsizetype>(fields.size()))
        return;
    const QString takes = required == static_cast<qsizetype>(fields.size())
        ? QString::number(required)
        : QStringLiteral("%1 to %2").arg(required).arg(fields.size());
    throw std::runtime_error(QStringLiteral("The report %1 takes %2 parameter(s) (%3); %4 were given.")
                                 .arg(report.reportTemplate().file, takes, names.join(QStringLiteral(", ")))
                                 .arg(given)
                                 .toStdString());
}

} // namespace

int ExportReport(const app::ProgramOptions& options)
{
    try {
        const QString path = findTemplate(options.reportTemplate);
        if (!QFileInfo(path).isFile())
            throw std::runtime_error(QStringLiteral("The report template %1 was not found.").arg(path).toStdString());
        // prepareReport stops giving values when they run out and ignores any beyond the fields,
        // so the count is checked against the template afterwards.
        auto report = prepareReport(path, options.reportParameters);
        checkValueCount(*report, options.reportParameters.size());
        if (const auto refusal = headlessRefusal(path, options.reportParameters))
            throw std::runtime_error(refusal->toStdString());
        // Rows are fetched only after every check has passed, through the connection
        // connectionForLogon gives for the report's logons.
        report->retrieve(&connectionForLogon);
        if (report->data().recordCount() == 0)
            throw std::runtime_error(QStringLiteral("Nothing matches the parameters of %1: no document was written.")
                                         .arg(report->reportTemplate().file)
                                         .toStdString());
        writePdf(report->pages(), options.pdfPath, report->reportTemplate().title);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(options.pdfPath));
    return 0;
}

} // namespace printing
