/*
 * A resizable dialog holding a single report viewer, which shows the runner's current report at
 * zoom 1, with the group tree shown and enabled as set before Form_Load.
 */
#include "printing/frmReportViewer.h"

#include "printing/PageView.h"
#include "printing/ReportRunner.h"

#include <QVBoxLayout>

frmReportViewer::frmReportViewer(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    m_crViewer = new printing::ReportViewer(this);
    m_crViewer->setObjectName(QStringLiteral("crViewer"));
    // The viewer fills the screen's inner area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_crViewer);
    resize(1000, 760);
}

frmReportViewer::~frmReportViewer() = default;

bool frmReportViewer::Form_Load()
{
    // With no current report, nothing is handed to the viewer and the screen reports that it has
    // nothing to show.
    if (!printing::CurrentReport)
        return false;
    m_crViewer->setReportSource(printing::CurrentReport.get());
    m_crViewer->setZoom(1);
    m_crViewer->setDisplayGroupTree(m_showGroupTree);
    m_crViewer->setEnableGroupTree(m_showGroupTree);
    return m_crViewer->viewReport();
}
