// The catalog views of SQL Server, served from each database's own SQLite schema (sqlite_master and the table,
// index and column pragmas). object_id is the object's row in sqlite_master; procedures and functions, which are
// part of the server rather than of the file, are numbered from kRoutineIds.
#include "db/embedded/tsql/CatalogViews.h"

#include <array>
#include <functional>

namespace db::embedded::tsql {

namespace {

// The routine at index i of the routine list gets object_id kRoutineIds + i, so the third is
// 1000002; tables and views use their sqlite_master rowid instead.
constexpr int kRoutineIds = 1'000'000;

/** What SQL Server says of a type: its number in sys.types, bytes, precision and scale. */
struct TypeFacts {
    // name is the lower-case base name matched against a column's c."base", and id is its
    // system_type_id. For char types, maxLength() computes the length from the declared type, and
    // for decimal and numeric it also computes precision and scale, so the table's values for
    // those show only in sys.types.
    const char* name;
    int id;
    int maxLength;
    int precision;
    int scale;
};

// A character type's length and a decimal's precision and scale come from the declared type.
constexpr std::array<TypeFacts, 21> typeFacts = {{
    {"bit", 104, 1, 1, 0},
    {"tinyint", 48, 1, 3, 0},
    {"smallint", 52, 2, 5, 0},
    {"int", 56, 4, 10, 0},
    {"bigint", 127, 8, 19, 0},
    {"real", 59, 4, 24, 0},
    {"float", 62, 8, 53, 0},
    {"smallmoney", 122, 4, 10, 4},
    {"money", 60, 8, 19, 4},
    {"decimal", 106, 9, 18, 0},
    {"numeric", 108, 9, 18, 0},
    {"date", 40, 3, 10, 0},
    {"smalldatetime", 58, 4, 16, 0},
    {"datetime", 61, 8, 23, 3},
    {"datetime2", 42, 8, 27, 7},
    {"char", 175, 8000, 0, 0},
    {"varchar", 167, 8000, 0, 0},
    {"nchar", 239, 8000, 0, 0},
    {"nvarchar", 231, 8000, 0, 0},
    {"text", 35, 16, 0, 0},
    {"ntext", 99, 16, 0, 0},
}};

/** CASE base WHEN 'bit' THEN … END over the types, with fact giving each type's value; NULL for another type. */
std::string byType(const std::function<int(const TypeFacts&)>& fact)
{
    // Reads c."base", so this SQL works only inside a query whose row alias c comes from
    // columns().
    std::string sql = "CASE c.\"base\"";
    for (const TypeFacts& type : typeFacts) {
        sql += " WHEN '" + std::string(type.name) + "' THEN " + std::to_string(fact(type));
    }
    // SQLite INTEGER declarations lower-case to 'integer' and take the int entry at index 3: id
    // 56, maxLength 4. With no ELSE, any other base, such as 'blob', yields NULL.
    return sql + " WHEN 'integer' THEN " + std::to_string(fact(typeFacts[3])) + " END";
}

// The declared type split into its name in lower case and its first and second number: decimal(9,2) → decimal, 9, 2.
const std::string kN1 = "CAST(c.\"args\" AS INTEGER)";
// The second number after the comma, or 0 without one. For args "9, 2", instr gives 2, substr from
// 3 gives " 2", and trim and CAST give 2. kN1 gets 9 from the same text because CAST keeps the
// leading digits.
const std::string kN2
    = "(CASE WHEN instr(c.\"args\", ',') > 0 THEN CAST(trim(substr(c.\"args\", instr(c.\"args\", ',') "
      "+ 1)) AS INTEGER) ELSE 0 END)";
// Decimal precision, 18 when no first number is given or it is 0: decimal gives 18, decimal(9,2)
// gives 9.
const std::string kPrecision = "(CASE WHEN " + kN1 + " > 0 THEN " + kN1 + " ELSE 18 END)";

std::string maxLength()
{
    // Character length: 'max' gives -1, a number gives itself, and no number gives 1, so a bare
    // char counts as char(1).
    const std::string length
        = "CASE WHEN lower(c.\"args\") = 'max' THEN -1 WHEN " + kN1 + " > 0 THEN " + kN1 + " ELSE 1 END";
    // Byte count. The n-types double the length, so nchar(10) gives 20. Decimal and numeric map
    // precision to storage bytes: 1–9 gives 5, 10–19 gives 9, 20–28 gives 13, and more gives 17,
    // so decimal(12,2) and plain decimal (18) both give 9. Other types read the table.
    return "CASE WHEN c.\"base\" IN ('char', 'varchar') THEN " + length
        + " WHEN c.\"base\" IN ('nchar', 'nvarchar') THEN 2 * (" + length
        + ") WHEN c.\"base\" IN ('decimal', 'numeric') THEN CASE WHEN " + kPrecision + " <= 9 THEN 5 WHEN " + kPrecision
        + " <= 19 THEN 9 WHEN " + kPrecision + " <= 28 THEN 13 ELSE 17 END ELSE "
        + byType([](const TypeFacts& t) { return t.maxLength; }) + " END";
}

std::string precision()
{
    // Only decimal and numeric read their declared precision; character types get 0 from the
    // table.
    return "CASE WHEN c.\"base\" IN ('decimal', 'numeric') THEN " + kPrecision + " ELSE "
        + byType([](const TypeFacts& t) { return t.precision; }) + " END";
}

std::string scale()
{
    // Through kN2, decimal(9,2) gives scale 2 and decimal(9) gives 0; datetime gets 3 from the
    // table.
    return "CASE WHEN c.\"base\" IN ('decimal', 'numeric') THEN " + kN2 + " ELSE "
        + byType([](const TypeFacts& t) { return t.scale; }) + " END";
}

/** The tables and views of a database: object_id, name, kind ('table' or 'view'), definition. */
std::string objects(const std::string& database)
{
    // object_id is the sqlite_master rowid. The ESCAPE makes '_' literal, since in LIKE it
    // otherwise matches any one character, so only names starting with sqlite_ are dropped. Rows
    // of other types, such as indexes and triggers, are left out.
    return "(SELECT m.rowid AS \"object_id\", m.\"name\" AS \"name\", m.\"type\" AS \"kind\", m.\"sql\" AS "
           "\"definition\" FROM "
        + quoteName(database)
        + ".\"sqlite_master\" AS m WHERE m.\"type\" IN ('table', 'view') AND m.\"name\" NOT LIKE 'sqlite\\_%' "
          "ESCAPE '\\')";
}

/** Every column of the tables and views: the object's columns, the column's, and its declared type split. */
std::string columns(const std::string& database)
{
    return "(SELECT o.\"object_id\", o.\"name\" AS \"table_name\", o.\"kind\", p.\"cid\" + 1 AS \"column_id\", "
           "p.\"name\" AS \"name\", p.\"notnull\" AS \"notnull\", "
           "lower(trim(CASE WHEN instr(p.\"type\", '(') > 0 THEN substr(p.\"type\", 1, instr(p.\"type\", '(') - 1) "
           "ELSE p.\"type\" END)) AS \"base\", "
           "CASE WHEN instr(p.\"type\", '(') > 0 THEN trim(substr(p.\"type\", instr(p.\"type\", '(') + 1, "
           "instr(p.\"type\", ')') - instr(p.\"type\", '(') - 1)) ELSE '' END AS \"args\" FROM "
        + objects(database) + " AS o JOIN pragma_table_info(o.\"name\", " + quoteText(database) + ") AS p)";
}

/** A VALUES list as a table (SQLite names its columns column1, column2 …); rows must not be empty. */
std::string values(const std::vector<std::vector<std::string>>& rows)
{
    // Each cell is SQL text the caller has already quoted: rows {'a', 1} and {'b', 2} give (VALUES
    // ('a', 1), ('b', 2)). Empty rows would give "(VALUES )", which the callers avoid.
    std::string sql = "(VALUES ";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        sql += r ? ", (" : "(";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            sql += (c ? ", " : "") + rows[r][c];
        }
        sql += ')';
    }
    return sql + ')';
}

