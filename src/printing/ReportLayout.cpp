/*
 * Turns a parsed template and the fetched rows into pages of draw items. Layout walks the rows
 * once. Where a group's value changes, it closes the inner groups with their footers and opens new
 * headers, then places the detail band while the running totals take the row. Each band is first
 * placed from its own top by place(), which grows wrapped texts and moves what lies below them,
 * then drawn at the current height m_y on the last page. makeRoom starts a new page before a band
 * that would pass the page footer, and the page count is written as a mark and replaced once all
 * pages exist.
 */
#include "printing/ReportLayout.h"

#include "core/Convert.h"
#include "db/Value.h"
#include "printing/TemplateParser.h"
#include "printing/TemplateText.h"
#include "printing/TextWrap.h"

#include "core/DateTime.h"

#include <algorithm>

namespace printing {

namespace {

// Stands for the page count until every page is laid out.
const QString kPagesMark = QStringLiteral("\uE000");

// A null gives an empty text. A date with no format follows the regional format, and a number
// keeps its own text unless a pattern is given.
QString valueText(const db::Value& value, const QString& format)
{
    if (value.isNull())
        return {};
    const std::string pattern = format.toStdString();
    switch (value.type()) {
    case db::ValueType::DateTime:
        return QString::fromStdString(pattern.empty() ? core::regionalDateTimeText(value.toDateTime())
                                                      : core::formatDateTime(value.toDateTime(), pattern));
    case db::ValueType::Text:
        return QString::fromStdString(value.toText());
    default:
        if (value.isNumber() && !pattern.empty())
            return QString::fromStdString(core::formatNumber(value.toDouble(), pattern));
        return QString::fromStdString(value.toText());
    }
}

// A value counts only when its text is not blank after trimming, so "  " is as empty as a null.
bool hasValue(const db::Value& value)
{
    return !value.isNull() && !QString::fromStdString(value.toText()).trimmed().isEmpty();
}

// A wrapped text that needs more room than its box grows by the difference, and everything whose top lies at or
// below its box's bottom moves down by as much. Texts side by side grow the band once, by the most.
class Growths {
public:
    // Only a positive growth is recorded; a text that fits its box adds nothing.
    void add(double top, double bottom, double growth)
    {
        if (growth > 0)
            m_growths.push_back({top, bottom, growth, 0});
    }

    // Works out how far each grown text itself moves, from the top down.
    void resolve()
    {
        // Sorting by top means the growths above a text are resolved before at() is asked for it.
        // Example: a text at 0–5 growing by 4 and one at 5–10 growing by 3; the second moves by 4,
        // and at(10) gives 4 + 3 = 7.
        std::sort(m_growths.begin(), m_growths.end(), [](const Growth& a, const Growth& b) { return a.top < b.top; });
        for (Growth& growth : m_growths)
            growth.shift = at(growth.top);
    }

    // How far a point of the band at y moves down.
    double at(double y) const
    {
        // A growth moves y when the text starts above y and ends at or above it. Two texts side by
        // side, both 0–5 and growing by 4 and 2, move y = 5 by the larger, 4. A point level with a
        // text's top is not moved by that text.
        double shift = 0;
        for (const Growth& growth : m_growths)
            if (growth.top < y && growth.bottom <= y + kTolerance)
                shift = std::max(shift, growth.shift + growth.by);
        return shift;
    }

private:
    // Lets positions that should be equal but differ by rounding still count as lying at or below
    // a bottom.
    static constexpr double kTolerance = 0.001;
    struct Growth {
        // top and bottom are the text's box in the band before growing, by is its growth, and
        // shift is how far the text itself moves.
        double top, bottom, by, shift;
    };
    std::vector<Growth> m_growths;
};

// A band laid out for the current row: its items from the band's top, and its height with its texts grown.
struct PlacedBand {
    std::vector<DrawItem> items;
    double height = 0;
};

// A running total: money adds up exactly, other numbers as numbers.
struct TotalState {
    // A column of -1 means a count with no column, which counts every row.
    TotalState(const RunningTotal* total, int summed)
        : definition(total)
        , column(summed)
    {
    }

    const RunningTotal* definition;
    int column;
    // Money is summed in ten-thousandths, so sums of money add without rounding.
    db::Currency money;
    double number = 0;
    // Stays true while every non-null value is Currency. One other number makes value() return the
    // double sum, which is why number is kept all along.
    bool allMoney = true;
    long count = 0;

