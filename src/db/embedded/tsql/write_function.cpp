// Functions: each neutral function kind and how SQLite spells it (built-ins, or tsql_* functions of Functions.h).
#include "db/embedded/tsql/FunctionExpr.h"
#include "db/embedded/tsql/TypeRules.h"
#include "db/embedded/tsql/Writer.h"

namespace db::embedded::tsql {

namespace {

std::string_view partName(DatePart part)
{
    switch (part) {
    case DatePart::Year:
        return "'year'";
    case DatePart::Quarter:
        return "'quarter'";
    case DatePart::Month:
        return "'month'";
    case DatePart::DayOfYear:
        return "'dayofyear'";
    case DatePart::Day:
        return "'day'";
    case DatePart::Week:
        return "'week'";
    case DatePart::Weekday:
        return "'weekday'";
    case DatePart::Hour:
        return "'hour'";
    case DatePart::Minute:
        return "'minute'";
    case DatePart::Second:
        return "'second'";
    case DatePart::Millisecond:
        return "'millisecond'";
    case DatePart::None:
        break;
    }
    return "''";
}

/** How a function kind is printed when it is a plain call: SQLite name and result type. */
struct PlainFunction {
    FunctionId id;
    std::string_view name;
    TypeKind result; // Unknown: the type of the first argument
};

constexpr PlainFunction plainFunctions[] = {
    {FunctionId::Coalesce, "coalesce", TypeKind::Unknown},
    {FunctionId::NullIf, "nullif", TypeKind::Unknown},
    {FunctionId::CurrentTime, "tsql_getdate", TypeKind::DateTime},
    {FunctionId::IsNumeric, "tsql_isnumeric", TypeKind::Integer},
    {FunctionId::PatIndex, "tsql_patindex", TypeKind::Integer},
    {FunctionId::CharIndex, "tsql_charindex", TypeKind::Integer},
    {FunctionId::Substring, "tsql_substring", TypeKind::Text},
    {FunctionId::Left, "tsql_left", TypeKind::Text},
    {FunctionId::Right, "tsql_right", TypeKind::Text},
    {FunctionId::Space, "tsql_space", TypeKind::Text},
    {FunctionId::LTrim, "ltrim", TypeKind::Text}, // SQLite trims blanks only, as SQL Server does
    {FunctionId::RTrim, "rtrim", TypeKind::Text},
    {FunctionId::Replace, "tsql_replace", TypeKind::Text},
    {FunctionId::Length, "tsql_len", TypeKind::Integer},
    {FunctionId::Replicate, "tsql_replicate", TypeKind::Text},
    {FunctionId::Stuff, "tsql_stuff", TypeKind::Text},
    {FunctionId::Upper, "tsql_upper", TypeKind::Text},
    {FunctionId::Lower, "tsql_lower", TypeKind::Text},
    {FunctionId::Char, "tsql_char", TypeKind::Text},
    {FunctionId::Str, "tsql_str", TypeKind::Text},
    {FunctionId::Round, "tsql_round", TypeKind::Unknown},
    {FunctionId::Abs, "abs", TypeKind::Unknown},
    {FunctionId::Floor, "tsql_floor", TypeKind::Unknown},
    {FunctionId::Ceiling, "tsql_ceiling", TypeKind::Unknown},
    {FunctionId::Count, "count", TypeKind::Integer},
    {FunctionId::Sum, "sum", TypeKind::Unknown},
    {FunctionId::Max, "max", TypeKind::Unknown},
    {FunctionId::Min, "min", TypeKind::Unknown},
    {FunctionId::Avg, "avg", TypeKind::Unknown},
};

/** The bytes a value of a fixed-size type takes in SQL Server; 0 for text, whose characters count. */
int storedBytes(const SqlType& type)
{
    switch (type.kind) {
    case TypeKind::Integer:
        return type.length == 8 ? 8 : type.precision == 5 ? 2 : type.precision == 3 ? 1 : 4;
    case TypeKind::Bit:
        return 1;
    case TypeKind::Float:
    case TypeKind::Money:
    case TypeKind::DateTime:
        return 8;
    case TypeKind::Date:
        return 3;
    case TypeKind::Decimal: {
        int precision = precisionOf(type);
        return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
    }
    default:
        return 0;
    }
}

} // namespace

SqlType Writer::writeFunction(const FunctionExpr& function, const Scope& scope, std::string& out)
{
    std::vector<std::string> args;
    std::vector<SqlType> types;
    for (const ExprPtr& arg : function.args) {
        args.emplace_back();
        types.push_back(writeExpr(*arg, scope, args.back()));
    }
    auto joined = [&args](size_t from = 0) {
        std::string list;
        for (size_t i = from; i < args.size(); ++i) {
            list += (i > from ? ", " : "") + args[i];
        }
        return list;
    };
    switch (function.id) {
    case FunctionId::LastIdentity:
        // No table here has an identity column (CREATE TABLE refuses one), so no insert ever makes a value: SQL
        // Server's answer after inserts into tables without one. SQLite's last rowid is not an identity value.
        out += "NULL";
        return SqlType::decimal(38, 0);
    case FunctionId::RowCount:
        out += parameter({ParamSourceKind::RowCount, -1, {}});
        return SqlType::of(TypeKind::Integer);
    case FunctionId::IsNull:
        if (types[0].kind == TypeKind::Null || types[0].kind == TypeKind::Unknown) {
            out += "coalesce(" + joined() + ')';
            return types[1];
        }
        out += "coalesce(" + args[0] + ", " + convert(args[1], types[1], types[0], ConversionPurpose::Cast) + ')';
        return types[0];
    case FunctionId::Concat: {
        // Null is empty text; numbers and dates are written as CAST writes them.
        std::string list;
        for (size_t i = 0; i < args.size(); ++i) {
            list += (i ? " || " : "") + std::string("coalesce(")
                + convert(args[i], types[i], SqlType::text(), ConversionPurpose::Cast) + ", '')";
        }
        out += '(' + list + ')';
        return SqlType::text();
    }
    case FunctionId::DateName:
        out += "tsql_datename(" + std::string(partName(function.datePart)) + ", " + joined() + ')';
        return SqlType::text();
    case FunctionId::Sum:
    case FunctionId::Avg: {
        SqlType type = function.id == FunctionId::Sum ? sumType(types[0]) : averageType(types[0]);
        std::string name = function.id == FunctionId::Sum ? "sum(" : "avg(";
        std::string call = name + (function.distinct ? "DISTINCT " : "") + args[0] + ')';
        if (function.id == FunctionId::Avg && type.kind == TypeKind::Integer) {
            out += "CAST(" + call + " AS INTEGER)"; // the average of integers is an integer, truncated
        } else if (type.kind == TypeKind::Integer || type.kind == TypeKind::Money || type.kind == TypeKind::Decimal) {
            // A sum of exact numbers is exact (rounded to its scale) and overflows as SQL Server's does.
            out += exactResult(std::move(call), type);
        } else {
            out += call;
            type = function.id == FunctionId::Avg && type.kind == TypeKind::Unknown ? SqlType::of(TypeKind::Float)
                                                                                    : type;
        }
        return type;
    }
    case FunctionId::DateAdd:
        out += "tsql_dateadd(" + std::string(partName(function.datePart)) + ", " + joined() + ')';
        return SqlType::of(TypeKind::DateTime);
    case FunctionId::DatePart:
        out += "tsql_datepart(" + std::string(partName(function.datePart)) + ", " + joined() + ')';
        return SqlType::of(TypeKind::Integer);
    case FunctionId::DateDiff:
        out += "tsql_datediff(" + std::string(partName(function.datePart)) + ", " + joined() + ')';
        return SqlType::of(TypeKind::Integer);
    case FunctionId::User:
        // A function of the suite, registered on the connection under its own name.
        out += quoteName(function.name) + '(' + joined() + ')';
        return SqlType::of(TypeKind::Unknown);
    case FunctionId::DatabaseName:
        if (args.empty()) {
            out += quoteText(m_defaultDatabase);
        } else {
            out += "CASE " + args[0];
            for (size_t i = 0; i < m_settings.databases.size(); ++i) {
                out += " WHEN " + std::to_string(i + 1) + " THEN " + quoteText(m_settings.databases[i]);
            }
            out += " END";
        }
        return SqlType::text(128);
    case FunctionId::DataLength:
        // The bytes of the value as its type stores it: a character each for text, trailing blanks counted.
        out += "tsql_datalength(" + args[0] + ", " + std::to_string(storedBytes(types[0])) + ')';
        return SqlType::of(TypeKind::Integer);
    case FunctionId::Count:
        out += function.args.empty() ? "count(*)"
                                     : "count(" + std::string(function.distinct ? "DISTINCT " : "") + joined() + ')';
        return SqlType::of(TypeKind::Integer);
    default:
        break;
    }
    for (const PlainFunction& plain : plainFunctions) {
        if (plain.id != function.id) {
            continue;
        }
        out += std::string(plain.name) + '(' + (function.distinct ? "DISTINCT " : "") + joined() + ')';
        if (plain.result != TypeKind::Unknown) {
            return SqlType::of(plain.result);
        }
        if (function.id == FunctionId::Coalesce) {
            SqlType type = SqlType::of(TypeKind::Null);
            for (const SqlType& argType : types) {
                type = commonType(type, argType);
            }
            return type;
        }
        return types.empty() ? SqlType::of(TypeKind::Unknown) : types[0];
    }
    throw TranslateError("Unsupported function.", function.pos());
}

} // namespace db::embedded::tsql
