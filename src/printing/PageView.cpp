/*
 * Shows prepared report pages in a scrolling column, with page navigation, zoom, a group tree,
 * printing and PDF export. ReportViewer owns the controls. PagesWidget sits inside the scroll area
 * and paints only the pages that meet the damaged rectangle, spaced by kPageGap. viewReport runs
 * after m_report is set: it builds the pages under a progress box and hands them to the widget and
 * the tree. m_page follows the scroll bar, and showPage moves the scroll bar with its signals
 * blocked. Zoom 1 fits the width, zoom 2 fits the whole page, and any other value is a percentage.
 */
#include "printing/PageView.h"

#include "printing/PagePainter.h"
#include "printing/Report.h"
#include "printing/ReportRunner.h"
#include "ui/BusyPointer.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace printing {

namespace {

// The gap is in widget pixels and stays the same at every zoom.
constexpr int kPageGap = 12;

// Runs a long piece of work with a progress box that appears after a moment and can cancel it. Errors are shown
// in a critical box; the result says whether the work finished.
template <typename Work>
bool withProgress(QWidget* parent, const QString& label, Work&& work)
{
    // The first progress call replaces the 0–100 range with the real total.
    QProgressDialog box(label, QStringLiteral("Cancel"), 0, 100, parent);
    box.setWindowModality(Qt::WindowModal);
    // Work that ends within 700 ms never shows the box.
    box.setMinimumDuration(700);
    const Progress progress = [&box](int done, int total) {
        // max(total, 1) keeps a zero total from giving a 0–0 range.
        box.setMaximum(std::max(total, 1));
        box.setValue(done);
        return !box.wasCanceled();
    };
    try {
        work(progress);
        return true;
    } catch (const Cancelled&) {
        return false;
    } catch (const std::exception& error) {
        // The box is reset before the message, so it does not stay up behind the error.
        box.reset();
        ui::Prompter::instance().message(QString::fromUtf8(error.what()), ui::Icon::Critical);
        return false;
    }
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    return button;
}

} // namespace

PagesWidget::PagesWidget(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent fills every exposed pixel itself, with the dark background and the white pages,
    // so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PagesWidget::setPages(const ReportPages* pages)
{
    m_pages = pages;
    // Rescaling at the current scale resizes the widget for the new page count.
    setPixelsPerMm(m_pixelsPerMm);
}

void PagesWidget::setPixelsPerMm(double pixelsPerMm)
{
    m_pixelsPerMm = pixelsPerMm;
    const int count = m_pages ? static_cast<int>(m_pages->pages.size()) : 0;
    const QSize page = pageSize();
    // A4 at 2 px/mm is 420×594, so three pages give a widget 444 wide and 3×606+12 = 1830 high.
    resize(page.width() + 2 * kPageGap, count * (page.height() + kPageGap) + kPageGap);
    update();
}

QSize PagesWidget::pageSize() const
{
    if (!m_pages)
        return {};
    return {static_cast<int>(std::lround(m_pages->setup.width() * m_pixelsPerMm)),
        static_cast<int>(std::lround(m_pages->setup.height() * m_pixelsPerMm))};
}

int PagesWidget::pageTop(int page) const { return kPageGap + page * (pageSize().height() + kPageGap); }

int PagesWidget::pageAt(int y) const
{
    const int step = pageSize().height() + kPageGap;
    // y is shifted by half a gap, so the lower half of the gap above a page counts as that page:
    // with 606-pixel steps, y 612 gives (612−6)/606 = 1.
    return step > 0 ? std::max(0, (y - kPageGap / 2) / step) : 0;
}

void PagesWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!m_pages)
        return;
    const QSize size = pageSize();
    // Painting starts at the page that holds the damaged rectangle's top and stops at the first
    // page below it.
    for (int i = pageAt(event->rect().top()); i < static_cast<int>(m_pages->pages.size()); ++i) {
        const QRect page(QPoint(kPageGap, pageTop(i)), size);
        if (page.top() > event->rect().bottom())
            break;
        painter.fillRect(page, Qt::white);
        painter.save();
        painter.translate(page.topLeft());
        // The translation puts the paper corner at the origin, and the clip keeps item drawing
        // inside the white page.
        painter.setClipRect(QRect(QPoint(), size));
        paintPage(painter, m_pages->pages[static_cast<std::size_t>(i)], m_pixelsPerMm);
        painter.restore();
    }
}

