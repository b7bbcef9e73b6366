#pragma once

#include "printing/ReportPages.h"

#include <QPageLayout>

class QPainter;
class QString;

namespace printing {

/** Draws one page with the paper's top left corner at the painter's origin, at the given scale in device pixels
 *  per millimetre. Viewing, printing and exporting all draw pages through here. */
void paintPage(QPainter& painter, const Page& page, double pixelsPerMm);

/** The paper and orientation of the pages, with no margins (the pages place their own). */
QPageLayout pageLayout(const PageSetup& setup);

/** Writes the pages to a PDF file; the file appears only when every page is written. Throws std::runtime_error when
 *  it cannot be written, Cancelled when the progress function says stop. */
void writePdf(const ReportPages& pages, const QString& path, const QString& title, const Progress& progress = {});

} // namespace printing
