/*
 * A dialog that asks for a start and an end date and runs one of two issued-request report
 * templates over them for the current user. setReportType must be called before Form_Load and
 * cmdOK_Click, because both choose the caption and template file from the type through reportKind.
 * OK runs the report under a busy pointer, closes the dialog and then shows the result in the
 * viewer.
 */
#include "printing/frmDateRange.h"

#include "app/AppState.h"
#include "printing/ReportRunner.h"
#include "ui/BusyPointer.h"
#include "ui/Prompter.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace {

struct ReportKind {
    QString caption;
    QString file;
    QString viewerCaption;
};

ReportKind reportKind(const QString& type)
{
    // Only "1" picks the summary template. "2" changes just the caption, and any other value gets
    // the "Date Range" caption, with the same detailed template and viewer caption as "2".
    if (type == QLatin1String("1"))
        return {
            QStringLiteral("Issued Reports"), QStringLiteral("\\IssuedRequests.rpt"), QStringLiteral("Issued Request")};
    return {type == QLatin1String("2") ? QStringLiteral("Pending Request") : QStringLiteral("Date Range"),
        QStringLiteral("\\DetailedIssuedRequests.rpt"), QStringLiteral("Detailed Issued Request")};
}

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    return picker;
}

} // namespace

frmDateRange::frmDateRange(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDateRange"));
    m_dpStart = datePicker(this, QStringLiteral("dpStart"));
    m_dpEnd = datePicker(this, QStringLiteral("dpEnd"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Start date:"), m_dpStart);
    layout->addRow(QStringLiteral("End date:"), m_dpEnd);
    layout->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &frmDateRange::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDateRange::Form_Load()
{
    setWindowTitle(reportKind(m_reportType).caption);
    m_dpStart->setDate(QDate::currentDate());
    m_dpEnd->setDate(QDate::currentDate());
}

void frmDateRange::cmdOK_Click()
{
    // The kind is read again at click time. The report receives the employee code, the start and
    // the end in that order, with the dates as MM/dd/yyyy text.
    const ReportKind kind = reportKind(m_reportType);
    // A start after the end goes to the report as it is: it then lists nothing.
    const QStringList parameters = {QString::fromStdString(app::state().CurrentUser->Employeecode()),
        m_dpStart->date().toString(QStringLiteral("MM/dd/yyyy")),
        m_dpEnd->date().toString(QStringLiteral("MM/dd/yyyy"))};
    {
        // The inner scope ends the busy pointer after the run, before the dialog closes and the
        // viewer opens.
        ui::BusyPointer busy;
        printing::RunReport(printing::templatePath(kind.file), parameters);
    }
    accept();
    printing::ShowReport(false, kind.viewerCaption);
}