/** The routines as a table: object_id, name, is_function, result_type, description (column1 … column5). */
std::string routineRows(const std::vector<CatalogRoutine>& routines)
{
    if (routines.empty()) {
        // With no routines, a query with the same five column names that returns no rows, so views
        // reading column1 … column5 still work.
        return "(SELECT 0 AS column1, '' AS column2, 0 AS column3, '' AS column4, '' AS column5 WHERE 0)";
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const CatalogRoutine& r = routines[i];
        // object_id follows list position; is_function is the literal 1 or 0 that routinesOf
        // compares against.
        rows.push_back({std::to_string(kRoutineIds + static_cast<int>(i)), quoteText(r.name), r.isFunction ? "1" : "0",
            quoteText(r.resultType), quoteText(r.description)});
    }
    return values(rows);
}

/** The routines' parameters: routine name, position, name, declared type (column1 … column4). */
std::string parameterRows(const std::vector<CatalogRoutine>& routines)
{
    std::vector<std::vector<std::string>> rows;
    for (const CatalogRoutine& r : routines) {
        for (std::size_t i = 0; i < r.parameters.size(); ++i) {
            // Parameters are numbered from 1 within each routine and keyed by the routine's name.
            rows.push_back({quoteText(r.name), std::to_string(i + 1), quoteText(r.parameters[i].name),
                quoteText(r.parameters[i].declaredType)});
        }
    }
    if (rows.empty()) {
        // Same empty-table shape as routineRows when no routine has parameters.
        return "(SELECT '' AS column1, 0 AS column2, '' AS column3, '' AS column4 WHERE 0)";
    }
    return values(rows);
}

