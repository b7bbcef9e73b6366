#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

/** How a grid column aligns its texts: "General" puts numbers to the right and other texts to the left. */
enum class ColumnAlignment { General, Left, Centre, Right };

/** One column of a grid format string: its alignment and its header text, blanks kept. */
struct FormatSection {
    ColumnAlignment alignment = ColumnAlignment::General;
    QString header;
};

/** Reads a grid format string: "|"-separated header texts, each optionally led by "<" (left), "^" (centre) or
 *  ">" (right). Row headings (a ";" part) are not supported and throw std::invalid_argument. */
std::vector<FormatSection> parseFormatString(const QString& format);

/** Splits the text of a row added with AddItem into its cells: tab-separated. */
QStringList splitItemText(const QString& text);

} // namespace ui
