#pragma once

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/Catalog.h"
#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/Parser.h"
#include "db/embedded/tsql/QueryNode.h"
#include "db/embedded/tsql/SqlType.h"
#include "db/embedded/tsql/Translation.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace db::embedded::tsql {

class ColumnRefExpr;
struct GroupedJoin;
class FunctionExpr;
class OperatorExpr;
class SelectNode;
class UnionNode;
class JoinRef;
class InsertStatement;
class UpdateStatement;
class DeleteStatement;
class DeclareStatement;
class SetVariableStatement;
class ExecStatement;
class SelectStatement;
class CreateTableStatement;
class DropTableStatement;
class TransactionStatement;

/** Which databases exist, which one unqualified names refer to, and whether CREATE and DROP may run. */
struct DatabaseSettings {
    std::vector<std::string> databases; // T-SQL names, attached in SQLite under the same names
    std::string defaultDatabase;
    bool allowSchemaChanges = false;
};

/** A named, typed column of a source or of a query's result. */
struct ColumnInfo {
    std::string name;
    SqlType type;
};

struct Scope;

/** A grouped query joined on its group key and written without the join (GroupedJoins.h): its columns are
 *  correlated aggregates over the rows whose key equals outerKey. */
struct CorrelatedGroup {
    const SelectNode* query = nullptr;
    std::string outerKey; // SQLite SQL of the outer side of the join's equality
    SqlType outerKeyType;
    const Scope* parent = nullptr; // what the grouped query sees, as a derived table
};

/** A source of a FROM clause as column references see it. */
struct SourceInfo {
    std::string name; // alias, else the table's name
    std::vector<ColumnInfo> columns;
    const CorrelatedGroup* group = nullptr; // set when the source is written as correlated aggregates
};

/** The names visible at one level of a query; parent is the enclosing query (for correlated subqueries). */
/** An ORDER BY item: an item of the select list, or an expression of the query's own scope. */
struct OrderKey {
    int output = -1; // the select-list item it names, by name or position
    std::string sql; // as the ORDER BY writes it
};

struct Scope {
    const Scope* parent = nullptr;
    std::vector<SourceInfo> sources;
    const std::vector<ColumnInfo>* outputs = nullptr; // the select list, which ORDER BY may name
    const std::vector<std::string>* distinctItems = nullptr; // SQL of a SELECT DISTINCT's items: all ORDER BY may use
};

/** What a query is planned for: its whole result, or its first rows (a result read as a grid scrolls). */
enum class Plan { WholeResult, FirstRows };

/** Why a value is converted to a type: CAST truncates text, storing into a column refuses text that is too long. */
enum class ConversionPurpose { Cast, Store, Assign };

/** Prints a parsed batch as SQLite steps: the node-kind → SQLite table of the dialect. */
class Writer {
public:
    Writer(Catalog& catalog, const DatabaseSettings& settings, Plan plan = Plan::WholeResult);

    /** Translates every statement; throws TranslateError for names that do not resolve or unsupported forms. */
    Translation write(const ParsedBatch& batch);

    // Steps (write_batch.cpp, write_insert.cpp, write_update.cpp, write_delete.cpp).
    void writeSelectStatement(const SelectStatement& statement);
    void writeInsert(const InsertStatement& statement);
    void writeUpdate(const UpdateStatement& statement);
    void writeDelete(const DeleteStatement& statement);
    void writeDeclare(const DeclareStatement& statement);
    void writeSetVariable(const SetVariableStatement& statement);
    void writeExec(const ExecStatement& statement);
    void writeCreateTable(const CreateTableStatement& statement);
    void writeDropTable(const DropTableStatement& statement);
    void writeTransaction(const TransactionStatement& statement);
    /** A table name as SQLite SQL, in its database (the default when not named). */
    std::string qualifiedTable(const BaseTableRef& table);

    // Queries (write_select.cpp, write_from.cpp).
    /** Writes a query; storeTypes, when given, are the column types its rows are inserted into. */
    std::vector<ColumnInfo> writeQuery(const QueryNode& query, const Scope* parent, std::string& out,
        const std::vector<SqlType>* storeTypes = nullptr);
    std::vector<ColumnInfo> writeQueryBody(
        const QueryNode& query, const Scope* parent, std::string& out, const std::vector<SqlType>* storeTypes);
    std::vector<ColumnInfo> writeSelect(
        const SelectNode& select, const Scope* parent, std::string& out, const std::vector<SqlType>* storeTypes);
    std::vector<ColumnInfo> writeUnion(
        const UnionNode& node, const Scope* parent, std::string& out, const std::vector<SqlType>* storeTypes);
    void writeOrderBy(const QueryNode& query, Scope& scope, std::string& out);
    OrderKey orderKey(const Expr& expr, Scope& scope);
    void writeTopWithTies(const SelectNode& select, Scope& scope, std::string& out, size_t start, size_t itemsEnd);
    void writeTableRef(const TableRef& ref, Scope& scope, std::string& out);
    void writeBaseTable(const BaseTableRef& table, Scope& scope, std::string& out);
    void writeJoin(const JoinRef& join, Scope& scope, std::string& out);
    /** The join whose left table, walked through an index in ORDER BY order, yields a query's rows in display
     *  order (FirstRows); null when there is none. */
    const JoinRef* orderedOuterLoop(const SelectNode& select, const std::vector<const JoinRef*>& innerJoins);
    const ColumnRefExpr* orderedColumn(const SelectNode& select, const Expr& expr, const std::string& exposed);
    std::optional<std::vector<std::string>> fixedTextColumns(
        const SelectNode& select, const BaseTableRef& table, const std::string& database, const std::string& exposed);
    /** Writes a join to a grouped query on its group key as correlated aggregates; false when it is not one. */
    bool writeGroupedJoin(const JoinRef& join, Scope& scope);
    /** Whether the outer key of an inner grouped join is a row's own key in the grouped table (see write_from.cpp). */
    bool inOwnGroup(const GroupedJoin& grouped);
    /** Column `index` of a correlated group: its aggregate over the rows of the outer row's group. */
    std::string correlatedColumn(const CorrelatedGroup& group, size_t index);
    /** The condition that picks the rows of a correlated group's table that belong to the outer row's group. */
    std::string groupCondition(const CorrelatedGroup& group, Scope& inner);
    /** The SQLite schema of a database name (default when empty); throws for an unknown database. */
    std::string databaseOf(const std::string& name, SourcePos pos) const;
    /** The columns of a table; throws "Invalid object name" when it does not exist. */
    std::vector<ColumnInfo> tableColumns(const BaseTableRef& table, const std::string& database);