ReportViewer::ReportViewer(QWidget* parent)
    : QWidget(parent)
{
    auto* bar = new QHBoxLayout;
    auto* print = toolButton(this, QStringLiteral("cmdPrint"), QStringLiteral("Print..."), QStringLiteral("Print"));
    auto* exportButton
        = toolButton(this, QStringLiteral("cmdExport"), QStringLiteral("Export PDF..."), QStringLiteral("Export"));
    auto* first = toolButton(this, QStringLiteral("cmdFirstPage"), QStringLiteral("|<"), QStringLiteral("First page"));
    auto* previous
        = toolButton(this, QStringLiteral("cmdPreviousPage"), QStringLiteral("<"), QStringLiteral("Previous page"));
    auto* next = toolButton(this, QStringLiteral("cmdNextPage"), QStringLiteral(">"), QStringLiteral("Next page"));
    auto* last = toolButton(this, QStringLiteral("cmdLastPage"), QStringLiteral(">|"), QStringLiteral("Last page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    // Item data 1 and 2 mean the fitting zooms and percent items carry their percentage, so
    // setZoom takes every choice from the same data.
    m_zoomBox->addItem(QStringLiteral("Page Width"), 1);
    m_zoomBox->addItem(QStringLiteral("Whole Page"), 2);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent);
    for (QWidget* w : {static_cast<QWidget*>(print), static_cast<QWidget*>(exportButton)})
        bar->addWidget(w);
    bar->addSpacing(16);
    for (QWidget* w : {first, previous})
        bar->addWidget(w);
    bar->addWidget(m_pageLabel);
    for (QWidget* w : {next, last})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(m_zoomBox);
    bar->addStretch();

    m_groupTree = new QTreeWidget(this);
    m_groupTree->setObjectName(QStringLiteral("tvwGroups"));
    m_groupTree->setHeaderHidden(true);
    m_pagesWidget = new PagesWidget;
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_pagesWidget);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->installEventFilter(this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_groupTree);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 820});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(print, &QToolButton::clicked, this, &ReportViewer::printReport);
    connect(exportButton, &QToolButton::clicked, this, &ReportViewer::exportReport);
    connect(first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(previous, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    // Scrolling by hand updates the current page from the top edge of the view.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        m_page = m_pagesWidget->pageAt(value);
        updatePageLabel();
    });
    connect(m_groupTree, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toInt()); });
}

void ReportViewer::setZoom(int level)
{
    m_zoom = level;
    const int index = m_zoomBox->findData(level);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    applyZoom();
}

void ReportViewer::setDisplayGroupTree(bool shown) { m_groupTree->setVisible(shown); }

void ReportViewer::setEnableGroupTree(bool enabled) { m_groupTree->setEnabled(enabled); }

bool ReportViewer::viewReport()
{
    if (!m_report)
        return false;
    const bool done = withProgress(this, QStringLiteral("Preparing the report..."), [this](const Progress& progress) {
        // Retrieval runs only when the report has no data yet; later calls go straight to building
        // pages.
        if (!m_report->retrieved()) {
            ui::BusyPointer busy;
            m_report->retrieve(&connectionForLogon);
        }
        m_pages = &m_report->pages(progress);
    });
    // After a cancel or an error, the widget and the tree keep whatever they showed before.
    if (!done)
        return false;
    m_pagesWidget->setPages(m_pages);
    fillGroupTree();
    applyZoom();
    updatePageLabel();
    return true;
}

int ReportViewer::pageCount() const { return m_pages ? static_cast<int>(m_pages->pages.size()) : 0; }

int ReportViewer::currentPage() const { return m_page; }

void ReportViewer::showPage(int page)
{
    if (pageCount() == 0)
        return;
    m_page = std::clamp(page, 0, pageCount() - 1);
    // The blocker stops the valueChanged handler from overwriting the chosen page with one
    // computed from the new position.
    const QSignalBlocker quiet(m_scroll->verticalScrollBar());
    // The view scrolls to half a gap above the page's top, which pageAt maps back to the same
    // page.
    m_scroll->verticalScrollBar()->setValue(m_pagesWidget->pageTop(m_page) - kPageGap / 2);
    updatePageLabel();
}

// The fitting zooms follow the page area itself: it gets its size only when the window is laid out, after the
// viewer's own resize, and again whenever the group tree beside it changes.
bool ReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize && (m_zoom == 1 || m_zoom == 2))
        applyZoom();
    return QWidget::eventFilter(watched, event);
}

