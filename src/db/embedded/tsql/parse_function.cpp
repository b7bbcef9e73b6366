// Function calls: T-SQL names mapped to neutral function kinds, CAST and CONVERT.
#include "db/embedded/tsql/CaseExpr.h"
#include "db/embedded/tsql/CastExpr.h"
#include "db/embedded/tsql/FunctionExpr.h"
#include "db/embedded/tsql/Parser.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <strings.h>

namespace db::embedded::tsql {

namespace {

// The argument bounds are inclusive, and a negative minArgs marks a function that is recognized
// but refused.
struct FunctionSpec {
    std::string_view name;
    FunctionId id;
    int minArgs;
    int maxArgs;
    DatePart part = DatePart::None; // YEAR, MONTH, DAY: DATEPART with a fixed part
};

// parseFunction looks names up here without regard to case; all 42 names differ. The COUNT entry's
// bounds are replaced in parseFunction by the star rule.
constexpr std::array<FunctionSpec, 42> builtins = {{
    {"ISNULL", FunctionId::IsNull, 2, 2}, {"COALESCE", FunctionId::Coalesce, 2, 16},
    {"NULLIF", FunctionId::NullIf, 2, 2}, {"GETDATE", FunctionId::CurrentTime, 0, 0},
    {"SCOPE_IDENTITY", FunctionId::LastIdentity, 0, 0}, {"ISNUMERIC", FunctionId::IsNumeric, 1, 1},
    {"DATEADD", FunctionId::DateAdd, 3, 3}, {"DATEPART", FunctionId::DatePart, 2, 2},
    {"DATEDIFF", FunctionId::DateDiff, 3, 3}, {"YEAR", FunctionId::DatePart, 1, 1, DatePart::Year},
    {"MONTH", FunctionId::DatePart, 1, 1, DatePart::Month}, {"DAY", FunctionId::DatePart, 1, 1, DatePart::Day},
    {"PATINDEX", FunctionId::PatIndex, 2, 2}, {"CHARINDEX", FunctionId::CharIndex, 2, 3},
    {"SUBSTRING", FunctionId::Substring, 3, 3}, {"LEFT", FunctionId::Left, 2, 2}, {"RIGHT", FunctionId::Right, 2, 2},
    {"SPACE", FunctionId::Space, 1, 1}, {"LTRIM", FunctionId::LTrim, 1, 1}, {"RTRIM", FunctionId::RTrim, 1, 1},
    {"REPLACE", FunctionId::Replace, 3, 3}, {"LEN", FunctionId::Length, 1, 1}, {"UPPER", FunctionId::Upper, 1, 1},
    {"LOWER", FunctionId::Lower, 1, 1}, {"ROUND", FunctionId::Round, 2, 3}, {"ABS", FunctionId::Abs, 1, 1},
    {"FLOOR", FunctionId::Floor, 1, 1}, {"CEILING", FunctionId::Ceiling, 1, 1}, {"COUNT", FunctionId::Count, 0, 1},
    {"SUM", FunctionId::Sum, 1, 1}, {"MAX", FunctionId::Max, 1, 1}, {"MIN", FunctionId::Min, 1, 1},
    {"AVG", FunctionId::Avg, 1, 1}, {"CONCAT", FunctionId::Concat, 2, 254}, {"CHAR", FunctionId::Char, 1, 1},
    {"STR", FunctionId::Str, 1, 3}, {"DATENAME", FunctionId::DateName, 2, 2},
    {"DB_NAME", FunctionId::DatabaseName, 0, 1}, {"DATALENGTH", FunctionId::DataLength, 1, 1},
    {"REPLICATE", FunctionId::Replicate, 2, 2}, {"STUFF", FunctionId::Stuff, 4, 4},
    {"GETUTCDATE", FunctionId::CurrentTime, -1, -1}, // refused below: the embedded server keeps local time only
}};

/** CONVERT's styles: money's 0, 1 (thousands separators) and 2 (four places); of dates 100 (mon dd yyyy hh:miAM),
 *  101 mm/dd/yyyy, 102 yyyy.mm.dd, 103 dd/mm/yyyy, 105 dd-mm-yyyy, 106 dd mon yyyy, 108 hh:mi:ss, 110 mm-dd-yyyy,
 *  111 yyyy/mm/dd, 112 yyyymmdd, 120 and 121 (ODBC canonical without and with milliseconds). */
bool isKnownStyle(int style)
{
    // A linear search through the 15 accepted style numbers.
    static constexpr int styles[] = {0, 1, 2, 100, 101, 102, 103, 105, 106, 108, 110, 111, 112, 120, 121};
    return std::find(std::begin(styles), std::end(styles), style) != std::end(styles);
}

// Only these five take an optional DISTINCT or ALL before their argument.
bool isAggregate(FunctionId id)
{
    return id == FunctionId::Count || id == FunctionId::Sum || id == FunctionId::Max || id == FunctionId::Min
        || id == FunctionId::Avg;
}

struct PartName {
    std::string_view name;
    DatePart part;
};

// Names and abbreviations of date parts, matched without regard to case. Y means DayOfYear, not
// Year, and N means Minute.
constexpr std::array<PartName, 29> partNames = {{
    {"YEAR", DatePart::Year},
    {"YY", DatePart::Year},
    {"YYYY", DatePart::Year},
    {"QUARTER", DatePart::Quarter},
    {"QQ", DatePart::Quarter},
    {"Q", DatePart::Quarter},
    {"MONTH", DatePart::Month},
    {"MM", DatePart::Month},
    {"M", DatePart::Month},
    {"DAYOFYEAR", DatePart::DayOfYear},
    {"DY", DatePart::DayOfYear},
    {"Y", DatePart::DayOfYear},
    {"DAY", DatePart::Day},
    {"DD", DatePart::Day},
    {"D", DatePart::Day},
    {"WEEK", DatePart::Week},
    {"WK", DatePart::Week},
    {"WW", DatePart::Week},
    {"WEEKDAY", DatePart::Weekday},
    {"DW", DatePart::Weekday},
    {"HOUR", DatePart::Hour},
    {"HH", DatePart::Hour},
    {"MINUTE", DatePart::Minute},
    {"MI", DatePart::Minute},
    {"N", DatePart::Minute},
    {"SECOND", DatePart::Second},
    {"SS", DatePart::Second},
    {"S", DatePart::Second},
    {"MILLISECOND", DatePart::Millisecond},
}};

} // namespace

ExprPtr Parser::parseFunction(const std::vector<std::string>& parts, SourcePos pos)
{
    expectSymbol("(");
    // A multi-part name becomes a User function named by its last part. The other parts are
    // dropped, and the argument count goes unchecked.
    if (parts.size() > 1) {
        // A function of the suite, such as INVENTORY.dbo.fn_InvReq_GetPPMP(...).
        auto function = std::make_unique<FunctionExpr>(pos, FunctionId::User, parseArguments());
        function->name = parts.back();
        return function;
    }
    // IIF is checked before the table and is rewritten as a CASE.
    if (strcasecmp(parts[0].c_str(), "IIF") == 0) {
        return parseIif(pos);
    }
    const FunctionSpec* spec = nullptr;
    // The loop scans the whole table with no early exit; since names are unique, at most one entry
    // matches.
    for (const FunctionSpec& candidate : builtins) {
        if (strcasecmp(std::string(candidate.name).c_str(), parts[0].c_str()) == 0) {
            spec = &candidate;
        }
    }
    if (!spec) {
        throw TranslateError("'" + parts[0] + "' is not a recognized built-in function name.", pos);
    }
    if (spec->minArgs < 0) {
        unsupported("the function " + parts[0], pos);
    }
    DatePart part = spec->part;
    // DATEADD, DATEPART, DATEDIFF and DATENAME take the part as their first argument unless the
    // entry fixes it, as YEAR, MONTH and DAY do. The part is read as a name, not as an expression,
    // so mm in DATEPART(mm, d) is never taken for a column.
    bool partArgument = spec->part == DatePart::None
        && (spec->id == FunctionId::DateAdd || spec->id == FunctionId::DatePart || spec->id == FunctionId::DateDiff
            || spec->id == FunctionId::DateName);
    if (partArgument) {
        Token partToken = peek();
        std::string partName = parseName();
        for (const PartName& candidate : partNames) {
            if (strcasecmp(std::string(candidate.name).c_str(), partName.c_str()) == 0) {
                part = candidate.part;
            }
        }
        if (part == DatePart::None) {
            throw TranslateError("'" + partName + "' is not a recognized date part.", partToken.pos);
        }
        expectSymbol(",");
    }
    // For an aggregate, DISTINCT sets the flag, while ALL is accepted and changes nothing.
    bool distinct = false;
    ExprList args;
    if (isAggregate(spec->id)) {
        distinct = acceptWord("DISTINCT");
        acceptWord("ALL");
    }
    // * is accepted only for COUNT, and the closing parenthesis must follow it at once.
    bool star = spec->id == FunctionId::Count && acceptSymbol("*");
    if (star) {
        expectSymbol(")");
    } else {
        args = parseArguments();
    }
    // The date part counts as an argument: DATEADD(day, 1, d) has 2 parsed arguments plus 1, which
    // is 3 and within 3..3. COUNT(*) must have exactly 0 and COUNT(x) exactly 1, so COUNT() fails
    // with "requires 1 argument(s)".
    int count = static_cast<int>(args.size()) + (partArgument ? 1 : 0);
    int minArgs = spec->id == FunctionId::Count ? (star ? 0 : 1) : spec->minArgs;
    int maxArgs = spec->id == FunctionId::Count ? minArgs : spec->maxArgs;
    if (count < minArgs || count > maxArgs) {
        // The message quotes the name as written and shows a range when the bounds differ, for
        // example "The ROUND function requires 2 to 3 argument(s)."
        throw TranslateError("The " + parts[0] + " function requires " + std::to_string(minArgs)
                + (maxArgs != minArgs ? " to " + std::to_string(maxArgs) : "") + " argument(s).",
            pos);
    }
    auto function = std::make_unique<FunctionExpr>(pos, spec->id, std::move(args));
    function->datePart = part;
    function->distinct = distinct;
    return function;
}

ExprPtr Parser::parseCastOrConvert(bool isCast, SourcePos pos)
{
    expectSymbol("(");
    ExprPtr operand;
    SqlType type;
    int style = -1;
    // CAST writes the operand first, as CAST(x AS type); CONVERT writes the type first, as
    // CONVERT(type, x[, style]).
    if (isCast) {
        operand = parseExpr();
        expectWord("AS");
        type = parseType(30);
    } else {
        type = parseType(30);
        expectSymbol(",");
        operand = parseExpr();
        if (acceptSymbol(",")) {
            Token styleToken = peek();
            // The style token is taken and turned into an integer, then refused unless it is one
            // of the known styles; a style of -1 means none was given.
            style = pinnedInteger(take());
            if (!isKnownStyle(style)) {
                unsupported("CONVERT style " + std::to_string(style), styleToken.pos);
            }
        }
    }
    expectSymbol(")");
    auto cast = std::make_unique<CastExpr>(pos, std::move(operand), type);
    cast->style = style;
    return cast;
}

ExprPtr Parser::parseIif(SourcePos pos)
{
    // IIF(c, a, b) becomes CASE WHEN c THEN a ELSE b END with no operand.
    ExprList args = parseArguments();
    if (args.size() != 3) {
        throw TranslateError("The IIF function requires 3 argument(s).", pos);
    }
    std::vector<CaseExpr::When> whens;
    whens.push_back({std::move(args[0]), std::move(args[1])});
    return std::make_unique<CaseExpr>(pos, nullptr, std::move(whens), std::move(args[2]));
}

} // namespace db::embedded::tsql
