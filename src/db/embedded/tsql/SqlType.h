#pragma once

#include <string>
#include <string_view>

namespace db::embedded::tsql {

/** What the translator knows of a value's type before running the statement. */
enum class TypeKind {
    Unknown, // decided at run time (a `?` parameter, a column of unknown type)
    Null, // the NULL literal
    Text, // char, varchar, nvarchar, text
    Integer, // int, smallint, tinyint, bigint
    Bit, // bit: 0/1, read back as a Boolean
    Float, // float, real
    Money, // money, smallmoney: four decimals
    Decimal, // decimal(p, s), numeric(p, s)
    DateTime, // datetime, smalldatetime, datetime2: ISO text "yyyy-MM-dd HH:mm:ss.zzz"
    Date, // date: ISO text at midnight
};

/** A static type: kind plus length (text; 8 marks bigint), scale (decimal, money) and precision (exact numbers: the
 *  digits a value may have, 10 for int); -1 when not given. */
struct SqlType {
    TypeKind kind = TypeKind::Unknown;
    int length = -1;
    int scale = -1;
    int precision = -1;
    bool fixedLength = false; // char(n), nchar(n): padded with blanks to its length

    bool isText() const { return kind == TypeKind::Text; }
    bool isNumeric() const;
    bool isDateTime() const { return kind == TypeKind::DateTime || kind == TypeKind::Date; }
    /** Text, Unknown or Null: a value that compares as text when both sides are text. */
    bool maybeText() const { return kind == TypeKind::Text || kind == TypeKind::Unknown || kind == TypeKind::Null; }

    static SqlType text(int length = -1) { return {TypeKind::Text, length, -1, -1}; }
    static SqlType of(TypeKind kind) { return {kind, -1, -1, -1}; }
    static SqlType decimal(int precision, int scale) { return {TypeKind::Decimal, -1, scale, precision}; }
};

/** The static type of a declared column type such as "varchar(50)", "money" or "decimal(16,4)"; Unknown for a
 *  name that is not a SQL Server type. */
SqlType typeFromDeclaration(std::string_view declared);

/** The SQL Server name of a type kind, for messages ("varchar", "int", "datetime"). */
std::string typeName(const SqlType& type);

} // namespace db::embedded::tsql
