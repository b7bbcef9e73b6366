/*
 * Reads a template file line by line into a ReportTemplate. Each line that is neither blank nor a
 * # comment is split into words, and its first word picks a statement method that checks the words
 * and fills m_template. query and band also read the lines that follow, up to their end line. Once
 * every line is read, run() requires a query, checks its references, where its parameters stand
 * and that it only reads, then checks the parameters and totals band texts name. Any fault throws
 * TemplateError with the file name and the line; field names in texts wait for the data in
 * ReportLayout.
 */
#include "printing/TemplateParser.h"

#include "printing/ReadOnlyQuery.h"
#include "printing/TemplateText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <map>

namespace printing {

TemplateError::TemplateError(const QString& file, int line, const QString& message)
    : std::runtime_error(describe(file, line, message).toStdString())
{
}

QString TemplateError::describe(const QString& file, int line, const QString& message)
{
    if (line <= 0)
        return QStringLiteral("%1: %2").arg(file, message);
    return QStringLiteral("%1, line %2: %3").arg(file).arg(line).arg(message);
}

namespace {

// Band kinds, like statement keywords, are matched with case.
const std::map<QString, Band::Kind> kBandKinds = {
    {QStringLiteral("reportHeader"), Band::Kind::ReportHeader},
    {QStringLiteral("pageHeader"), Band::Kind::PageHeader},
    {QStringLiteral("groupHeader"), Band::Kind::GroupHeader},
    {QStringLiteral("detail"), Band::Kind::Detail},
    {QStringLiteral("groupFooter"), Band::Kind::GroupFooter},
    {QStringLiteral("pageFooter"), Band::Kind::PageFooter},
    {QStringLiteral("reportFooter"), Band::Kind::ReportFooter},
};

// Splits a line into words; "quoted text" is one word (a doubled quote stands for one), kept with a leading quote
// so that a quoted word never reads as a keyword.
QStringList splitWords(const QString& line, QString& message)
{
    // `text 0 0 50 5 "Say ""hi""" bold` gives text, 0, 0, 50, 5, the quoted word with its leading
    // quote, and bold. An unclosed quote sets message and returns no words.
    QStringList words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        // A quote opens a quoted word only at a word's start; inside a word such as a"b it is an
        // ordinary letter.
        if (line[i] != QLatin1Char('"')) {
            const qsizetype start = i;
            while (i < line.size() && !line[i].isSpace())
                ++i;
            words << line.mid(start, i - start);
            continue;
        }
        QString word = QStringLiteral("\"");
        for (++i;; ++i) {
            if (i >= line.size()) {
                message = QStringLiteral("a quoted text is not closed");
                return {};
            }
            if (line[i] == QLatin1Char('"')) {
                // A doubled quote adds one quote and the scan goes on. A lone quote ends the word
                // even with no space after it, so "a"b reads as two words.
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    word += QLatin1Char('"');
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            word += line[i];
        }
        words << word;
    }
    return words;
}

// The leading quote kept by splitWords is what marks a word as quoted.
bool isQuoted(const QString& word) { return word.startsWith(QLatin1Char('"')); }

class Parser {
public:
    // Lines are split on '\n' only; loadTemplate reads the file in text mode.
    Parser(const QString& text, const QString& file)
        : m_lines(text.split(QLatin1Char('\n')))
    {
        m_template.file = file;
    }

    ReportTemplate run()
    {
        while (nextLine())
            statement();
        // A missing query is a fault of the whole file, reported without a line.
        if (m_template.query.trimmed().isEmpty())
            fail(0, QStringLiteral("the template has no query"));
        // The checks run after every line is read, so a parameter declared below the query or a
        // total declared below the band using it still counts.
        checkQuery();
        checkTexts();
        return std::move(m_template);
    }

private:
    // [[noreturn]] lets every caller treat a failed check as the end of its path.
    [[noreturn]] void fail(int line, const QString& message) const
    {
        throw TemplateError(m_template.file, line, message);
    }
    [[noreturn]] void fail(const QString& message) const { fail(m_lineNumber, message); }

    // Moves to the next line that is neither blank nor a comment; false at the end.
    bool nextLine()
    {
        while (m_next < m_lines.size()) {
            // m_next counts the lines read so far, so after the increment it is the 1-based number
            // of the line being read.
            m_lineNumber = static_cast<int>(++m_next);
            const QString line = m_lines[m_next - 1].trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            QString message;
            m_words = splitWords(line, message);
            // A quoting fault is reported at this line.
            if (!message.isEmpty())
                fail(message);
            // A trimmed line that is not blank holds at least one word, so statement() can read
            // m_words[0].
            return true;
        }
        return false;
    }