    // Expressions (write_expression.cpp, write_function.cpp, write_convert.cpp).
    SqlType writeExpr(const Expr& expr, const Scope& scope, std::string& out);
    SqlType writeColumnRef(const ColumnRefExpr& ref, const Scope& scope, std::string& out);
    SqlType writeOperator(const OperatorExpr& op, const Scope& scope, std::string& out);
    /** `+` and `-` with a datetime operand: days added, or the difference of two date-times. */
    SqlType writeDateArithmetic(const OperatorExpr& op, std::string left, const SqlType& leftType, std::string right,
        const SqlType& rightType, std::string& out);
    SqlType writeFunction(const FunctionExpr& function, const Scope& scope, std::string& out);
    SqlType writeCase(const Expr& expr, const Scope& scope, std::string& out);
    SqlType writeSubquery(const Expr& expr, const Scope& scope, std::string& out);
    /** Writes `left op right` with SQL Server's conversions and text collation. */
    void writeComparison(std::string left, SqlType leftType, std::string_view op, std::string right, SqlType rightType,
        std::string& out);
    /** Converts both sides of a comparison to a common type; true when they compare as text. */
    bool harmonize(std::string& left, SqlType& leftType, std::string& right, SqlType& rightType);
    /** SQL that converts an expression of type `from` to type `to`. */
    std::string convert(std::string sql, SqlType from, SqlType to, ConversionPurpose purpose);
    /** An operand of arithmetic: text is converted to a number as SQL Server does (refusing non-numeric text). */
    std::string numeric(std::string sql, SqlType type);
    /** An operand of arithmetic whose result is of type `result`: text is converted to an int or money result's
     *  type, and read as a number otherwise. */
    std::string operand(std::string sql, const SqlType& type, const SqlType& result);

    // Parameters of the step being written.
    std::string parameter(ParamSource source);

private:
    Step& beginStep(StepKind kind);

    Catalog& m_catalog;
    const DatabaseSettings& m_settings;
    std::string m_defaultDatabase; // the settings' default, then the one a USE in the batch names
    Translation m_translation;
    Step* m_step = nullptr;
    std::map<std::string, SqlType> m_variables; // lower-case name → declared type
    std::vector<std::string> m_savePoints; // SAVE TRAN names of the batch, lower-case
    std::vector<SourceInfo> m_commonTables; // WITH tables in scope, innermost last
    std::vector<const CommonTable*> m_commonQueries; // their definitions, in the same order
    const TableRef* m_from = nullptr; // the FROM clause being written
    std::vector<std::string> m_groupConditions; // EXISTS tests of the inner grouped joins of that FROM clause
    std::deque<CorrelatedGroup> m_groups; // stable addresses for SourceInfo::group
    Plan m_plan;
    const QueryNode* m_statementQuery = nullptr; // the query of the SELECT statement being written
    const JoinRef* m_outerLoopJoin = nullptr; // written CROSS JOIN: its left table drives the plan (FirstRows)
    const BaseTableRef* m_outerLoopTable = nullptr; // that table, when it is read INDEXED BY m_outerLoopIndex
    std::string m_outerLoopIndex;
    std::vector<const JoinRef*> m_innerJoins; // outer joins that their WHERE clause makes inner
};

/** Adds the text collation to text computed by an expression, so that DISTINCT, GROUP BY, ORDER BY and outer
 *  comparisons treat it as SQL Server does; a column already carries it. */
void collateComputedText(const Expr& expr, SqlType type, std::string& sql);
/** SQL that holds a money, decimal or integer result to its type: rounded to its scale, and SQL Server's overflow
 *  error beyond its range (README: exact numbers). Other types are left as they are. */
std::string exactResult(std::string sql, const SqlType& type);
/** A name quoted for SQLite: "name" with inner quotes doubled. */
std::string quoteName(const std::string& name);
/** A text literal for SQLite: 'text' with inner quotes doubled. */
std::string quoteText(const std::string& text);
/** Case-insensitive (ASCII) equality of names. */
bool sameName(std::string_view a, std::string_view b);
/** The lower-case (ASCII) form of a name. */
std::string lowerName(std::string_view name);

} // namespace db::embedded::tsql