ColumnInfo text(const char* name) { return {name, SqlType::text(128)}; }
ColumnInfo integer(const char* name) { return {name, SqlType::of(TypeKind::Integer)}; }
ColumnInfo bit(const char* name) { return {name, SqlType::of(TypeKind::Bit)}; }
ColumnInfo dateTime(const char* name) { return {name, SqlType::of(TypeKind::DateTime)}; }

/** The columns every sys object view starts with. */
std::vector<ColumnInfo> objectColumns()
{
    // Listed in the order of objectSelect's select list, which every view using these columns
    // pairs them with.
    return {text("name"), integer("object_id"), integer("schema_id"), integer("parent_object_id"), text("type"),
        text("type_desc"), dateTime("create_date"), dateTime("modify_date"), bit("is_ms_shipped")};
}

/** The select list of objectColumns for objects of one kind; SQLite keeps no creation dates. */
std::string objectSelect(const std::string& name, const std::string& id, const char* type, const char* typeDesc)
{
    // Every object reports schema_id 1, no parent, not shipped, and NULL dates; type and typeDesc
    // are written between quotes as given.
    return "SELECT " + name + " AS \"name\", " + id + " AS \"object_id\", 1 AS \"schema_id\", 0 AS "
        + "\"parent_object_id\", '" + type + "' AS \"type\", '" + typeDesc
        + "' AS \"type_desc\", NULL AS \"create_date\", NULL AS \"modify_date\", 0 AS \"is_ms_shipped\"";
}

std::string tablesOf(const std::string& database, const char* kind, const char* type, const char* typeDesc)
{
    // kind is 'table' or 'view', matching sqlite_master's type column.
    return objectSelect("o.\"name\"", "o.\"object_id\"", type, typeDesc) + " FROM " + objects(database)
        + " AS o WHERE o.\"kind\" = '" + kind + "'";
}

std::string routinesOf(
    const std::vector<CatalogRoutine>& routines, const char* isFunction, const char* type, const char* typeDesc)
{
    // column1 is the object_id, column2 the name, and column3 the is_function flag that isFunction
    // ("0" or "1") selects.
    return objectSelect("r.column2", "r.column1", type, typeDesc) + " FROM " + routineRows(routines)
        + " AS r WHERE r.column3 = " + isFunction;
}