void ReportViewer::applyZoom()
{
    if (!m_pages)
        return;
    // The current page is kept across the rescale, so the view returns to it after the widget is
    // resized.
    const int page = currentPage();
    // Room for the vertical scroll bar, which a page width view always has.
    const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
    // The usable view loses the gaps on both sides, the scroll bar and two more pixels.
    const QSize view = m_scroll->size() - QSize(2 * kPageGap + bar + 2, 2 * kPageGap + 2);
    // At 96 dpi and 150%, the scale is 96/25.4×1.5 ≈ 5.67 px/mm. Page width on 210 mm paper with a
    // usable view 900 px wide gives ≈ 4.29.
    double pixelsPerMm = logicalDpiX() / 25.4 * m_zoom / 100.0;
    if (m_zoom == 1)
        pixelsPerMm = view.width() / m_pages->setup.width();
    else if (m_zoom == 2)
        pixelsPerMm = std::min(view.width() / m_pages->setup.width(), view.height() / m_pages->setup.height());
    // 0.5 px/mm is the floor, so a scroll area that is tiny or not yet laid out still gives the
    // pages a size.
    m_pagesWidget->setPixelsPerMm(std::max(pixelsPerMm, 0.5));
    showPage(page);
}

void ReportViewer::updatePageLabel()
{
    // With no pages the label reads "Page 0 of 0", not page 1.
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(pageCount() ? currentPage() + 1 : 0).arg(pageCount()));
}

void ReportViewer::fillGroupTree()
{
    m_groupTree->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const GroupEntry& group : m_pages->groups) {
        // parents holds the chain of open items by level: resizing to the group's level drops the
        // deeper ones, so a level-0 entry goes to the top and a level-n entry goes under the last
        // item of level n−1.
        parents.resize(static_cast<std::size_t>(group.level));
        auto* item = parents.empty() ? new QTreeWidgetItem(m_groupTree) : new QTreeWidgetItem(parents.back());
        item->setText(0, group.value);
        item->setData(0, Qt::UserRole, group.page);
        parents.push_back(item);
    }
}

void ReportViewer::printReport()
{
    if (!m_pages)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // A full page with the margin-free layout puts the printer's origin at the paper corner, which
    // is where paintPage expects it.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(m_pages->setup));
    printer.setDocName(window()->windowTitle());
    // The range starts as all pages, and setMinMax limits what the dialog accepts.
    printer.setFromTo(1, pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setMinMax(1, pageCount());
    if (ui::ModalRunner::instance().run(dialog) != QDialog::Accepted)
        return;
    printPages(printer);
}

void ReportViewer::printPages(QPrinter& printer)
{
    // Page numbers are 1-based, and 0 means no range was set: 2–4 becomes indexes 1–3, and no
    // range prints from 0 to pageCount−1.
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : pageCount() - 1;
    withProgress(this, QStringLiteral("Printing..."), [&](const Progress& progress) {
        QPainter painter(&printer);
        // An inactive painter means the print job could not start; withProgress shows the error.
        if (!painter.isActive())
            throw std::runtime_error("The printer cannot be opened.");
        const double pixelsPerMm = printer.resolution() / 25.4;
        for (int i = from; i <= to; ++i) {
            if (!progress(i - from, to - from + 1)) {
                // abort drops the job that was started, so a cancel prints nothing.
                printer.abort();
                throw Cancelled();
            }
            if (i > from)
                printer.newPage();
            paintPage(painter, m_pages->pages[static_cast<std::size_t>(i)], pixelsPerMm);
        }
    });
}

void ReportViewer::exportReport()
{
    if (!m_pages)
        return;
    QFileDialog dialog(this, QStringLiteral("Export to PDF"));
    dialog.setObjectName(QStringLiteral("dlgExport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedFileName());
    if (ui::ModalRunner::instance().run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    exportPdf(dialog.selectedFiles().constFirst());
}

QString ReportViewer::suggestedFileName() const
{
    QString name = window()->windowTitle();
    if (m_report) {
        for (const Report::Parameter& parameter : m_report->parameterFields()) {
            // Only DocumentNumber and TransNum parameters with a non-blank value are added: title
            // "Request" with DocumentNumber "RO/12" gives "Request RO-12.pdf".
            const bool numbers = parameter.fieldName == u"DocumentNumber" || parameter.fieldName == u"TransNum";
            if (numbers && parameter.currentValue && !parameter.currentValue->trimmed().isEmpty())
                name += u' ' + parameter.currentValue->trimmed();
        }
    }
    // A number may hold a slash, which a file name cannot.
    return name.replace(u'/', u'-') + QStringLiteral(".pdf");
}

bool ReportViewer::exportPdf(const QString& path)
{
    if (!m_pages)
        return false;
    // Export uses the same progress box as printing: an error shows in a box and gives false, and
    // a cancel leaves no file behind.
    return withProgress(this, QStringLiteral("Exporting..."),
        [&](const Progress& progress) { writePdf(*m_pages, path, window()->windowTitle(), progress); });
}

} // namespace printing
