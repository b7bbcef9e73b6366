#pragma once

#include <QString>
#include <optional>
#include <qnamespace.h>
#include <stdexcept>
#include <vector>

namespace printing {

/** A fault in a template file: the message names the file and the line. */
class TemplateError : public std::runtime_error {
public:
    TemplateError(const QString& file, int line, const QString& message);
    static QString describe(const QString& file, int line, const QString& message);
};

enum class Orientation { Portrait, Landscape };

/** Paper and margins; every length of a template is in millimetres. */
struct PageSetup {
    QString paper = QStringLiteral("A4"); ///< A4, Letter or Legal
    Orientation orientation = Orientation::Portrait;
    double left = 10, top = 10, right = 10, bottom = 10;
    double width() const; ///< of the paper as turned
    double height() const;
};

/** A parameter field, written {?Name} in texts and the query. */
struct ParameterField {
    QString name;
    std::optional<QString> defaultValue;
    int line = 0;
};

/** A database table of the report: its name in the query ({Name}) and its location "database.owner.table". */
struct TableLocation {
    QString name;
    QString location;
    int line = 0;
};

/** A running total or count, written {=Name}. Reset after the footer of its group, at each page, or never. */
struct RunningTotal {
    enum class Kind { Sum, Count };
    enum class Reset { Report, Page, Group };
    QString name;
    Kind kind = Kind::Sum;
    QString field; ///< the summed column; for a count, the column whose filled rows it counts (empty: every row)
    Reset reset = Reset::Report;
    QString group; ///< the group field when reset by a group
    int line = 0;
};

struct TextStyle {
    QString family; ///< empty: the report's font
    double size = 0; ///< points; 0: the report's size
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false; ///< as many lines as the text needs: the band grows, never cuts it
};

/** One thing drawn in a band: a text with {references}, a line or a box, placed in millimetres from the band's
 *  top left corner. */
struct Element {
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0; ///< a line runs from (x, y) to (w, h)
    QString text;
    QString format; ///< number or date pattern for the references of the text
    QString when; ///< a column: the element is drawn only on rows where it holds a value
    TextStyle style;
    double penWidth = 0.25;
    int line = 0;
};

struct Band {
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
    Kind kind = Kind::Detail;
    QString group; ///< the group field of a group header or footer
    double height = 0;
    std::vector<Element> elements;
    int line = 0;
};

/** A report template as its file describes it. */
struct ReportTemplate {
    QString file;
    QString title;
    PageSetup page;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    std::vector<ParameterField> parameters;
    std::vector<TableLocation> tables;
    QString query;
    int queryLine = 0;
    std::vector<QString> groups; ///< group fields, outermost first
    std::vector<int> groupLines; ///< where each group is declared
    std::vector<RunningTotal> totals;
    std::vector<Band> bands;

    const Band* band(Band::Kind kind, const QString& group = {}) const;
};

} // namespace printing
