/*
 * Draws report pages, whose items are measured in millimetres, onto any QPainter at a chosen
 * number of device pixels per millimetre, and writes them to PDF. paintPage multiplies every
 * rectangle, line end and pen width by that scale, and fonts are rescaled against the device's
 * logical DPI. writePdf draws through a QSaveFile, so the target file changes only at commit. A
 * progress callback checked before each page can cancel the write.
 */
#include "printing/PagePainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <stdexcept>

namespace printing {

namespace {

QFont fontFor(const TextStyle& style, double pixelsPerMm, const QPaintDevice& device)
{
    QFont font(style.family);
    // Point sizes are meant at the page's true size; a zoomed view scales them with the page.
    const double deviceMm = device.logicalDpiY() / 25.4;
    // For a 10 pt style in the 300 dpi PDF, pixelsPerMm and deviceMm are both about 11.81, so the
    // font stays 10 pt. On a 96 dpi screen at 200%, 7.56 / 3.78 doubles it to 20 pt.
    font.setPointSizeF(style.size * pixelsPerMm / deviceMm);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

QRectF scaled(const QRectF& rect, double s)
{
    return {rect.x() * s, rect.y() * s, rect.width() * s, rect.height() * s};
}

void paintText(QPainter& painter, const DrawItem& item, double pixelsPerMm)
{
    painter.setFont(fontFor(item.style, pixelsPerMm, *painter.device()));
    const QRectF rect = scaled(item.rect, pixelsPerMm);
    // A wrapped text comes broken into the lines its box was made for; a device that draws it a little wider
    // must not cut it.
    if (item.style.wrap) {
        painter.drawText(rect, static_cast<int>(item.style.align | Qt::AlignTop | Qt::TextDontClip), item.text);
        return;
    }
    // Unwrapped text is cut to the box width with an ellipsis at the right and centred vertically.
    const QString shown
        = QFontMetricsF(painter.font(), painter.device()).elidedText(item.text, Qt::ElideRight, rect.width());
    painter.drawText(rect, static_cast<int>(item.style.align | Qt::AlignVCenter), shown);
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double pixelsPerMm)
{
    // save and restore keep the pen, brush and render hints set here from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const DrawItem& item : page.items) {
        QPen pen(Qt::black);
        // The pen is never thinner than one device pixel: 0.1 mm at 4 px/mm is 0.4, which is drawn
        // as 1.
        pen.setWidthF(std::max(item.penWidth * pixelsPerMm, 1.0));
        painter.setPen(pen);
        switch (item.kind) {
        case Element::Kind::Text:
            paintText(painter, item, pixelsPerMm);
            break;
        case Element::Kind::Line:
            painter.drawLine(QLineF(item.line.p1() * pixelsPerMm, item.line.p2() * pixelsPerMm));
            break;
        case Element::Kind::Box:
            painter.drawRect(scaled(item.rect, pixelsPerMm));
            break;
        }
    }
    painter.restore();
}

QPageLayout pageLayout(const PageSetup& setup)
{
    // width() and height() are read from a copy set to portrait, so the size is given upright and
    // QPageLayout applies the real orientation once.
    PageSetup upright = setup;
    upright.orientation = Orientation::Portrait;
    const QPageSize size(QSizeF(upright.width(), upright.height()), QPageSize::Millimeter);
    return QPageLayout(
        size, setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF());
}

void writePdf(const ReportPages& pages, const QString& path, const QString& title, const Progress& progress)
{
    // QSaveFile writes to a temporary file; commit moves it into place, and cancelWriting discards
    // it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()).toStdString());
    {
        // The inner block destroys the painter and then the writer, which finishes the PDF data,
        // before commit runs.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Inventory Request"));
        // At 300 dpi, pixelsPerMm below is 300 / 25.4 ≈ 11.81.
        writer.setResolution(300);
        writer.setPageLayout(pageLayout(pages.setup));
        QPainter painter(&writer);
        const double pixelsPerMm = writer.resolution() / 25.4;
        const int count = static_cast<int>(pages.pages.size());
        for (int i = 0; i < count; ++i) {
            if (progress && !progress(i, count)) {
                // The painter is ended before cancelWriting, so nothing more goes to the discarded
                // file.
                painter.end();
                file.cancelWriting();
                throw Cancelled();
            }
            // The writer starts with one page, so newPage is called only between pages: n pages
            // take n−1 calls.
            if (i > 0)
                writer.newPage();
            paintPage(painter, pages.pages[static_cast<std::size_t>(i)], pixelsPerMm);
        }
    }
    if (!file.commit())
        throw std::runtime_error(
            QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()).toStdString());
}

} // namespace printing
