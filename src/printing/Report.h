#pragma once

#include "db/Recordset.h"
#include "printing/ReportPages.h"
#include "printing/ReportTemplate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace db {
class Connection;
}

namespace printing {

/** Where and as whom the data of a table is read. */
struct Logon {
    std::string server;
    std::string database;
    std::string user;
    std::string password;
};

/** A report opened from its template: its tables with their locations and logons, its parameter fields with their
 *  current values, and once retrieved its data and pages. */
class Report {
public:
    /** A database table of the report. */
    struct Table {
        QString name;
        QString location; ///< database.owner.table
        std::optional<Logon> logon;
    };
    /** A parameter field; name() is written as the template writes it, "{?Name}". */
    struct Parameter {
        QString fieldName;
        std::optional<QString> currentValue;
        QString name() const { return QStringLiteral("{?%1}").arg(fieldName); }
    };
    /** Gives the open connection that serves a logon, or throws when the logon fails. */
    using ConnectionForLogon = std::function<db::Connection&(const Logon&)>;

    explicit Report(ReportTemplate reportTemplate);
    /** Opens the template at the path. Throws TemplateError. */
    static std::unique_ptr<Report> open(const QString& path);

    const ReportTemplate& reportTemplate() const { return m_template; }
    /** The report-level text that {=Company} prints: the hospital's name. */
    void setCompany(const QString& company) { m_company = company; }
    std::vector<Table>& databaseTables() { return m_tables; }
    std::vector<Parameter>& parameterFields() { return m_parameters; }
    const std::vector<Parameter>& parameterFields() const { return m_parameters; }

    /** The query with the tables at their locations and the parameters' values in place. Throws TemplateError when
     *  a parameter field has no value. */
    std::string queryText() const;
    /** Reads the report's data through the tables' logon. Throws db::Error, TemplateError, or std::runtime_error for
     * tables not logged on. */
    void retrieve(const ConnectionForLogon& connectionFor);
    bool retrieved() const { return m_retrieved; }
    const db::Recordset& data() const { return m_data; }

    /** Lays the retrieved data out in pages (once; later calls give the same pages). Throws TemplateError for an
     *  unknown field, Cancelled when the progress function says stop. */
    const ReportPages& pages(const Progress& progress = {});

private:
    ReportTemplate m_template;
    QString m_company;
    std::vector<Table> m_tables;
    std::vector<Parameter> m_parameters;
    db::Recordset m_data;
    bool m_retrieved = false;
    std::optional<ReportPages> m_pages;
};

} // namespace printing
