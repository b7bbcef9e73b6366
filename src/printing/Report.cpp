/*
 * Holds a report template together with its tables, parameter values, retrieved data and laid-out
 * pages. The constructor copies the template's tables without logons and its parameters with their
 * defaults. Callers then set logons and values through the returned vectors. retrieve builds the
 * query with queryText, checks again that it only reads, and runs it through the connection the
 * callback gives. pages lays the data out once and keeps the result until the next retrieve.
 */
#include "printing/Report.h"

#include "app/SqlText.h"
#include "db/Connection.h"
#include "printing/ReadOnlyQuery.h"
#include "printing/ReportLayout.h"
#include "printing/TemplateParser.h"
#include "printing/TemplateText.h"

#include <stdexcept>

namespace printing {

Report::Report(ReportTemplate reportTemplate)
    : m_template(std::move(reportTemplate))
{
    // Each table starts without a logon, so retrieve throws until every one is given one.
    for (const TableLocation& table : m_template.tables)
        m_tables.push_back({table.name, table.location, std::nullopt});
    // A parameter's current value starts as the template's default.
    for (const ParameterField& field : m_template.parameters)
        m_parameters.push_back({field.name, field.defaultValue});
}

std::unique_ptr<Report> Report::open(const QString& path) { return std::make_unique<Report>(loadTemplate(path)); }

std::string Report::queryText() const
{
    QString message;
    const auto references = findReferences(m_template.query, message);
    const QString text = substitute(m_template.query, references, [&](const Reference& reference) -> QString {
        // A field reference that names a table, compared without case, becomes that table's
        // location. Any other reference is looked up among the parameter fields.
        if (reference.kind == Reference::Kind::Field) {
            for (const Table& table : m_tables)
                if (table.name.compare(reference.name, Qt::CaseInsensitive) == 0)
                    return table.location;
        }
        for (const Parameter& parameter : m_parameters) {
            if (parameter.fieldName.compare(reference.name, Qt::CaseInsensitive) != 0)
                continue;
            if (!parameter.currentValue)
                throw TemplateError(m_template.file, m_template.queryLine,
                    QStringLiteral("the parameter field %1 has no value").arg(parameter.name()));
            // The value goes in single quotes, so readOnlyRefusal treats it as quoted text and
            // never looks into its words.
            return QStringLiteral("'%1'").arg(
                QString::fromStdString(app::sqlText(parameter.currentValue->toStdString())));
        }
        // A reference that matches no table and no parameter is written back as its bare name.
        return reference.name;
    });
    return text.toStdString();
}

void Report::retrieve(const ConnectionForLogon& connectionFor)
{
    // The first table's logon sets the server. Every table must use that same server; databases
    // may differ.
    if (m_tables.empty() || !m_tables.front().logon)
        throw std::runtime_error("The report's tables have not been logged on.");
    const Logon& logon = *m_tables.front().logon;
    for (const Table& table : m_tables)
        if (!table.logon || table.logon->server != logon.server)
            throw std::runtime_error("The table " + table.name.toStdString()
                + " of the report is not logged on to the server " + logon.server + ".");
    // Checked again as it is sent, values and table locations in place: it may only read, on either server.
    const std::string query = queryText();
    if (const auto refusal = readOnlyRefusal(query))
        throw TemplateError(m_template.file, m_template.queryLine, QString::fromStdString(*refusal));
    m_data = connectionFor(logon).openReadOnly(query);
    m_retrieved = true;
    // Dropping the cached pages makes the next pages() lay out the new data.
    m_pages.reset();
}

const ReportPages& Report::pages(const Progress& progress)
{
    if (!m_pages) {
        ReportValues values;
        values.company = m_company;
        for (const Parameter& parameter : m_parameters)
            values.parameters[parameter.fieldName.toLower()] = parameter.currentValue.value_or(QString());
        // If layoutReport throws, for example on a cancel, m_pages stays empty and the next call
        // lays out again.
        m_pages = layoutReport(m_template, m_data, values, progress);
    }
    return *m_pages;
}

} // namespace printing