// Each view is built for one database; a name it does not serve gives nullopt.
std::optional<CatalogView> informationSchema(
    const std::string& name, const std::string& database, const std::vector<CatalogRoutine>& routines)
{
    // Every row names the database as its catalog and dbo as its schema.
    const std::string catalog = quoteText(database) + " AS \"TABLE_CATALOG\", 'dbo' AS \"TABLE_SCHEMA\", ";
    if (sameName(name, "TABLES")) {
        return CatalogView{"SELECT " + catalog
                + "o.\"name\" AS \"TABLE_NAME\", CASE o.\"kind\" WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END "
                  "AS \"TABLE_TYPE\" FROM "
                + objects(database) + " AS o",
            {text("TABLE_CATALOG"), text("TABLE_SCHEMA"), text("TABLE_NAME"), text("TABLE_TYPE")}};
    }
    if (sameName(name, "VIEWS")) {
        return CatalogView{"SELECT " + catalog
                + "o.\"name\" AS \"TABLE_NAME\", o.\"definition\" AS \"VIEW_DEFINITION\", 'NONE' AS "
                  "\"CHECK_OPTION\", 'NO' AS \"IS_UPDATABLE\" FROM "
                + objects(database) + " AS o WHERE o.\"kind\" = 'view'",
            {text("TABLE_CATALOG"), text("TABLE_SCHEMA"), text("TABLE_NAME"), {"VIEW_DEFINITION", SqlType::text()},
                text("CHECK_OPTION"), text("IS_UPDATABLE")}};
    }
    // CHARACTER_MAXIMUM_LENGTH is set only for bases ending in char, through maxLength():
    // varchar(20) gives 20. Precision and scale are set only when precision() is above 0 and the
    // base is no date type. So int gives 10 and 0, decimal(9,2) gives 9 and 2, and varchar and
    // datetime give NULL.
    if (sameName(name, "COLUMNS")) {
        return CatalogView{"SELECT " + catalog
                + "c.\"table_name\" AS \"TABLE_NAME\", c.\"name\" AS \"COLUMN_NAME\", c.\"column_id\" AS "
                  "\"ORDINAL_POSITION\", CASE WHEN c.\"notnull\" THEN 'NO' ELSE 'YES' END AS \"IS_NULLABLE\", "
                  "c.\"base\" AS \"DATA_TYPE\", CASE WHEN c.\"base\" LIKE '%char' THEN "
                + maxLength() + " END AS \"CHARACTER_MAXIMUM_LENGTH\", CASE WHEN " + precision()
                + " > 0 AND c.\"base\" NOT LIKE '%date%' THEN " + precision()
                + " END AS \"NUMERIC_PRECISION\", CASE WHEN " + precision()
                + " > 0 AND c.\"base\" NOT LIKE '%date%' THEN " + scale() + " END AS \"NUMERIC_SCALE\" FROM "
                + columns(database) + " AS c",
            {text("TABLE_CATALOG"), text("TABLE_SCHEMA"), text("TABLE_NAME"), text("COLUMN_NAME"),
                integer("ORDINAL_POSITION"), {"IS_NULLABLE", SqlType::text(3)}, text("DATA_TYPE"),
                integer("CHARACTER_MAXIMUM_LENGTH"), integer("NUMERIC_PRECISION"), integer("NUMERIC_SCALE")}};
    }
    const std::string specific = quoteText(database) + " AS \"SPECIFIC_CATALOG\", 'dbo' AS \"SPECIFIC_SCHEMA\", ";
    // DATA_TYPE is NULL for procedures, whose resultType is empty, through NULLIF;
    // ROUTINE_DEFINITION carries the routine's description.
    if (sameName(name, "ROUTINES")) {
        return CatalogView{"SELECT " + specific + "r.column2 AS \"SPECIFIC_NAME\", " + quoteText(database)
                + " AS \"ROUTINE_CATALOG\", 'dbo' AS \"ROUTINE_SCHEMA\", r.column2 AS \"ROUTINE_NAME\", CASE "
                  "r.column3 WHEN 1 THEN 'FUNCTION' ELSE 'PROCEDURE' END AS \"ROUTINE_TYPE\", NULLIF(r.column4, '') "
                  "AS \"DATA_TYPE\", 'EXTERNAL' AS \"ROUTINE_BODY\", r.column5 AS \"ROUTINE_DEFINITION\", NULL AS "
                  "\"CREATED\", NULL AS \"LAST_ALTERED\" FROM "
                + routineRows(routines) + " AS r",
            {text("SPECIFIC_CATALOG"), text("SPECIFIC_SCHEMA"), text("SPECIFIC_NAME"), text("ROUTINE_CATALOG"),
                text("ROUTINE_SCHEMA"), text("ROUTINE_NAME"), text("ROUTINE_TYPE"), text("DATA_TYPE"),
                text("ROUTINE_BODY"), {"ROUTINE_DEFINITION", SqlType::text()}, dateTime("CREATED"),
                dateTime("LAST_ALTERED")}};
    }
    // DATA_TYPE is the lower-cased text before '('. The length casts the text after '(', where
    // CAST keeps the leading digits: varchar(20) gives 20, decimal(9,2) gives 9, and int gives
    // NULL. Every parameter reports mode IN.
    if (sameName(name, "PARAMETERS")) {
        return CatalogView{"SELECT " + specific
                + "p.column1 AS \"SPECIFIC_NAME\", p.column2 AS \"ORDINAL_POSITION\", 'IN' AS \"PARAMETER_MODE\", "
                  "'NO' AS \"IS_RESULT\", p.column3 AS \"PARAMETER_NAME\", lower(CASE WHEN instr(p.column4, '(') > 0 "
                  "THEN substr(p.column4, 1, instr(p.column4, '(') - 1) ELSE p.column4 END) AS \"DATA_TYPE\", CASE "
                  "WHEN instr(p.column4, '(') > 0 THEN CAST(substr(p.column4, instr(p.column4, '(') + 1) AS INTEGER) "
                  "END AS \"CHARACTER_MAXIMUM_LENGTH\" FROM "
                + parameterRows(routines) + " AS p",
            {text("SPECIFIC_CATALOG"), text("SPECIFIC_SCHEMA"), text("SPECIFIC_NAME"), integer("ORDINAL_POSITION"),
                text("PARAMETER_MODE"), text("IS_RESULT"), text("PARAMETER_NAME"), text("DATA_TYPE"),
                integer("CHARACTER_MAXIMUM_LENGTH")}};
    }
    return std::nullopt;
}

