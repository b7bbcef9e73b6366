#pragma once

#include "printing/ReportPages.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QTreeWidget;

namespace printing {

class Report;

/** The pages of a report one below the other, each drawn by the same painting as print and PDF, only when seen. */
class PagesWidget : public QWidget {
    Q_OBJECT

public:
    explicit PagesWidget(QWidget* parent = nullptr);
    void setPages(const ReportPages* pages);
    void setPixelsPerMm(double pixelsPerMm);
    double pixelsPerMm() const { return m_pixelsPerMm; }
    /** The top of a page in the widget. */
    int pageTop(int page) const;
    /** The page shown at a height of the widget. */
    int pageAt(int y) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pageSize() const;
    const ReportPages* m_pages = nullptr;
    double m_pixelsPerMm = 3;
};

/** The report viewer control: pages with zoom and page navigation, the group tree when asked, printing through the
 *  system's print dialog and export to PDF. */
class ReportViewer : public QWidget {
    Q_OBJECT

public:
    explicit ReportViewer(QWidget* parent = nullptr);

    void setReportSource(Report* report) { m_report = report; }
    /** 1 fits the page width, 2 the whole page; any other level is a percentage of the true size. */
    void setZoom(int level);
    void setDisplayGroupTree(bool shown);
    void setEnableGroupTree(bool enabled);
    /** Reads the report's data and lays out its pages, showing progress; false after an error (shown in a critical
     *  box) or when the user cancelled. */
    bool viewReport();

    int pageCount() const;
    int currentPage() const;
    void showPage(int page);

    /** Prints through the system's print dialog. */
    void printReport();
    /** Asks for a file, offering suggestedFileName(), and exports the pages to PDF. */
    void exportReport();
    /** The caption and the number of the document shown ("Withdrawal Request 1002.pdf"), so that the files of two
     *  documents differ. */
    QString suggestedFileName() const;
    /** Exports the pages to this PDF file, with progress; false after an error (shown) or a cancel. */
    bool exportPdf(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyZoom();
    void updatePageLabel();
    void fillGroupTree();
    void printPages(QPrinter& printer);

    Report* m_report = nullptr;
    const ReportPages* m_pages = nullptr;
    int m_zoom = 1;
    int m_page = 0; ///< the page at the top of the view
    QScrollArea* m_scroll = nullptr;
    PagesWidget* m_pagesWidget = nullptr;
    QTreeWidget* m_groupTree = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
};

} // namespace printing
