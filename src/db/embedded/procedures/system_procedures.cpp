// The system procedures administrators type: sp_help, sp_tables, sp_columns, sp_helpindex, sp_helptext. Each
// answers in the default database (the first attached after main) from the catalog views of tsql/CatalogViews.h.
#include "db/embedded/procedures/ProcedureList.h"

#include "db/Error.h"
#include "db/embedded/SqliteSupport.h"
#include "db/embedded/tsql/CatalogViews.h"

#include <algorithm>

namespace db::embedded::procedures {

namespace {

using db::Value;
using db::ValueType;

/** SQL Server's number for an object that is not in the database. */
constexpr int32_t noSuchObjectNumber = 15009;
/** SQL Server's number for an object that has no text, such as a table. */
constexpr int32_t noTextNumber = 15197;

std::string defaultDatabase(Context& context)
{
    return context.query("SELECT name FROM pragma_database_list WHERE seq >= 2 ORDER BY seq LIMIT 1").at(0, 0).toText();
}

/** A catalog view of the default database, as a parenthesized SQLite query. */
std::string view(const std::string& database, const char* schema, const char* name)
{
    // The routine catalog is passed only when this database has the same name as
    // kRoutinesDatabase. For any other database the catalog views are built with an empty routine
    // list.
    const auto routines
        = tsql::sameName(database, kRoutinesDatabase) ? routineCatalog() : std::vector<tsql::CatalogRoutine>{};
    // The view's SQL is wrapped in parentheses so callers can place it after FROM with an alias,
    // as in "FROM (…) AS o".
    return "(" + tsql::catalogView(schema, name, database, routines, {})->sql + ")";
}

/** The object named by an argument: 'tbX', 'dbo.tbX', '[tbX]', 'INVENTORY..tbX' (the database part is the
 *  default one; another is refused as SQL Server refuses it). */
std::string objectName(const Arguments& arguments, const std::string& database)
{
    std::string text = textArgument(arguments, 0);
    // Only the part after the last dot is kept. The first part is checked against the default
    // database only when there are two or more dots. For example, 'INVENTORY..tbX' checks
    // 'INVENTORY' and keeps 'tbX', while 'dbo.tbX' has one dot, so 'dbo' is dropped unchecked.
    if (const auto dot = text.rfind('.'); dot != std::string::npos) {
        const std::string prefix = text.substr(0, text.find('.'));
        if (text.find('.') != text.rfind('.') && !tsql::sameName(prefix, database))
            throw db::Error(noSuchObjectNumber, db::embedded::errorSource,
                "The object '" + text + "' is not in the current database '" + database + "'.");
        text = text.substr(dot + 1);
    }
    // Brackets are stripped after the qualifier is cut off. So 'dbo.[tbX]' becomes '[tbX]' and
    // then 'tbX'; a lone '[' or ']' is left as is.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    return text;
}

// Builds error 15009 with the message shown for an unknown object. It is returned rather than
// thrown, so callers write "throw noSuchObject(...)".
db::Error noSuchObject(const std::string& name, const std::string& database)
{
    return db::Error(noSuchObjectNumber, db::embedded::errorSource,
        "The object '" + name + "' does not exist in database '" + database + "' or is invalid for this operation.");
}

/** The object's row of sys.objects (name, object_id, type); empty when there is none. */
db::Recordset findObject(Context& context, const std::string& database, const std::string& name)
{
    // Matches the name without regard to case. When more than one object matches, callers read
    // only row 0.
    return context.query("SELECT o.name, o.object_id, o.type FROM " + view(database, "sys", "objects")
            + " AS o WHERE o.name = ?1 COLLATE NOCASE",
        {Value(name)});
}

db::Recordset indexesOf(Context& context, const std::string& database, const std::string& table)
{
    const std::string schema = tsql::quoteText(database);
    return context.query(
        "SELECT i.name AS index_name, 'nonclustered' || CASE WHEN i.\"unique\" THEN ', unique' ELSE '' END || CASE "
        "WHEN i.origin = 'pk' THEN ', primary key' ELSE '' END || CASE WHEN i.partial THEN ', filtered' ELSE '' END "
        "|| ' located on PRIMARY' AS index_description, (SELECT group_concat(CASE WHEN x.\"desc\" THEN x.name || "
        "'(-)' ELSE x.name END, ', ') FROM (SELECT * FROM pragma_index_xinfo(i.name, "
            + schema + ") WHERE key = 1 ORDER BY seqno) AS x) AS index_keys FROM pragma_index_list(?1, " + schema
            + ") AS i ORDER BY i.name",
        {Value(table)});
}

// Any type other than U, V or P, including FN, is reported as a scalar function.
const char* objectType(const std::string& type)
{
    return type == "U" ? "user table" : type == "V" ? "view" : type == "P" ? "stored procedure" : "scalar function";
}

} // namespace

// With no argument, returns one recordset listing all objects, ordered by type and then name. With
// a name, returns a header row followed by either parameters or columns, and then indexes for
// tables.
std::vector<db::Recordset> sp_help(Context& context, const Arguments& arguments)
{
    const std::string database = defaultDatabase(context);
    if (arguments.empty()) {
        return {context.query("SELECT o.name AS Name, 'dbo' AS Owner, CASE o.type WHEN 'U' THEN 'user table' WHEN "
                              "'V' THEN 'view' WHEN 'P' THEN 'stored procedure' ELSE 'scalar function' END AS "
                              "Object_type FROM "
            + view(database, "sys", "objects") + " AS o ORDER BY Object_type, Name")};
    }
    const std::string name = objectName(arguments, database);
    const db::Recordset found = findObject(context, database, name);
    if (found.recordCount() == 0)
        throw noSuchObject(name, database);
    const std::string type = found.at(0, 2).toText();
    // Created_datetime is always Null, because no creation time is read.
    std::vector<db::Recordset> results{
        db::Recordset({{"Name", ValueType::Text}, {"Owner", ValueType::Text}, {"Type", ValueType::Text},
                          {"Created_datetime", ValueType::DateTime}},
            {{found.at(0, 0), Value("dbo"), Value(objectType(type)), Value()}})};
    // Procedures and functions list their parameters instead of columns, and they return here, so
    // they never get an index recordset.
    if (type == "P" || type == "FN") {
        results.push_back(context.query(
            "SELECT p.PARAMETER_NAME AS Parameter_name, p.DATA_TYPE AS Type, p.CHARACTER_MAXIMUM_LENGTH AS Length, "
            "p.ORDINAL_POSITION AS Param_order FROM "
                + view(database, "INFORMATION_SCHEMA", "PARAMETERS")
                + " AS p WHERE p.SPECIFIC_NAME = ?1 COLLATE NOCASE ORDER BY p.ORDINAL_POSITION",
            {found.at(0, 0)}));
        return results;
    }
    // The join to sys.types leaves out the type named 'numeric'. If that type shares a
    // system_type_id with another type, each column still yields one row.
    results.push_back(context.query(
        "SELECT c.name AS Column_name, t.name AS Type, 'no' AS Computed, c.max_length AS Length, c.precision AS "
        "Prec, c.scale AS Scale, CASE c.is_nullable WHEN 1 THEN 'yes' ELSE 'no' END AS Nullable FROM "
            + view(database, "sys", "columns") + " AS c LEFT JOIN " + view(database, "sys", "types")
            + " AS t ON t.system_type_id = c.system_type_id AND t.name <> 'numeric' WHERE c.object_id = ?1 ORDER BY "
              "c.column_id",
        {found.at(0, 1)}));
    // The index recordset is added only for user tables that have at least one index. A table
    // without indexes gives two recordsets.
    if (type == "U") {
        db::Recordset indexes = indexesOf(context, database, found.at(0, 0).toText());
        if (indexes.recordCount() > 0)
            results.push_back(std::move(indexes));
    }
    return results;
}

std::vector<db::Recordset> sp_tables(Context& context, const Arguments& arguments)
{
    const std::string database = defaultDatabase(context);
    // With no argument the pattern is '%', which matches every name. Sorting by columns 4 and 3
    // lists all TABLE rows before VIEW rows, each group by name.
    const std::string pattern = arguments.empty() ? "%" : textArgument(arguments, 0);
    return {context.query("SELECT t.TABLE_CATALOG AS TABLE_QUALIFIER, t.TABLE_SCHEMA AS TABLE_OWNER, t.TABLE_NAME, "
                          "CASE t.TABLE_TYPE WHEN 'VIEW' THEN 'VIEW' ELSE 'TABLE' END AS TABLE_TYPE, NULL AS REMARKS "
                          "FROM "
            + view(database, "INFORMATION_SCHEMA", "TABLES") + " AS t WHERE t.TABLE_NAME LIKE ?1 ORDER BY 4, 3",
        {Value(pattern)})};
}

std::vector<db::Recordset> sp_columns(Context& context, const Arguments& arguments)
{
    const std::string database = defaultDatabase(context);
    // There is no existence check here, so an unknown table yields an empty recordset rather than
    // error 15009. PRECISION is the character length when it is set, otherwise the numeric
    // precision.
    return {context.query(
        "SELECT c.TABLE_CATALOG AS TABLE_QUALIFIER, c.TABLE_SCHEMA AS TABLE_OWNER, c.TABLE_NAME, c.COLUMN_NAME, "
        "c.DATA_TYPE AS TYPE_NAME, coalesce(c.CHARACTER_MAXIMUM_LENGTH, c.NUMERIC_PRECISION) AS PRECISION, "
        "c.NUMERIC_SCALE AS SCALE, CASE c.IS_NULLABLE WHEN 'YES' THEN 1 ELSE 0 END AS NULLABLE, c.ORDINAL_POSITION, "
        "c.IS_NULLABLE FROM "
            + view(database, "INFORMATION_SCHEMA", "COLUMNS")
            + " AS c WHERE c.TABLE_NAME = ?1 COLLATE NOCASE ORDER BY c.ORDINAL_POSITION",
        {Value(objectName(arguments, database))})};
}

std::vector<db::Recordset> sp_helpindex(Context& context, const Arguments& arguments)
{
    const std::string database = defaultDatabase(context);
    const std::string name = objectName(arguments, database);
    const db::Recordset found = findObject(context, database, name);
    // Views and routines are refused with the same 'does not exist' error as missing names,
    // because only user tables (type U) pass.
    if (found.recordCount() == 0 || found.at(0, 2).toText() != "U")
        throw noSuchObject(name, database);
    return {indexesOf(context, database, found.at(0, 0).toText())};
}

// Answers with one Text column and one row per line. Built-in routines get three generated lines,
// and views get their stored definition.
std::vector<db::Recordset> sp_helptext(Context& context, const Arguments& arguments)
{
    const std::string database = defaultDatabase(context);
    const std::string name = objectName(arguments, database);
    std::vector<db::Recordset::Row> lines;
    const auto line = [&lines](const std::string& text) { lines.push_back({Value(text)}); };
    const auto builtIn = [&](const std::string& kind, std::string_view realName, std::string_view parameters,
                             std::string_view description) {
        line("-- " + std::string(realName) + " is built into the embedded server (C++): it has no T-SQL text.");
        line("-- " + std::string(description));
        line("CREATE " + kind + " dbo." + std::string(realName) + (parameters.empty() ? "" : " ")
            + std::string(parameters));
    };
    const db::Recordset found = findObject(context, database, name);
    const std::string type = found.recordCount() > 0 ? found.at(0, 2).toText() : std::string();
    // Names of system procedures are checked before the catalog type, so such a name is answered
    // as built in even when the catalog also lists an object under it.
    if (const SystemProcedure* system = findSystemProcedure(name)) {
        builtIn("PROCEDURE", system->name, system->parameters, system->description);
    } else if (type == "P") {
        const Procedure* procedure = findProcedure(name);
        builtIn("PROCEDURE", procedure->name, procedure->parameters, procedure->description);
    } else if (type == "FN") {
        const ScalarFunction* function = findFunction(name);
        builtIn("FUNCTION", function->name, function->parameters, function->description);
    } else if (type == "V") {
        const std::string text
            = context
                  .query("SELECT v.VIEW_DEFINITION FROM " + view(database, "INFORMATION_SCHEMA", "VIEWS")
                          + " AS v WHERE v.TABLE_NAME = ?1 COLLATE NOCASE",
                      {found.at(0, 0)})
                  .at(0, 0)
                  .toText();
        // Splits the definition at each newline. For "A\nB", the first newline is at 1, giving "A"
        // and start 2; npos is then clamped to 3, giving "B". A trailing newline adds no empty
        // row, and an empty definition gives no rows.
        for (std::size_t start = 0; start < text.size();) {
            const auto end = std::min(text.find('\n', start), text.size());
            line(text.substr(start, end - start));
            start = end + 1;
        }
    } else if (type == "U") {
        // Tables exist but have no text, so they get error 15197 rather than the not-found error.
        throw db::Error(noTextNumber, db::embedded::errorSource, "There is no text for object '" + name + "'.");
    } else {
        throw noSuchObject(name, database);
    }
    return {db::Recordset({{"Text", ValueType::Text}}, std::move(lines))};
}

} // namespace db::embedded::procedures
