#include "db/embedded/tsql/Shape.h"

#include "db/embedded/tsql/CharClasses.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace db::embedded::tsql {

namespace {

Literal numberLiteral(std::string_view text)
{
    Literal literal;
    literal.text = std::string(text);
    if (text.find_first_of(".eE") == std::string_view::npos) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), literal.integer);
        if (error == std::errc() && end == text.data() + text.size()) {
            literal.kind = LiteralKind::Integer;
            return literal;
        }
    }
    literal.kind = LiteralKind::Real;
    literal.real = std::strtod(literal.text.c_str(), nullptr);
    return literal;
}

/** The end of a quoted run starting at `at` (an opening quote), doubled closing quotes included; npos when open. */
size_t quotedEnd(std::string_view text, size_t at, char close)
{
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == close) {
            if (i + 1 < text.size() && text[i + 1] == close) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return std::string_view::npos;
}

/** The marker of a number in the key. It tells what the writer decides from the literal's form (int or a wider
 *  whole number, a decimal and its scale, a float), so that a cached translation is right for every literal. */
std::string numberMarker(std::string_view text)
{
    std::string marker = "\x02";
    if (text.find_first_of("eE") != std::string_view::npos) {
        marker += 'f';
        return marker;
    }
    auto [precision, scale] = literalDigits(text);
    bool wholeInt = scale < 0 && (text.size() < 10 || (text.size() == 10 && text <= "2147483647"));
    if (wholeInt) {
        marker += 'i';
        return marker;
    }
    // A decimal's precision and scale decide the type of arithmetic on it (a quotient's scale).
    marker += scale < 0 ? 'n' : 'd';
    marker += static_cast<char>('0' + std::min(std::max(scale, 0), 64));
    marker += static_cast<char>('0' + std::min(precision, 64));
    return marker;
}

size_t numberEnd(std::string_view text, size_t i)
{
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent])) {
            i = exponent;
            while (i < text.size() && isDigit(text[i])) {
                ++i;
            }
        }
    }
    return i;
}

std::string unquote(std::string_view raw)
{
    std::string value;
    value.reserve(raw.size());
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
        value += raw[i];
        if (raw[i] == '\'') {
            ++i;
        }
    }
    return value;
}

/** The marker of a text in the key. A pattern of only '%' matches every value: the writer leaves it to the planner as
 *  it is, while another pattern is taken to narrow, so the two must not share a translation. */
std::string_view textMarker(const std::string& value)
{
    bool matchesAll = !value.empty() && value.find_first_not_of('%') == std::string::npos;
    return matchesAll ? "\x03" : "\x01";
}

} // namespace

std::pair<int, int> literalDigits(std::string_view text)
{
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    while (whole.size() > 1 && whole.front() == '0') {
        whole.remove_prefix(1);
    }
    int scale = point == std::string_view::npos ? -1 : static_cast<int>(text.size() - point - 1);
    int wholeDigits = whole == "0" || whole.empty() ? 0 : static_cast<int>(whole.size());
    return {std::max(wholeDigits + std::max(scale, 0), 1), scale};
}

Shape shapeOf(std::string_view text)
{
    Shape shape;
    shape.key.reserve(text.size());
    size_t copied = 0; // text before this offset is in the key
    size_t i = 0;
    auto lift = [&](size_t start, size_t end, std::string_view marker, Literal literal) {
        shape.key.append(text.substr(copied, start - copied));
        shape.key += marker;
        shape.literals.push_back(std::move(literal));
        copied = end;
    };
    while (i < text.size()) {
        char c = text[i];
        char following = i + 1 < text.size() ? text[i + 1] : '\0';
        if ((c == 'N' || c == 'n') && following == '\'') {
            size_t end = quotedEnd(text, i + 1, '\'');
            if (end == std::string_view::npos) {
                break;
            }
            std::string value = unquote(text.substr(i + 1, end - i - 1));
            lift(i, end, textMarker(value), {LiteralKind::Text, value, 0, 0});
            i = end;
        } else if (isNameStart(c)) {
            while (i < text.size() && isNamePart(text[i])) {
                ++i;
            }
        } else if (isDigit(c) || (c == '.' && isDigit(following))) {
            size_t end = numberEnd(text, i);
            lift(i, end, numberMarker(text.substr(i, end - i)), numberLiteral(text.substr(i, end - i)));
            i = end;
        } else if (c == '\'') {
            size_t end = quotedEnd(text, i, '\'');
            if (end == std::string_view::npos) {
                break;
            }
            std::string value = unquote(text.substr(i, end - i));
            lift(i, end, textMarker(value), {LiteralKind::Text, value, 0, 0});
            i = end;
        } else if (c == '[' || c == '"') {
            size_t end = quotedEnd(text, i, c == '[' ? ']' : '"');
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '@') {
            ++i;
            while (i < text.size() && isNamePart(text[i])) {
                ++i;
            }
        } else if (c == '-' && following == '-') {
            size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '/' && following == '*') {
            // Nested block comments, as the Lexer reads them.
            int depth = 0;
            do {
                if (text.compare(i, 2, "/*") == 0) {
                    ++depth;
                    i += 2;
                } else if (text.compare(i, 2, "*/") == 0) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < text.size());
        } else {
            ++i;
        }
    }
    shape.key.append(text.substr(copied));
    return shape;
}

} // namespace db::embedded::tsql
