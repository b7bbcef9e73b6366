#pragma once

#include "printing/ReportTemplate.h"

#include <QLineF>
#include <QRectF>
#include <functional>
#include <stdexcept>
#include <vector>

namespace printing {

/** One thing to draw on a page, placed in millimetres from the paper's top left corner. */
struct DrawItem {
    Element::Kind kind = Element::Kind::Text;
    QRectF rect; ///< of a text or a box
    QLineF line; ///< of a line
    QString text;
    TextStyle style; ///< with the report's font filled in
    double penWidth = 0.25;
};

struct Page {
    std::vector<DrawItem> items;
};

/** A group's first appearance: its level (0 outermost), its value and the page it starts on. */
struct GroupEntry {
    int level = 0;
    QString value;
    int page = 0;
};

/** A report laid out: what viewing, printing and exporting all draw. */
struct ReportPages {
    PageSetup setup;
    std::vector<Page> pages;
    std::vector<GroupEntry> groups;
};

/** Told the pages or rows done and their total; returns false to stop the work. */
using Progress = std::function<bool(int done, int total)>;

/** The user stopped a long rendering. */
class Cancelled : public std::runtime_error {
public:
    Cancelled()
        : std::runtime_error("The report was cancelled.")
    {
    }
};

} // namespace printing
