#include "printing/TextWrap.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace printing {

namespace {

// Texts are measured in hundredths of a millimetre: a font sized in pixels of that unit measures the same on
// every device, so the lines laid out here are the lines every page shows.
constexpr double kUnitsPerMm = 100;

QFont measuringFont(const TextStyle& style)
{
    QFont font(style.family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.size * 25.4 / 72 * kUnitsPerMm))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

QString withoutTrailingBreaks(QString line)
{
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
        line.chop(1);
    return line;
}

} // namespace

WrappedText wrapText(const QString& text, const TextStyle& style, double widthMm)
{
    const QFont font = measuringFont(style);
    QString body = text;
    body.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(body, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthMm * kUnitsPerMm);
        lines << withoutTrailingBreaks(body.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    WrappedText wrapped;
    wrapped.text = lines.join(QLatin1Char('\n'));
    wrapped.lines = std::max(1, static_cast<int>(lines.size()));
    wrapped.lineHeight = QFontMetricsF(font).lineSpacing() / kUnitsPerMm;
    return wrapped;
}

} // namespace printing