    QString word(qsizetype i, const char* what) const
    {
        // The message shows the whole line as read, ending where the word is missing.
        if (i >= m_words.size())
            fail(QStringLiteral("%1 expected after \"%2\"").arg(QLatin1String(what), m_words.join(QLatin1Char(' '))));
        return m_words[i];
    }

    QString quoted(qsizetype i, const char* what) const
    {
        const QString w = word(i, what);
        if (!isQuoted(w))
            fail(QStringLiteral("%1 must be written between double quotes: %2").arg(QLatin1String(what), w));
        // Returns the text without the quote marker.
        return w.mid(1);
    }

    double number(qsizetype i, const char* what) const
    {
        bool ok = false;
        const QString w = word(i, what);
        const double value = w.toDouble(&ok);
        // A quoted number fails because of its marker, and a negative one is refused.
        if (!ok || value < 0)
            fail(QStringLiteral("%1 must be a number of millimetres or points, not \"%2\"")
                     .arg(QLatin1String(what), isQuoted(w) ? w.mid(1) : w));
        return value;
    }

    void expectWords(qsizetype count) const
    {
        // count is how many words the statement takes; the first word beyond them is named in the
        // error.
        if (m_words.size() > count)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_words[count]));
    }

    void statement()
    {
        // The map is built once; each member function becomes a call taking the parser.
        static const std::map<QString, std::function<void(Parser&)>> statements = {
            {QStringLiteral("report"), &Parser::reportTitle},
            {QStringLiteral("page"), &Parser::page},
            {QStringLiteral("margins"), &Parser::margins},
            {QStringLiteral("font"), &Parser::font},
            {QStringLiteral("parameter"), &Parser::parameter},
            {QStringLiteral("table"), &Parser::table},
            {QStringLiteral("query"), &Parser::query},
            {QStringLiteral("group"), &Parser::group},
            {QStringLiteral("total"), &Parser::total},
            {QStringLiteral("band"), &Parser::band},
        };
        const auto found = statements.find(m_words[0]);
        if (found == statements.end())
            fail(QStringLiteral("unknown statement \"%1\"").arg(m_words[0]));
        found->second(*this);
    }

    void reportTitle()
    {
        m_template.title = quoted(1, "the report's title");
        expectWords(2);
    }

    void page()
    {
        const QString paper = word(1, "a paper size");
        static const QStringList papers
            = {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("Letter"), QStringLiteral("Legal")};
        // These are the same four names paper() in ReportTemplate.cpp knows.
        if (!papers.contains(paper))
            fail(QStringLiteral("unknown paper \"%1\" (A4, A5, Letter or Legal)").arg(paper));
        m_template.page.paper = paper;
        const QString turn = word(2, "portrait or landscape");
        if (turn != QLatin1String("portrait") && turn != QLatin1String("landscape"))
            fail(QStringLiteral("\"%1\" is neither portrait nor landscape").arg(turn));
        m_template.page.orientation
            = turn == QLatin1String("portrait") ? Orientation::Portrait : Orientation::Landscape;
        expectWords(3);
    }

    void margins()
    {
        PageSetup& page = m_template.page;
        page.left = number(1, "the left margin");
        page.top = number(2, "the top margin");
        page.right = number(3, "the right margin");
        page.bottom = number(4, "the bottom margin");
        expectWords(5);
    }

    void font()
    {
        m_template.fontFamily = quoted(1, "the font family");
        m_template.fontSize = number(2, "the font size");
        expectWords(3);
    }

    void parameter()
    {
        ParameterField field;
        field.name = word(1, "the parameter's name");
        field.line = m_lineNumber;
        // Names compare ignoring case, so Year and YEAR are the same parameter.
        if (findParameter(field.name))
            fail(QStringLiteral("the parameter %1 is declared twice").arg(field.name));
        // The form is parameter NAME [default "VALUE"]; a field without a default is one
        // checkValueCount requires.
        if (m_words.size() > 2) {
            if (m_words[2] != QLatin1String("default"))
                fail(QStringLiteral("\"default\" expected, not \"%1\"").arg(m_words[2]));
            field.defaultValue = quoted(3, "the default value");
            expectWords(4);
        }
        m_template.parameters.push_back(field);
    }

