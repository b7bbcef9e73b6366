/*
 * Maps a declared column type's text onto the translator's static types, and a static type back to
 * a name for messages. typeFromDeclaration trims and lower-cases the name before any parenthesis
 * and looks it up in a fixed table of SQL Server names. A bare type then gets its defaults; a type
 * with arguments gets its length, precision and scale read from inside the parentheses. The
 * helpers trim, lower and number do the text work, and number yields -1, the "not given" mark of
 * SqlType, when the text holds no number.
 */
#include "db/embedded/tsql/SqlType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace db::embedded::tsql {

namespace {

std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars leaves value untouched when no digits lead the text, so non-numeric text gives -1;
// text after the digits is ignored, so " 50 " gives 50.
int number(std::string_view text)
{
    text = trim(text);
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// clang-format off
const std::array<std::pair<std::string_view, TypeKind>, 24> typeNames = {{
    {"varchar", TypeKind::Text},      {"nvarchar", TypeKind::Text},       {"char", TypeKind::Text},
    {"nchar", TypeKind::Text},        {"text", TypeKind::Text},           {"ntext", TypeKind::Text},
    {"sysname", TypeKind::Text},      {"uniqueidentifier", TypeKind::Text}, {"int", TypeKind::Integer},
    {"integer", TypeKind::Integer},   {"smallint", TypeKind::Integer},    {"tinyint", TypeKind::Integer},
    {"bigint", TypeKind::Integer},    {"bit", TypeKind::Bit},             {"float", TypeKind::Float},
    {"real", TypeKind::Float},        {"money", TypeKind::Money},         {"smallmoney", TypeKind::Money},
    {"decimal", TypeKind::Decimal},   {"numeric", TypeKind::Decimal},     {"datetime", TypeKind::DateTime},
    {"smalldatetime", TypeKind::DateTime}, {"datetime2", TypeKind::DateTime}, {"date", TypeKind::Date},
}};
// clang-format on

} // namespace

bool SqlType::isNumeric() const
{
    switch (kind) {
    case TypeKind::Integer:
    case TypeKind::Bit:
    case TypeKind::Float:
    case TypeKind::Money:
    case TypeKind::Decimal:
        return true;
    default:
        return false;
    }
}

SqlType typeFromDeclaration(std::string_view declared)
{
    declared = trim(declared);
    size_t open = declared.find('(');
    std::string name = lower(trim(declared.substr(0, open)));
    SqlType type;
    // Scans the whole table; the names are distinct, so at most one matches, and an unmatched name
    // keeps Unknown.
    for (const auto& [typeName, kind] : typeNames) {
        if (name == typeName) {
            type.kind = kind;
        }
    }
    // A bare type, or an unknown name even with arguments, gets only defaults: money (19,4),
    // smallmoney (10,4), bigint length 8 and precision 19, int 10, decimal (18,0), char and nchar
    // length 1 fixed; varchar without a length keeps -1.
    if (open == std::string_view::npos || type.kind == TypeKind::Unknown) {
        if (type.kind == TypeKind::Money) {
            type.scale = 4;
            type.precision = name == "smallmoney" ? 10 : 19;
        } else if (name == "bigint") {
            type.length = 8;
            type.precision = 19;
        } else if (type.kind == TypeKind::Integer) {
            type.precision = name == "smallint" ? 5 : name == "tinyint" ? 3 : 10;
        } else if (type.kind == TypeKind::Decimal) {
            type.scale = 0;
            type.precision = 18;
        } else if (name == "char" || name == "nchar") {
            type.length = 1;
            type.fixedLength = true;
        }
        return type;
    }
    // The arguments run to the first ')' or the end: "decimal(16,4)" gives "16,4", so precision 16
    // and scale 4; "varchar(max)" gives length -1; "decimal(10)" gives scale 0.
    std::string_view arguments = declared.substr(open + 1);
    arguments = arguments.substr(0, arguments.find(')'));
    size_t comma = arguments.find(',');
    if (type.kind == TypeKind::Text) {
        type.length = lower(trim(arguments)) == "max" ? -1 : number(arguments);
        type.fixedLength = name == "char" || name == "nchar";
    } else if (type.kind == TypeKind::Decimal) {
        type.precision = number(arguments.substr(0, comma));
        type.scale = comma == std::string_view::npos ? 0 : number(arguments.substr(comma + 1));
    }
    return type;
}

// The name follows the kind, not the declared type: every text type reads back as varchar and
// every decimal as numeric, while Unknown and Null give sql_variant.
std::string typeName(const SqlType& type)
{
    switch (type.kind) {
    case TypeKind::Text:
        return "varchar";
    case TypeKind::Integer:
        return "int";
    case TypeKind::Bit:
        return "bit";
    case TypeKind::Float:
        return "float";
    case TypeKind::Money:
        return "money";
    case TypeKind::Decimal:
        return "numeric";
    case TypeKind::DateTime:
        return "datetime";
    case TypeKind::Date:
        return "date";
    default:
        return "sql_variant";
    }
}

} // namespace db::embedded::tsql
