/*
 * Turns an import file into lines for a request. readImportFile reads the whole file as bytes,
 * drops a UTF-8 byte-order mark and checks that every line is NUL-free UTF-8. CsvReader then
 * splits the text into records that remember which fields were quoted and the line each starts on.
 * Blank records are skipped, fileLine turns every other record into a FileLine, and textRefusal
 * marks texts the screen would not store. The first malformed record stops the reading with an
 * empty result, so a file is taken whole or not at all.
 */
#include "request/document/ImportFile.h"

#include "core/Convert.h"
#include "request/document/StoredText.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

namespace request::document {

namespace {

constexpr std::size_t kCodeWidth = 30; // tbInvMaster.BarCode, the widest column a code is looked up in
constexpr std::size_t kRemarksWidth = 255; // tbInvWithdrawRequest.Remarks

std::string lineName(int number) { return "line " + std::to_string(number); }

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

/** Why the file's bytes are no text: the first line holding a NUL byte or bytes that are not UTF-8. */
std::optional<std::string> notText(const std::string& bytes)
{
    int number = 1;
    // The loop runs once more than there are line feeds, so the last line is checked, even when
    // empty, before start passes the size. Valid UTF-8 never holds a line-feed byte inside a
    // character, so decoding each line with a fresh stateless decoder judges the bytes as a
    // whole-file decode would.
    for (std::size_t start = 0; start <= bytes.size(); ++number) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const QByteArrayView line(bytes.data() + start, static_cast<qsizetype>(end - start));
        if (line.contains('\0'))
            return lineName(number) + " holds a NUL byte: this is not a text file.";
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(line); // decoding happens on the conversion
        if (utf8.hasError())
            return lineName(number) + " is not UTF-8 text: save the file as CSV in UTF-8.";
        start = end + 1;
    }
    return std::nullopt;
}

/** One record of the file as written: its fields, whether each was quoted, and the line it starts on. */
struct Record {
    int number = 0;
    std::vector<std::string> fields;
    std::vector<bool> quoted;
};

/** Reads records as RFC 4180 writes them; nothing, with the message, on a quote left open or text after one. */
class CsvReader {
public:
    explicit CsvReader(const std::string& text)
        : m_text(text)
    {
    }

    std::vector<Record> records(std::string& malformed)
    {
        std::vector<Record> all;
        while (m_at < m_text.size()) {
            // The record's number is the line it starts on. readQuoted counts the breaks inside
            // quoted fields in m_line, so a field spanning lines does not shift the numbers of
            // later records.
            Record record{m_line, {}, {}};
            do {
                const bool quoted = startsQuoted();
                std::string field;
                if (!quoted)
                    readPlain(field);
                else if (!readQuoted(field, record.number, malformed))
                    return {};
                record.fields.push_back(std::move(field));
                record.quoted.push_back(quoted);
            } while (nextField());
            all.push_back(std::move(record));
        }
        return all;
    }

private:
    bool startsQuoted()
    {
        // Spaces before an opening quote are skipped. A field that does not start with a quote
        // keeps its leading spaces here, and fileLine trims them later.
        const std::size_t first = m_text.find_first_not_of(' ', m_at);
        if (first == std::string::npos || m_text[first] != '"')
            return false;
        m_at = first + 1;
        return true;
    }

    bool atLineEnd(std::size_t at) const
    {
        return at >= m_text.size() || m_text[at] == '\n' || m_text.compare(at, 2, "\r\n") == 0;
    }

    void readPlain(std::string& field)
    {
        const std::size_t end = std::min(m_text.find_first_of(",\n", m_at), m_text.size());
        field = m_text.substr(m_at, end - m_at);
        // A CR is dropped only when it ends the line, as in CRLF; the field then ends at the LF,
        // which nextField steps over.
        if (field.ends_with('\r') && atLineEnd(end))
            field.pop_back();
        m_at = end;
    }