    void table()
    {
        TableLocation table;
        table.name = word(1, "the table's name");
        table.line = m_lineNumber;
        if (word(2, "\"=\"") != QLatin1String("="))
            fail(QStringLiteral("\"=\" expected after the table's name"));
        table.location = word(3, "the table's location database.owner.table");
        // The location must hold exactly two points, as in database.owner.table.
        if (table.location.count(QLatin1Char('.')) != 2)
            fail(QStringLiteral("the location \"%1\" is not database.owner.table").arg(table.location));
        expectWords(4);
        m_template.tables.push_back(table);
    }

    void query()
    {
        expectWords(1);
        if (!m_template.query.isEmpty())
            fail(QStringLiteral("the template has a second query"));
        // queryLine is the file line of the query's first line, so query line i is file line
        // queryLine + i.
        m_template.queryLine = m_lineNumber + 1;
        QStringList lines;
        for (;;) {
            if (m_next >= m_lines.size())
                fail(m_template.queryLine - 1, QStringLiteral("the query has no \"end\""));
            // Lines are kept raw, with blanks, # lines and indentation. Only a line reading "end"
            // after trimming closes the query.
            const QString line = m_lines[m_next++];
            m_lineNumber = static_cast<int>(m_next);
            if (line.trimmed() == QLatin1String("end"))
                break;
            lines << line;
        }
        m_template.query = lines.join(QLatin1Char('\n'));
    }

    void group()
    {
        const QString field = word(1, "the group's field");
        expectWords(2);
        // The order of group statements is their nesting, outermost first; groupLines stays
        // index-aligned with groups.
        m_template.groups.push_back(field);
        m_template.groupLines.push_back(m_lineNumber);
    }

    bool isGroup(const QString& field) const
    {
        return std::find(m_template.groups.begin(), m_template.groups.end(), field) != m_template.groups.end();
    }

    // total NAME = sum FIELD|count [FIELD] [reset report|page|group FIELD]
    void total()
    {
        RunningTotal total;
        total.name = word(1, "the total's name");
        total.line = m_lineNumber;
        // The special names are reserved, and totals must differ ignoring case.
        if (isSpecialTotal(total.name) || findTotal(total.name))
            fail(QStringLiteral("the total name %1 is taken").arg(total.name));
        if (word(2, "\"=\"") != QLatin1String("="))
            fail(QStringLiteral("\"=\" expected after the total's name"));
        // "total Sales = sum Amount reset group Region" leaves next at 8, so expectWords(8)
        // rejects a ninth word. "total Rows = count" has no column and counts every row.
        const QString kind = word(3, "sum or count");
        qsizetype next = 4;
        if (kind == QLatin1String("sum")) {
            total.field = word(next++, "the summed field");
        } else if (kind != QLatin1String("count")) {
            fail(QStringLiteral("\"%1\" is neither sum nor count").arg(kind));
        } else if (next < m_words.size() && m_words[next] != QLatin1String("reset")) {
            // After count, the next word is its column unless it is reset.
            total.field = m_words[next++];
        }
        total.kind = kind == QLatin1String("sum") ? RunningTotal::Kind::Sum : RunningTotal::Kind::Count;
        if (next < m_words.size()) {
            if (m_words[next++] != QLatin1String("reset"))
                fail(QStringLiteral("\"reset\" expected, not \"%1\"").arg(m_words[next - 1]));
            const QString scope = word(next++, "report, page or group");
            if (scope == QLatin1String("page")) {
                total.reset = RunningTotal::Reset::Page;
            } else if (scope == QLatin1String("group")) {
                total.reset = RunningTotal::Reset::Group;
                total.group = word(next++, "the group's field");
                // isGroup sees only the groups read so far, so the group must be declared above
                // the total.
                if (!isGroup(total.group))
                    fail(QStringLiteral("no group on %1 is declared before this total").arg(total.group));
            } else if (scope != QLatin1String("report")) {
                fail(QStringLiteral("\"%1\" is neither report, page nor group").arg(scope));
            }
        }
        expectWords(next);
        m_template.totals.push_back(total);
    }

