#pragma once

#include <QDialog>

class QDateEdit;

/** Asks for a start and an end date and prints the issued-requests report of its report type over them. */
class frmDateRange : public QDialog {
    Q_OBJECT

public:
    explicit frmDateRange(QWidget* parent = nullptr);

    /** "1" the issued requests report, "2" (or anything else) the detailed one. */
    void setReportType(const QString& type) { m_reportType = type; }

    /** Sets the caption from the report type and both dates to today. */
    void Form_Load();
    /** Runs the report over the dates, closes the screen and shows the report. */
    void cmdOK_Click();

private:
    QString m_reportType;
    QDateEdit* m_dpStart = nullptr;
    QDateEdit* m_dpEnd = nullptr;
};
