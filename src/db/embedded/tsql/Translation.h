#pragma once

#include "db/embedded/tsql/SqlType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace db::embedded::tsql {

enum class ParamSourceKind {
    Literal, // a literal lifted out of the statement text: TranslatedBatch::literals[index]
    Positional, // the index-th `?` of the batch (from 0)
    Variable, // the current value of a batch variable (variable = its lower-case name with @)
    RowCount, // @@ROWCOUNT: the rows of the batch's last statement
};

/** Where the value of one SQLite parameter comes from. */
struct ParamSource {
    ParamSourceKind kind = ParamSourceKind::Literal;
    int index = -1;
    std::string variable;

    bool operator==(const ParamSource&) const = default;
};

/** A result column as SQL Server names it (alias, else the column's name, else empty) and its static type, which
 *  tells how to read the stored value back (bit as Boolean, datetime from its ISO text). */
struct ResultColumn {
    std::string name;
    SqlType type;
};

enum class StepKind {
    Statement, // run sql; returnsRows tells a query from INSERT/UPDATE/DELETE
    Declare, // create variable, Null, of variableType
    Assign, // run sql (one row, one column) and store the value in variable
    Call, // call database.procedure; the arguments are the row of sql (no sql: no arguments)
    Use, // make database the connection's default database
};

/** One executable step of a translated batch. sql uses numbered parameters ?1, ?2, ...; params[i] gives the value
 *  of ?(i+1). */
struct Step {
    StepKind kind = StepKind::Statement;
    std::string sql;
    std::vector<ParamSource> params;
    bool returnsRows = false;
    std::vector<ResultColumn> columns;
    std::string variable; // Declare, Assign: lower-case, with @
    SqlType variableType;
    std::string database; // Call, Use: the database as configured (e.g. INVENTORY)
    std::string procedure;
};

/** The translation of one statement shape; shared by every statement text of that shape. */
struct Translation {
    std::vector<Step> steps;
    int parameterCount = 0; // `?` placeholders of the batch
    /** Literal slots written into the SQL itself (ORDER BY positions, type lengths) and their texts: a cached
     *  translation serves another text only when these literals are the same. */
    std::vector<std::pair<int, std::string>> pinned;
};

enum class LiteralKind { Text, Integer, Real };

/** A literal of the statement text, to bind where a step names it. */
struct Literal {
    LiteralKind kind = LiteralKind::Text;
    std::string text; // Text: the value, quotes removed; numbers: as written
    int64_t integer = 0;
    double real = 0;
};

/** A translated batch: the (shared, cached) translation and this text's literals. */
struct TranslatedBatch {
    std::shared_ptr<const Translation> translation;
    std::vector<Literal> literals;
};

} // namespace db::embedded::tsql
