#pragma once

#include "printing/ReportTemplate.h"

#include <QString>

namespace printing {

/** A text broken into the lines that fit a width, at the font's true size. */
struct WrappedText {
    QString text; ///< the lines, separated by "\n"
    int lines = 1;
    double lineHeight = 0; ///< millimetres
};

/** Breaks the text at word boundaries (within a word only when it is wider than the line) to fit widthMm; line
 *  breaks of the text are kept. The style's family and size must be filled in. */
WrappedText wrapText(const QString& text, const TextStyle& style, double widthMm);

} // namespace printing