    void add(const db::Recordset& data, std::size_t row)
    {
        const db::Value* value = column < 0 ? nullptr : &data.at(row, static_cast<std::size_t>(column));
        // A count takes a row when it has no column or its column is not blank; a sum skips nulls.
        if (definition->kind == RunningTotal::Kind::Count) {
            count += !value || hasValue(*value) ? 1 : 0;
            return;
        }
        if (value->isNull())
            return;
        if (value->type() == db::ValueType::Currency)
            money.tenThousandths += value->toCurrency().tenThousandths;
        else
            allMoney = false;
        number += value->toDouble();
    }
    db::Value value() const
    {
        if (definition->kind == RunningTotal::Kind::Count)
            return db::Value(static_cast<int64_t>(count));
        return allMoney ? db::Value(money) : db::Value(number);
    }
    // Rebuilding keeps the definition and the column and zeroes everything else.
    void reset() { *this = TotalState(definition, column); }
};

// Holds the state of one layout run; run() moves its result out, so an instance serves a single
// call.
class Layout {
public:
    Layout(const ReportTemplate& reportTemplate, const db::Recordset& data, const ReportValues& values)
        : m_template(reportTemplate)
        , m_data(data)
        , m_values(values)
    {
        m_result.setup = reportTemplate.page;
        // Group and total columns are looked up once, so an unknown field throws TemplateError
        // before any page is laid out.
        for (std::size_t i = 0; i < reportTemplate.groups.size(); ++i)
            m_groupColumns.push_back(column(reportTemplate.groups[i], reportTemplate.groupLines[i]));
        for (const RunningTotal& total : reportTemplate.totals)
            m_totals.emplace_back(&total, total.field.isEmpty() ? -1 : column(total.field, total.line));
        // checkFields does the same for every when column and field reference in the bands.
        checkFields();
        const Band* footer = reportTemplate.band(Band::Kind::PageFooter);
        // m_limit is the lowest y content may reach, the page footer's top. A4 portrait, 297 high,
        // with a bottom margin of 10 and a footer 8 high gives 279.
        m_limit = m_template.page.height() - m_template.page.bottom - (footer ? footer->height : 0);
    }

    ReportPages run(const Progress& progress)
    {
        const std::size_t rows = m_data.recordCount();
        startPage();
        for (std::size_t row = 0; row < rows; ++row) {
            // Progress is asked at rows 0, 200, 400 and so on; false throws Cancelled.
            if (progress && row % 200 == 0 && !progress(static_cast<int>(row), static_cast<int>(rows)))
                throw Cancelled();
            // Footers are drawn before m_row moves, so they still show the fields of the previous
            // row, the last of the closing group.
            const std::size_t changed = row == 0 ? 0 : firstChangedGroup(row);
            if (row > 0)
                groupFooters(changed);
            m_row = row;
            groupHeaders(changed);
            const Band* detail = m_template.band(Band::Kind::Detail);
            // Room is made before the totals take the row. A page break then resets page totals
            // first, so the row counts on the new page.
            makeRoom(bandHeight(detail));
            for (TotalState& total : m_totals)
                total.add(m_data, row);
            draw(detail);
        }
        // Every open group is closed at the end; with no rows none was opened. The report footer
        // is drawn even then, with its fields empty.
        if (rows > 0)
            groupFooters(0);
        const Band* footer = m_template.band(Band::Kind::ReportFooter);
        makeRoom(bandHeight(footer));
        draw(footer);
        finishPage();
        // Pages are numbered only after the last finishPage, when the count is final.
        numberPages();
        return std::move(m_result);
    }

private:
    int column(const QString& name, int line) const
    {
        const int index = m_data.fieldIndex(name.toStdString());
        // The field is looked up through the recordset's fieldIndex, and the error names the
        // template line that used it.
        if (index < 0)
            throw TemplateError(m_template.file, line, QStringLiteral("unknown field {%1}").arg(name));
        return index;
    }

    void checkFields() const
    {
        for (const Band& band : m_template.bands) {
            for (const Element& element : band.elements) {
                if (!element.when.isEmpty())
                    column(element.when, element.line);
                QString message;
                for (const Reference& reference : findReferences(element.text, message))
                    if (reference.kind == Reference::Kind::Field)
                        column(reference.name, element.line);
            }
        }
    }

    bool hasRows() const { return m_data.recordCount() > 0; }

    // Group values are compared as text.
    QString groupKey(std::size_t level, std::size_t row) const
    {
        return QString::fromStdString(m_data.at(row, static_cast<std::size_t>(m_groupColumns[level])).toText());
    }

    std::size_t firstChangedGroup(std::size_t row) const
    {
        // With groups Region and City, a row with the same Region and a new City gives 1, so only
        // the City footer and header are drawn. An unchanged row gives the number of groups and
        // draws neither.
        for (std::size_t level = 0; level < m_groupColumns.size(); ++level)
            if (groupKey(level, row) != groupKey(level, row - 1))
                return level;
        return m_groupColumns.size();
    }