    bool readQuoted(std::string& field, int start, std::string& malformed)
    {
        for (;;) {
            if (m_at >= m_text.size()) {
                malformed = lineName(start) + ": a quote is opened and never closed.";
                return false;
            }
            const char c = m_text[m_at++];
            // Inside quotes, a doubled quote stands for one quote and a single one closes the
            // field; for example "a""b" reads as a"b.
            if (c == '"' && m_at < m_text.size() && m_text[m_at] == '"') {
                field += '"';
                ++m_at;
            } else if (c == '"') {
                break;
            } else {
                m_line += c == '\n';
                field += c;
            }
        }
        // Only spaces may follow the closing quote before the comma or the line end. Anything else
        // makes the file malformed, and the message names the line where the quote closed.
        m_at = std::min(m_text.find_first_not_of(' ', m_at), m_text.size());
        if (m_at < m_text.size() && m_text[m_at] != ',' && !atLineEnd(m_at)) {
            malformed = lineName(m_line) + ": text follows a closing quote (a quote inside quotes is written twice).";
            return false;
        }
        return true;
    }

    /** Steps over the separator after a field: true for a comma, false at the end of the record. */
    bool nextField()
    {
        if (m_at >= m_text.size())
            return false;
        if (m_text[m_at] == ',') {
            ++m_at;
            return true;
        }
        // After a plain field m_at is at the LF. After a quoted one it may be at the CR of a CRLF,
        // the only CR that atLineEnd lets through, hence the step of two.
        m_at += m_text[m_at] == '\r' ? 2 : 1;
        ++m_line;
        return false;
    }

    const std::string& m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

/** Why the screen would refuse a text of the line, or nothing. */
std::string textRefusal(const FileLine& line)
{
    for (const auto& [text, width, what] :
        {std::tuple{&line.code, kCodeWidth, "item code"}, std::tuple{&line.remarks, kRemarksWidth, "remarks"}}) {
        // Tab, CR and LF count as control characters, so quoted remarks holding a line break are
        // refused here even though the CSV reading accepts them.
        if (std::any_of(text->begin(), text->end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
            return std::string("The ") + what + " cannot hold a control character (a tab, a line break and the like).";
        if (const auto problem = unstorableText(*text, width, what))
            return *problem;
    }
    return {};
}

/** The line of a record; a message when it is not "code,quantity[,remarks]" with a number for quantity. */
std::optional<FileLine> fileLine(const Record& record, std::string& malformed)
{
    const auto& fields = record.fields;
    const std::string where = lineName(record.number) + ": ";
    if (fields.size() > 3) {
        malformed = where + std::to_string(fields.size())
            + " fields, where a line holds an item code, a quantity and remarks (put a text holding commas in "
              "double quotes).";
        return std::nullopt;
    }
    // A quoted remarks field keeps its spaces, while the code and quantity are always trimmed.
    // Every record has at least one field, so fields[0] exists.
    FileLine line{record.number, trimmed(fields[0]), fields.size() > 1 ? trimmed(fields[1]) : std::string(),
        fields.size() > 2 ? (record.quoted[2] ? fields[2] : trimmed(fields[2])) : std::string(), {}};
    if (line.code.empty() || fields.size() < 2)
        malformed = where + "an item code and a quantity are needed.";
    else if (!core::isNumeric(line.quantity))
        malformed = where + "the quantity \"" + line.quantity + "\" is not a number.";
    if (!malformed.empty())
        return std::nullopt;
    line.refusal = textRefusal(line);
    return line;
}

bool isBlank(const Record& record)
{
    // Only a single unquoted field of spaces is blank, as an empty line gives. A line holding just
    // "" is not blank and fails because it has no code.
    return record.fields.size() == 1 && !record.quoted[0] && trimmed(record.fields[0]).empty();
}

} // namespace

std::vector<FileLine> readImportFile(const std::string& path, std::string& malformed)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        malformed = path + " cannot be read.";
        return {};
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    if (const auto problem = notText(text)) {
        malformed = *problem;
        return {};
    }
    std::vector<FileLine> lines;
    // When the reader fails it returns no record and sets malformed, so the loop does nothing and
    // the message is kept.
    for (const Record& record : CsvReader(text).records(malformed)) {
        if (isBlank(record))
            continue;
        auto line = fileLine(record, malformed);
        if (!line)
            return {};
        lines.push_back(std::move(*line));
    }
    if (lines.empty() && malformed.empty())
        malformed = path + " holds no line.";
    return lines;
}

} // namespace request::document
