#pragma once

#include <QDialog>

namespace printing {
class ReportViewer;
}

/** The report viewer screen: its only control, crViewer, shows the runner's CurrentReport. */
class frmReportViewer : public QDialog {
    Q_OBJECT

public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    void setShowGroupTree(bool show) { m_showGroupTree = show; }

    /** Gives crViewer the report and renders it, with progress and a way to cancel. False when there is nothing to
     *  show: no report, an error (shown in a critical box), or the user cancelled. */
    bool Form_Load();

    printing::ReportViewer& crViewer() { return *m_crViewer; }

private:
    bool m_showGroupTree = false;
    printing::ReportViewer* m_crViewer = nullptr;
};