    // Footers from the innermost group out to the level that changed; each resets its group's totals.
    void groupFooters(std::size_t changed)
    {
        // level-- > changed runs from the innermost level down to changed, inclusive, and does
        // nothing when changed equals the count.
        for (std::size_t level = m_groupColumns.size(); level-- > changed;) {
            const QString& group = m_template.groups[level];
            const Band* footer = m_template.band(Band::Kind::GroupFooter, group);
            makeRoom(bandHeight(footer));
            draw(footer);
            // Group totals are reset after the footer is drawn, so the footer shows the group's
            // total.
            for (TotalState& total : m_totals)
                if (total.definition->reset == RunningTotal::Reset::Group
                    && total.definition->group.compare(group, Qt::CaseInsensitive) == 0)
                    total.reset();
        }
    }

    // A group header keeps the group's first line with it on the page.
    void groupHeaders(std::size_t changed)
    {
        const Band* detail = m_template.band(Band::Kind::Detail);
        for (std::size_t level = changed; level < m_groupColumns.size(); ++level) {
            const Band* header = m_template.band(Band::Kind::GroupHeader, m_template.groups[level]);
            // Asking for the header and one detail band together keeps a header from ending a page
            // alone.
            makeRoom(bandHeight(header) + bandHeight(detail));
            // The page index is taken after makeRoom, so it is the page the header lands on.
            m_result.groups.push_back(
                {static_cast<int>(level), groupKey(level, m_row), static_cast<int>(m_result.pages.size()) - 1});
            draw(header);
        }
    }

    void makeRoom(double height)
    {
        // At the content top the page holds no rows yet. A band too tall for any page is drawn
        // there rather than breaking again without end.
        if (m_y + height > m_limit && m_y > m_contentTop) {
            finishPage();
            startPage();
        }
    }

    void startPage()
    {
        m_result.pages.emplace_back();
        m_y = m_template.page.top;
        // The report header goes on the first page only, above the page header; m_contentTop marks
        // where rows begin on this page.
        if (m_result.pages.size() == 1)
            draw(m_template.band(Band::Kind::ReportHeader));
        draw(m_template.band(Band::Kind::PageHeader));
        m_contentTop = m_y;
    }

    void finishPage()
    {
        if (const Band* footer = m_template.band(Band::Kind::PageFooter)) {
            // The page footer is drawn at m_limit whatever height the content reached, which pins
            // it to the page's bottom.
            m_y = m_limit;
            draw(footer);
        }
        // Page totals start again with each page.
        for (TotalState& total : m_totals)
            if (total.definition->reset == RunningTotal::Reset::Page)
                total.reset();
    }

    // A band's height on the current row; only a band with wrapped texts is laid out to know it.
    double bandHeight(const Band* band) const
    {
        if (!band)
            return 0;
        // Without a wrapped text a band's height is fixed, so placing it to measure is skipped.
        const bool grows = std::any_of(band->elements.begin(), band->elements.end(),
            [](const Element& element) { return element.kind == Element::Kind::Text && element.style.wrap; });
        return grows ? place(*band).height : band->height;
    }

    void draw(const Band* band)
    {
        if (!band)
            return;
        PlacedBand placed = place(*band);
        Page& page = m_result.pages.back();
        for (DrawItem& item : placed.items) {
            // Both rect and line are moved; the one the kind does not use is an empty value and
            // moving it changes nothing drawn.
            item.rect.translate(0, m_y);
            item.line.translate(0, m_y);
            page.items.push_back(std::move(item));
        }
        m_y += placed.height;
    }

    PlacedBand place(const Band& band) const
    {
        PlacedBand placed;
        // tops keeps each element's y from the template, since wrap moves a text's rect by its
        // padding.
        std::vector<double> tops;
        Growths growths;
        const double left = m_template.page.left;
        for (const Element& element : band.elements) {
            // An element with a when column is left out when there are no rows or the column is
            // blank on the current row.
            if (!element.when.isEmpty() && !(hasRows() && hasValue(field(element.when, element.line))))
                continue;
            DrawItem item;
            item.kind = element.kind;
            item.penWidth = element.penWidth;
            if (element.kind == Element::Kind::Line) {
                // A line's w and h are its end point, so the end's x takes the left margin as the
                // start's does.
                item.line = QLineF(left + element.x, element.y, left + element.w, element.h);
            } else {
                item.rect = QRectF(left + element.x, element.y, element.w, element.h);
            }
            if (element.kind == Element::Kind::Text) {
                item.text = text(element);
                item.style = element.style;
                // An empty family and a size of 0 mean the report's font.
                if (item.style.family.isEmpty())
                    item.style.family = m_template.fontFamily;
                if (item.style.size <= 0)
                    item.style.size = m_template.fontSize;
                if (item.style.wrap)
                    growths.add(element.y, element.y + element.h, wrap(item, element));
            }
            placed.items.push_back(std::move(item));
            tops.push_back(element.y);
        }
        growths.resolve();
        for (std::size_t i = 0; i < placed.items.size(); ++i) {
            DrawItem& item = placed.items[i];
            if (item.kind == Element::Kind::Line) {
                item.line.setLine(item.line.x1(), item.line.y1() + growths.at(item.line.y1()), item.line.x2(),
                    item.line.y2() + growths.at(item.line.y2()));
            } else if (item.kind == Element::Kind::Box) {
                // A box around a growing text stretches. A box 0–10 around a text at 2–5 that
                // grows by 4 gets its bottom at 14, and its top does not move.
                item.rect.setBottom(item.rect.bottom() + growths.at(item.rect.bottom()));
                item.rect.moveTop(item.rect.top() + growths.at(tops[i]));
            } else {
                item.rect.translate(0, growths.at(tops[i]));
            }
        }
        // The band grows by what lies above its bottom; in the Growths example 10 + 7 = 17.
        placed.height = band.height + growths.at(band.height);
        return placed;
    }

