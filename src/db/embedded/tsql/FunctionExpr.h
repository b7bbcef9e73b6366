#pragma once

#include "db/embedded/tsql/Expr.h"

#include <string>

namespace db::embedded::tsql {

/** Neutral function kinds: the parser maps T-SQL names to these, the writer prints each for SQLite. */
enum class FunctionId {
    Coalesce, // COALESCE
    IsNull, // ISNULL: the type of its first argument
    NullIf,
    CurrentTime, // GETDATE()
    LastIdentity, // @@IDENTITY, SCOPE_IDENTITY()
    RowCount, // @@ROWCOUNT
    IsNumeric,
    DateAdd, // datePart set
    DatePart, // DATEPART, YEAR, MONTH, DAY
    DateDiff,
    PatIndex,
    CharIndex,
    Substring,
    Left,
    Right,
    Space,
    LTrim,
    RTrim,
    Replace,
    Length, // LEN: ignores trailing blanks
    DataLength, // DATALENGTH: counts trailing blanks
    Replicate,
    Stuff,
    Upper,
    Lower,
    Round,
    Abs,
    Floor,
    Ceiling,
    Count, // COUNT(x), COUNT(*) has no argument
    Sum,
    Max,
    Min,
    Avg,
    Concat,
    Char,
    Str,
    DateName, // datePart set
    DatabaseName, // DB_NAME(): the default database; DB_NAME(id) as sys.databases numbers them
    User, // a function of the suite: db.dbo.fn_x(...)
};

enum class DatePart { None, Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };

/** A function call. DATEADD/DATEPART/DATEDIFF keep their first argument (the part name) in datePart. */
class FunctionExpr : public Expr {
public:
    static constexpr ExprKind nodeKind = ExprKind::Function;

    FunctionExpr(SourcePos pos, FunctionId id_, ExprList args_)
        : Expr(nodeKind, pos)
        , id(id_)
        , args(std::move(args_))
    {
    }

    FunctionId id;
    ExprList args;
    DatePart datePart = DatePart::None;
    bool distinct = false; // COUNT(DISTINCT x) and the like
    std::string name; // User: the function's own name, without database and schema
};

} // namespace db::embedded::tsql
