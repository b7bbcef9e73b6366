#pragma once

#include <QString>
#include <vector>

namespace printing {

/** A reference inside a text or the query: {Field}, {?Parameter} or {=Total}. */
struct Reference {
    enum class Kind { Field, Parameter, Total };
    Kind kind = Kind::Field;
    QString name;
    qsizetype start = 0; ///< of the opening brace
    qsizetype length = 0; ///< braces included
};

/** The references of a text, in order. An unclosed brace is reported through the message, with nothing returned. */
std::vector<Reference> findReferences(const QString& text, QString& message);

/** The text with each reference replaced by what the function gives for it. */
template <typename Resolve>
QString substitute(const QString& text, const std::vector<Reference>& references, Resolve&& resolve)
{
    QString out;
    qsizetype from = 0;
    for (const Reference& reference : references) {
        out += text.mid(from, reference.start - from);
        out += resolve(reference);
        from = reference.start + reference.length;
    }
    out += text.mid(from);
    return out;
}

} // namespace printing
