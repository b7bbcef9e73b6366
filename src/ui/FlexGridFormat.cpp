/*
 * Reads grid format strings into one section per "|"-separated column, taking an optional leading
 * alignment sign off each section's header, and splits added-row text into cells at tabs.
 */
#include "ui/FlexGridFormat.h"

#include <stdexcept>

namespace ui {

namespace {

FormatSection parseSection(const QString& text)
{
    FormatSection section;
    // An empty section yields a null QChar, which matches no sign and so leaves the section
    // General.
    const QChar sign = text.isEmpty() ? QChar() : text.front();
    if (sign == u'<')
        section.alignment = ColumnAlignment::Left;
    else if (sign == u'^')
        section.alignment = ColumnAlignment::Centre;
    else if (sign == u'>')
        section.alignment = ColumnAlignment::Right;
    // Only a recognised sign is dropped: "^Qty" gives Centre with header "Qty", while "Qty" stays
    // General with its full text.
    section.header = section.alignment == ColumnAlignment::General ? text : text.mid(1);
    return section;
}

} // namespace

std::vector<FormatSection> parseFormatString(const QString& format)
{
    if (format.contains(u';'))
        throw std::invalid_argument("A grid format string with row headings is not supported: " + format.toStdString());
    std::vector<FormatSection> sections;
    // Without this an empty format would give one empty General section, because split yields one
    // empty string for empty input.
    if (format.isEmpty())
        return sections;
    for (const QString& text : format.split(u'|'))
        sections.push_back(parseSection(text));
    return sections;
}

QStringList splitItemText(const QString& text) { return text.split(u'\t'); }

} // namespace ui
