/*
 * Prints from the main screen and opens the issued-request reports. cmdView takes the request
 * number, the request-order number or both, either from the selected row of the list or from the
 * entry tab, and prints each one that can be printed. The request's template depends on the site
 * and on the short-form box. The request order's template depends on its stored kind. Each report
 * runs under a busy pointer and is then shown.
 */
#include "request/RequestPrinting.h"

#include "app/AppState.h"
#include "app/HospitalInfo.h"
#include "printing/ReportRunner.h"
#include "printing/frmDateRange.h"
#include "request/Controls.h"
#include "request/Handler.h"
#include "request/RequestList.h"
#include "request/RequestOrders.h"
#include "request/frmMain.h"
#include "ui/BusyPointer.h"
#include "ui/ModalRunner.h"
#include "ui_frmMain.h"

#include <QRadioButton>

namespace request {

namespace {

// An empty number or the literal "NEW" is never sent to a report.
bool printable(const QString& number) { return !number.isEmpty() && number != QLatin1String("NEW"); }

void run(const char* name, const QStringList& parameters)
{
    // The pointer is restored when run returns, so it is already back before ShowReport displays
    // the report.
    ui::BusyPointer busy;
    printing::RunReport(printing::templatePath(QString::fromLatin1(name)), parameters);
}

QString company() { return QString::fromStdString(app::state().Company); }

QString address() { return QString::fromStdString(app::state().Address1); }

void showDateRange(const QString& reportType)
{
    frmDateRange dateRange;
    dateRange.setReportType(reportType);
    dateRange.Form_Load();
    ui::ModalRunner::instance().run(dateRange);
}

} // namespace

RequestPrinting::RequestPrinting(::frmMain& form)
    : m_form(form)
{
}

void RequestPrinting::cmdView_Click()
{
    guarded("cmdView_Click", [&] {
        auto& c = m_form.controls();
        QString document;
        QString order;
        // On the list tab, optRequestOrder(1) decides whether the listed number is printed as a
        // request order or as a request, so only one of the two prints. From the entry tab the
        // request prints first, then its request order.
        if (c.SSTab->currentIndex() == 0) {
            // The list knows where its row keeps the plain number (a column of its own at TZRA, absent when the
            // list is empty).
            const QString listed = QString::fromStdString(m_form.requestList().selectedDocument().documentNumber);
            if (element<QRadioButton>(m_form, "optRequestOrder", 1).isChecked())
                order = listed.trimmed();
            else
                document = listed;
        } else {
            document = c.txtDocNum->text();
            // An empty first row of fgRO means the request has no request-order lines, so only the
            // request prints.
            if (!c.fgRO->TextMatrix(1, 1).isEmpty())
                order = c.txtRODocNum->text().trimmed();
        }
        if (printable(document))
            printRequest(document);
        if (printable(order))
            printRequestOrder(order);
    });
}

void RequestPrinting::printRequest(const QString& document)
{
    // Outside WEBO, a checked chkPrint selects the short template, which takes only the document
    // number. At WEBO the template follows DocumentCount: 13 gives the short form and 14 the full
    // one, and both get company, address and number.
    if (app::state().ClientName != "WEBO") {
        if (m_form.controls().chkPrint->isChecked())
            run("\\DepartmentRequest_Short.rpt", {document});
        else
            run("\\DepartmentRequest.rpt", {company(), address(), document});
    } else {
        const bool shortForm = modInventory::DocumentCount(document.toStdString()) <= 13;
        run(shortForm ? "\\DepartmentRequest_short.rpt" : "\\DepartmentRequest.rpt", {company(), address(), document});
    }
    printing::ShowReport(false, QStringLiteral("Withdrawal Request"));
}

void RequestPrinting::printRequestOrder(const QString& order)
{
    struct Kind {
        const char* file;
        bool withHospital;
        const char* caption;
    };
    static const Kind kinds[]
        = {{"\\RequestOrder.rpt", true, "Request Order"}, {"\\RequestOrder_Cons.rpt", false, "Consignment Order"},
            {"\\RequestOrder_RJEPS.rpt", false, "RJEPS"}, {"\\RequestOrder_OrderForm.rpt", false, "Order From"}};
    // getReqType gives 0 when no kind is stored, so such an order prints as a Request Order. A
    // value outside 0 to 3 prints nothing and indexes no kind.
    const int type = m_form.requestOrders().getReqType(true, order.toStdString());
    if (type < 0 || type > 3)
        return;
    const Kind& kind = kinds[type];
    run(kind.file, kind.withHospital ? QStringList{company(), address(), order} : QStringList{order});
    printing::ShowReport(false, QString::fromLatin1(kind.caption));
}

void RequestPrinting::mnuIssuedReports_Click()
{
    // The date-range dialog receives report type "1" here and "2" for the detailed report, then
    // runs modally.
    guarded("mnuIssuedReports_Click", [] { showDateRange(QStringLiteral("1")); });
}

void RequestPrinting::mnuDetailedIssuedReport_Click()
{
    guarded("mnuDetailedIssuedReport_Click", [] { showDateRange(QStringLiteral("2")); });
}

} // namespace request
