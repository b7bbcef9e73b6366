/*
 * Gives page sizes from the paper name and orientation, and finds a template's band by kind and
 * group.
 */
#include "printing/ReportTemplate.h"

namespace printing {

namespace {

struct Paper {
    const char* name;
    double width, height;
};

constexpr Paper kPapers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};

const Paper& paper(const QString& name)
{
    for (const Paper& p : kPapers)
        if (name == QLatin1String(p.name))
            return p;
    // An unknown paper name reads as A4.
    return kPapers[0];
}

} // namespace

double PageSetup::width() const
{
    return orientation == Orientation::Portrait ? printing::paper(paper).width : printing::paper(paper).height;
}

double PageSetup::height() const
{
    return orientation == Orientation::Portrait ? printing::paper(paper).height : printing::paper(paper).width;
}

const Band* ReportTemplate::band(Band::Kind kind, const QString& group) const
{
    // The first matching band wins. Groups compare ignoring case, and the default empty group
    // matches the bands that have none.
    for (const Band& b : bands)
        if (b.kind == kind && b.group.compare(group, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

} // namespace printing
