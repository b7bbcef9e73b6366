/*
 * Scans a text for brace references and classifies each by its prefix: "?" marks a parameter, "="
 * a total, and no prefix a field. The recorded start and length let substitute splice replacements
 * back into the original text.
 */
#include "printing/TemplateText.h"

namespace printing {

std::vector<Reference> findReferences(const QString& text, QString& message)
{
    std::vector<Reference> found;
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1Char('{'), at)) >= 0) {
        // The first "}" after the brace closes it, so in "{a{b}" the name is "a{b".
        const qsizetype close = text.indexOf(QLatin1Char('}'), at);
        if (close < 0) {
            message = QStringLiteral("a \"{\" is not closed in: %1").arg(text);
            return {};
        }
        Reference reference;
        reference.start = at;
        reference.length = close - at + 1;
        QString inner = text.mid(at + 1, close - at - 1).trimmed();
        if (inner.startsWith(QLatin1Char('?'))) {
            reference.kind = Reference::Kind::Parameter;
            inner.remove(0, 1);
        } else if (inner.startsWith(QLatin1Char('='))) {
            reference.kind = Reference::Kind::Total;
            inner.remove(0, 1);
        }
        // Trimmed again, so "{ ? Name }" yields "Name", while "{?}" leaves nothing and fails
        // below.
        reference.name = inner.trimmed();
        if (reference.name.isEmpty()) {
            message = QStringLiteral("an empty reference \"{}\" in: %1").arg(text);
            return {};
        }
        found.push_back(reference);
        at = close + 1;
    }
    return found;
}

} // namespace printing