std::optional<CatalogView> sys(const std::string& name, const std::string& database,
    const std::vector<CatalogRoutine>& routines, const std::vector<std::string>& databases)
{
    if (sameName(name, "tables")) {
        return CatalogView{tablesOf(database, "table", "U", "USER_TABLE"), objectColumns()};
    }
    if (sameName(name, "views")) {
        return CatalogView{tablesOf(database, "view", "V", "VIEW"), objectColumns()};
    }
    if (sameName(name, "procedures")) {
        return CatalogView{routinesOf(routines, "0", "P", "SQL_STORED_PROCEDURE"), objectColumns()};
    }
    // Functions take type FN and SQL_SCALAR_FUNCTION here, and procedures take P.
    if (sameName(name, "objects")) {
        return CatalogView{tablesOf(database, "table", "U", "USER_TABLE") + " UNION ALL "
                + tablesOf(database, "view", "V", "VIEW") + " UNION ALL "
                + routinesOf(routines, "0", "P", "SQL_STORED_PROCEDURE") + " UNION ALL "
                + routinesOf(routines, "1", "FN", "SQL_SCALAR_FUNCTION"),
            objectColumns()};
    }
    if (sameName(name, "columns")) {
        // system_type_id and user_type_id share one CASE, so a declared type missing from
        // typeFacts, other than INTEGER, gives NULL for both.
        const std::string type = byType([](const TypeFacts& t) { return t.id; });
        return CatalogView{"SELECT c.\"object_id\", c.\"name\", c.\"column_id\", " + type + " AS \"system_type_id\", "
                + type + " AS \"user_type_id\", " + maxLength() + " AS \"max_length\", " + precision()
                + " AS \"precision\", " + scale()
                + " AS \"scale\", CASE WHEN c.\"notnull\" THEN 0 ELSE 1 END AS \"is_nullable\", 0 AS "
                  "\"is_identity\", 0 AS \"is_computed\" FROM "
                + columns(database) + " AS c",
            {integer("object_id"), text("name"), integer("column_id"), integer("system_type_id"),
                integer("user_type_id"), integer("max_length"), integer("precision"), integer("scale"),
                bit("is_nullable"), bit("is_identity"), bit("is_computed")}};
    }
    if (sameName(name, "types")) {
        // One row per typeFacts entry with the table's values as they stand, so varchar shows 8000
        // and decimal precision 18; 'integer' has no row.
        std::vector<std::vector<std::string>> rows;
        for (const TypeFacts& t : typeFacts) {
            rows.push_back({quoteText(t.name), std::to_string(t.id), std::to_string(t.maxLength),
                std::to_string(t.precision), std::to_string(t.scale)});
        }
        return CatalogView{"SELECT t.column1 AS \"name\", t.column2 AS \"system_type_id\", t.column2 AS "
                           "\"user_type_id\", 4 AS \"schema_id\", t.column3 AS \"max_length\", t.column4 AS "
                           "\"precision\", t.column5 AS \"scale\", 1 AS \"is_nullable\", 0 AS \"is_user_defined\" "
                           "FROM "
                + values(rows) + " AS t",
            {text("name"), integer("system_type_id"), integer("user_type_id"), integer("schema_id"),
                integer("max_length"), integer("precision"), integer("scale"), bit("is_nullable"),
                bit("is_user_defined")}};
    }
    // index_id counts the table's indexes with a smaller name and adds 1, so ids follow name
    // order: indexes a and b get 1 and 2. Every index is reported as nonclustered; origin 'pk'
    // marks the primary key and 'u' a unique constraint.
    if (sameName(name, "indexes")) {
        // The primary key of a table that has its own rowid is an index named sqlite_autoindex_… in SQLite.
        return CatalogView{
            "SELECT o.\"object_id\", i.\"name\", 1 + (SELECT COUNT(*) FROM pragma_index_list(o.\"name\", "
                + quoteText(database)
                + ") AS e WHERE e.\"name\" < i.\"name\") AS \"index_id\", 2 AS \"type\", 'NONCLUSTERED' AS "
                  "\"type_desc\", i.\"unique\" AS \"is_unique\", i.\"origin\" = 'pk' AS \"is_primary_key\", "
                  "i.\"origin\" = 'u' AS \"is_unique_constraint\", i.\"partial\" AS \"has_filter\" FROM "
                + objects(database) + " AS o JOIN pragma_index_list(o.\"name\", " + quoteText(database)
                + ") AS i WHERE o.\"kind\" = 'table'",
            {integer("object_id"), text("name"), integer("index_id"), integer("type"), text("type_desc"),
                bit("is_unique"), bit("is_primary_key"), bit("is_unique_constraint"), bit("has_filter")}};
    }
    if (sameName(name, "databases")) {
        std::vector<std::vector<std::string>> rows;
        // database_id is the 1-based position in databases, so the first database gets 1.
        for (std::size_t i = 0; i < databases.size(); ++i) {
            rows.push_back({quoteText(databases[i]), std::to_string(i + 1)});
        }
        return CatalogView{"SELECT d.column1 AS \"name\", d.column2 AS \"database_id\", NULL AS \"create_date\", "
                           "'ONLINE' AS \"state_desc\", 0 AS \"is_read_only\" FROM "
                + values(rows) + " AS d",
            {text("name"), integer("database_id"), dateTime("create_date"), text("state_desc"), bit("is_read_only")}};
    }
    return std::nullopt;
}

} // namespace

// Dispatches on the schema; a schema other than INFORMATION_SCHEMA or sys, or a view name neither
// serves, gives nullopt.
std::optional<CatalogView> catalogView(const std::string& schema, const std::string& name, const std::string& database,
    const std::vector<CatalogRoutine>& routines, const std::vector<std::string>& databases)
{
    if (sameName(schema, "INFORMATION_SCHEMA")) {
        return informationSchema(name, database, routines);
    }
    if (sameName(schema, "sys")) {
        return sys(name, database, routines, databases);
    }
    return std::nullopt;
}

} // namespace db::embedded::tsql
