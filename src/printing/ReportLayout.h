#pragma once

#include "db/Recordset.h"
#include "printing/ReportPages.h"

#include <map>

namespace printing {

/** What texts print besides the data: the parameter fields' values by name and the report's Company text. */
struct ReportValues {
    std::map<QString, QString> parameters; ///< by lower-case name
    QString company;
};

/** Lays the rows out in pages: bands in order, groups, running totals, page headers and footers on every page and
 *  page numbers. Throws TemplateError for a field the data lacks, Cancelled when the progress function says stop. */
ReportPages layoutReport(const ReportTemplate& reportTemplate, const db::Recordset& data, const ReportValues& values,
    const Progress& progress);

} // namespace printing