    // band KIND [GROUPFIELD] HEIGHT, its elements, end
    void band()
    {
        Band band;
        band.line = m_lineNumber;
        const QString kind = word(1, "the band's kind");
        const auto found = kBandKinds.find(kind);
        if (found == kBandKinds.end())
            fail(QStringLiteral("unknown band \"%1\"").arg(kind));
        band.kind = found->second;
        qsizetype next = 2;
        // A group header or footer names its group, which must be declared above it.
        if (band.kind == Band::Kind::GroupHeader || band.kind == Band::Kind::GroupFooter) {
            band.group = word(next++, "the group's field");
            if (!isGroup(band.group))
                fail(QStringLiteral("no group on %1 is declared before this band").arg(band.group));
        }
        band.height = number(next++, "the band's height");
        expectWords(next);
        // The duplicate check uses band(), so groups compare ignoring case there.
        if (m_template.band(band.kind, band.group))
            fail(QStringLiteral("the band %1 %2 is declared twice").arg(kind, band.group));
        for (;;) {
            if (!nextLine())
                fail(band.line, QStringLiteral("the band has no \"end\""));
            // Only a line that is end alone closes the band. A quoted "end" carries its marker,
            // and blank and # lines inside the band are skipped by nextLine.
            if (m_words[0] == QLatin1String("end") && m_words.size() == 1)
                break;
            band.elements.push_back(element());
        }
        m_template.bands.push_back(std::move(band));
    }

    // text X Y W H "TEXT" options | line X1 Y1 X2 Y2 [width N] | box X Y W H [width N]; any of them [when FIELD]
    Element element()
    {
        Element element;
        element.line = m_lineNumber;
        const QString kind = m_words[0];
        if (kind == QLatin1String("text"))
            element.kind = Element::Kind::Text;
        else if (kind == QLatin1String("line"))
            element.kind = Element::Kind::Line;
        else if (kind == QLatin1String("box"))
            element.kind = Element::Kind::Box;
        else
            fail(QStringLiteral("unknown element \"%1\" (text, line or box)").arg(kind));
        // Every kind takes four non-negative numbers; for a line they are x1, y1, x2 and y2.
        element.x = number(1, "x");
        element.y = number(2, "y");
        element.w = number(3, "the width");
        element.h = number(4, "the height");
        qsizetype next = 5;
        if (element.kind == Element::Kind::Text)
            element.text = quoted(next++, "the text");
        // Options are read until the words run out; each option moves next past its own argument.
        while (next < m_words.size())
            option(element, next);
        return element;
    }

    void option(Element& element, qsizetype& next)
    {
        const QString name = m_words[next++];
        TextStyle& style = element.style;
        const bool text = element.kind == Element::Kind::Text;
        // width and when are accepted for every kind. The text options on a line or box fall
        // through to "unknown option", and of several alignments the last one wins.
        if (name == QLatin1String("width"))
            element.penWidth = number(next++, "the line width");
        else if (text && name == QLatin1String("bold"))
            style.bold = true;
        else if (text && name == QLatin1String("italic"))
            style.italic = true;
        else if (text && name == QLatin1String("wrap"))
            style.wrap = true;
        else if (text && name == QLatin1String("left"))
            style.align = Qt::AlignLeft;
        else if (text && name == QLatin1String("center"))
            style.align = Qt::AlignHCenter;
        else if (text && name == QLatin1String("right"))
            style.align = Qt::AlignRight;
        else if (text && name == QLatin1String("size"))
            style.size = number(next++, "the font size");
        else if (text && name == QLatin1String("font"))
            style.family = quoted(next++, "the font family");
        else if (text && name == QLatin1String("format"))
            element.format = quoted(next++, "the format");
        else if (name == QLatin1String("when"))
            element.when = word(next++, "the field");
        else
            fail(QStringLiteral("unknown option \"%1\"").arg(name));
    }

    // findParameter, findTotal and isTable all compare names ignoring case.
    const ParameterField* findParameter(const QString& name) const
    {
        for (const ParameterField& field : m_template.parameters)
            if (field.name.compare(name, Qt::CaseInsensitive) == 0)
                return &field;
        return nullptr;
    }

    const RunningTotal* findTotal(const QString& name) const
    {
        for (const RunningTotal& total : m_template.totals)
            if (total.name.compare(name, Qt::CaseInsensitive) == 0)
                return &total;
        return nullptr;
    }