    // Breaks a text into the lines its width holds; a box of one line keeps its first line centred, as every
    // text is, a taller one holds the lines from its top. Returns how much taller than its box the text is.
    static double wrap(DrawItem& item, const Element& element)
    {
        const WrappedText wrapped = wrapText(item.text, item.style, element.w);
        const double lines = wrapped.lines * wrapped.lineHeight;
        const double pad = element.h < 2 * wrapped.lineHeight ? std::max(0.0, (element.h - wrapped.lineHeight) / 2) : 0;
        item.text = wrapped.text;
        item.rect.setTop(item.rect.top() + pad);
        item.rect.setHeight(lines);
        return std::max(0.0, 2 * pad + lines - element.h);
    }

    const db::Value& field(const QString& name, int line) const
    {
        return m_data.at(m_row, static_cast<std::size_t>(column(name, line)));
    }

    QString text(const Element& element) const
    {
        QString message;
        const auto references = findReferences(element.text, message);
        return substitute(element.text, references, [&](const Reference& reference) {
            switch (reference.kind) {
            case Reference::Kind::Parameter:
                // Values are looked up by lower-case name; std::map::at throws std::out_of_range
                // for a name the map lacks.
                return m_values.parameters.at(reference.name.toLower());
            case Reference::Kind::Total:
                return totalText(reference.name, element.format);
            case Reference::Kind::Field:
                break;
            }
            // With no rows a field prints empty.
            if (!hasRows())
                return QString();
            return valueText(field(reference.name, element.line), element.format);
        });
    }

    QString totalText(const QString& name, const QString& format) const
    {
        // Page is the number of pages begun so far, which is the current page's number.
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            return QString::number(m_result.pages.size());
        // Pages is written as kPagesMark and numberPages replaces it.
        if (name.compare(QLatin1String("Pages"), Qt::CaseInsensitive) == 0)
            return kPagesMark;
        if (name.compare(QLatin1String("Company"), Qt::CaseInsensitive) == 0)
            return m_values.company;
        if (name.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0)
            return m_template.title;
        // PrintDate takes the element's format, or month/day/year with the time when none is
        // given.
        if (name.compare(QLatin1String("PrintDate"), Qt::CaseInsensitive) == 0)
            return valueText(
                db::Value(core::DateTime::now()), format.isEmpty() ? QStringLiteral("MM/dd/yyyy hh:mm AMPM") : format);
        for (const TotalState& total : m_totals)
            if (total.definition->name.compare(name, Qt::CaseInsensitive) == 0)
                return valueText(total.value(), format);
        // Any other name gives an empty text.
        return {};
    }

    void numberPages()
    {
        // The count is taken once all pages exist, and every mark in every text on every page is
        // replaced.
        const QString count = QString::number(m_result.pages.size());
        for (Page& page : m_result.pages)
            for (DrawItem& item : page.items)
                item.text.replace(kPagesMark, count);
    }

    const ReportTemplate& m_template;
    const db::Recordset& m_data;
    const ReportValues& m_values;
    std::vector<int> m_groupColumns;
    std::vector<TotalState> m_totals;
    ReportPages m_result;
    // m_row is the row whose fields the texts show, and m_y the current height in millimetres from
    // the paper's top. m_contentTop is where rows begin on the page, and m_limit the page footer's
    // top.
    std::size_t m_row = 0;
    double m_y = 0;
    double m_contentTop = 0;
    double m_limit = 0;
};

} // namespace

ReportPages layoutReport(const ReportTemplate& reportTemplate, const db::Recordset& data, const ReportValues& values,
    const Progress& progress)
{
    // Each call builds a fresh Layout.
    return Layout(reportTemplate, data, values).run(progress);
}

} // namespace printing