    bool isTable(const QString& name) const
    {
        for (const TableLocation& table : m_template.tables)
            if (table.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // The query names tables {Name} and parameters {?Name}; totals have no place there. A parameter's value is put
    // between quotes where it stands, so it stands in the statement itself: inside a quoted text, a quoted name or a
    // comment, a value could end them and go on as statement text. The query may only read.
    void checkQuery() const
    {
        const QStringList lines = m_template.query.split(QLatin1Char('\n'));
        const std::vector<SqlPlace> places = sqlPlaces(m_template.query.toStdString());
        // places counts the query's UTF-8 bytes, while reference.start counts UTF-16 units. The
        // offset is the UTF-8 size of the text before the reference plus the bytes of the earlier
        // lines and their newlines; in "é = {?N}" the reference is at unit 4 but byte 5.
        qsizetype lineStart = 0; // in the query's UTF-8 bytes, as places counts them
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int line = m_template.queryLine + static_cast<int>(i);
            QString message;
            const auto references = findReferences(lines[i], message);
            if (!message.isEmpty())
                fail(line, message);
            for (const Reference& reference : references) {
                // A parameter must be declared before where it stands is checked.
                if (reference.kind == Reference::Kind::Parameter && !findParameter(reference.name))
                    fail(line, QStringLiteral("unknown parameter field {?%1}").arg(reference.name));
                if (reference.kind == Reference::Kind::Parameter) {
                    const auto place
                        = places[static_cast<std::size_t>(lineStart + lines[i].left(reference.start).toUtf8().size())];
                    // Only a parameter standing in plain statement text passes.
                    if (place != SqlPlace::Code)
                        fail(line,
                            QStringLiteral("the parameter field {?%1} stands inside %2; its value is put between "
                                           "quotes where it stands, so write it outside them (Name = {?%1})")
                                .arg(reference.name, placeName(place)));
                }
                // A plain {Name} in the query must name a table declared by a table statement.
                if (reference.kind == Reference::Kind::Field && !isTable(reference.name))
                    fail(line, QStringLiteral("unknown table {%1}").arg(reference.name));
                if (reference.kind == Reference::Kind::Total)
                    fail(line, QStringLiteral("a total {=%1} cannot be used in the query").arg(reference.name));
            }
            // The 1 is the '\n' that split removed.
            lineStart += lines[i].toUtf8().size() + 1;
        }
        // A reference becomes a name or a quoted value where it stands: neither adds a word to the statement.
        QString unclosed; // none: every line was read above
        const auto all = findReferences(m_template.query, unclosed);
        // Each reference becomes 0, so the text checked holds no braces; any refusal is reported
        // at the query's first line.
        const QString neutral = substitute(m_template.query, all, [](const Reference&) { return QStringLiteral("0"); });
        if (const auto refusal = readOnlyRefusal(neutral.toStdString()))
            fail(m_template.queryLine, QString::fromStdString(*refusal));
    }

    static QString placeName(SqlPlace place)
    {
        switch (place) {
        case SqlPlace::QuotedText:
            return QStringLiteral("a quoted text");
        case SqlPlace::QuotedName:
            return QStringLiteral("a quoted name");
        // Any place other than code, a quoted text or a quoted name is named a comment.
        default:
            return QStringLiteral("a comment");
        }
    }

    // Fields are checked against the query's columns when the report runs; parameters and totals now.
    void checkTexts() const
    {
        // Malformed references are reported at the element's line; the special totals need no
        // declaration.
        for (const Band& band : m_template.bands) {
            for (const Element& element : band.elements) {
                QString message;
                const auto references = findReferences(element.text, message);
                if (!message.isEmpty())
                    fail(element.line, message);
                for (const Reference& reference : references) {
                    if (reference.kind == Reference::Kind::Parameter && !findParameter(reference.name))
                        fail(element.line, QStringLiteral("unknown parameter field {?%1}").arg(reference.name));
                    if (reference.kind == Reference::Kind::Total && !isSpecialTotal(reference.name)
                        && !findTotal(reference.name))
                        fail(element.line, QStringLiteral("unknown total {=%1}").arg(reference.name));
                }
            }
        }
    }

    QStringList m_lines;
    // m_next is the count of lines consumed, m_lineNumber the 1-based line of the current
    // statement or query line, and m_words the current line's words.
    qsizetype m_next = 0;
    int m_lineNumber = 0;
    QStringList m_words;
    ReportTemplate m_template;
};

} // namespace

bool isSpecialTotal(const QString& name)
{
    // ReportLayout's totalText serves these names, so no declared total may take them; case is
    // ignored.
    static const QStringList names = {QStringLiteral("Page"), QStringLiteral("Pages"), QStringLiteral("Company"),
        QStringLiteral("PrintDate"), QStringLiteral("Title")};
    return names.contains(name, Qt::CaseInsensitive);
}

// Each call parses with a fresh Parser, whose run moves the template out.
ReportTemplate parseTemplate(const QString& text, const QString& file) { return Parser(text, file).run(); }

ReportTemplate loadTemplate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw TemplateError(
            path, 0, QStringLiteral("the report template cannot be opened (%1)").arg(file.errorString()));
    // The file's bytes are read as UTF-8.
    return parseTemplate(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

} // namespace printing
