// Queries: WITH, SELECT lists with SQL Server's column names, UNION, ORDER BY.
#include "db/embedded/tsql/ColumnRefExpr.h"
#include "db/embedded/tsql/LiteralExpr.h"
#include "db/embedded/tsql/OuterJoins.h"
#include "db/embedded/tsql/SelectNode.h"
#include "db/embedded/tsql/StarExpr.h"
#include "db/embedded/tsql/TypeRules.h"
#include "db/embedded/tsql/UnionNode.h"
#include "db/embedded/tsql/Writer.h"

#include <algorithm>
#include <utility>

namespace db::embedded::tsql {

namespace {

/** The select-list item an ORDER BY item names when it is an unqualified name of the list, which SQL Server looks up
 *  first; -1 when it is not one. */
int namedOutput(const Expr& expr, const std::vector<ColumnInfo>& outputs)
{
    // Only an unqualified column reference can name an output; a qualified one such as t.a falls
    // through to orderKey's expression path.
    if (expr.kind() != ExprKind::ColumnRef || !expr.as<ColumnRefExpr>().qualifier.empty()) {
        return -1;
    }
    const std::string& name = expr.as<ColumnRefExpr>().column;
    int found = -1;
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!sameName(outputs[i].name, name)) {
            continue;
        }
        // Two outputs with the same name make the lookup ambiguous. For example, SELECT a, b AS a
        // ... ORDER BY a throws, while ORDER BY t.a does not come here.
        if (found >= 0) {
            throw TranslateError("Ambiguous column name '" + name + "'.", expr.pos());
        }
        found = static_cast<int>(i);
    }
    return found;
}

/** The name a select item of TOP ... WITH TIES gets inside the queries that rank its rows. */
std::string tieColumn(size_t item) { return quoteName("__c" + std::to_string(item + 1)); }

} // namespace

// Appends the case-insensitive collation to text results of expressions other than a plain column
// reference, whose column keeps its own collation.
void collateComputedText(const Expr& expr, SqlType type, std::string& sql)
{
    if (type.isText() && expr.kind() != ExprKind::ColumnRef) {
        sql += " COLLATE TSQL_CI";
    }
}

std::vector<ColumnInfo> Writer::writeQuery(
    const QueryNode& query, const Scope* parent, std::string& out, const std::vector<SqlType>* storeTypes)
{
    // The common-table count before this WITH; the resizes after the body drop this query's names
    // and leave those of enclosing queries.
    size_t outerTables = m_commonTables.size();
    if (!query.with.empty()) {
        out += "WITH ";
        for (size_t i = 0; i < query.with.size(); ++i) {
            const CommonTable& table = query.with[i];
            std::string sql;
            // Each body is written before its own name is registered, so it sees earlier tables of
            // the same WITH but not itself, and no store types reach it.
            std::vector<ColumnInfo> columns = writeQuery(*table.query, parent, sql);
            // An explicit column list renames the body's outputs by position and must match their
            // count.
            if (!table.columns.empty()) {
                if (table.columns.size() != columns.size()) {
                    throw TranslateError("'" + table.name
                            + "' has a different number of columns than were "
                              "specified in the column list.",
                        table.pos);
                }
                for (size_t c = 0; c < columns.size(); ++c) {
                    columns[c].name = table.columns[c];
                }
            }
            out += (i ? ", " : "") + quoteName(table.name) + '(';
            for (size_t c = 0; c < columns.size(); ++c) {
                // An output with no name, such as an expression without an alias, needs the column
                // list to name it.
                if (columns[c].name.empty()) {
                    throw TranslateError("No column name was specified for column " + std::to_string(c + 1) + " of '"
                            + table.name + "'.",
                        table.pos);
                }
                out += (c ? ", " : "") + quoteName(columns[c].name);
            }
            out += ") AS (" + sql + ')';
            m_commonTables.push_back({table.name, std::move(columns)});
            m_commonQueries.push_back(&table);
        }
        out += ' ';
    }
    std::vector<ColumnInfo> columns = writeQueryBody(query, parent, out, storeTypes);
    m_commonTables.resize(outerTables);
    m_commonQueries.resize(outerTables);
    return columns;
}

std::vector<ColumnInfo> Writer::writeQueryBody(
    const QueryNode& query, const Scope* parent, std::string& out, const std::vector<SqlType>* storeTypes)
{
    if (query.kind() == QueryKind::Union) {
        return writeUnion(query.as<UnionNode>(), parent, out, storeTypes);
    }
    return writeSelect(query.as<SelectNode>(), parent, out, storeTypes);
}

std::vector<ColumnInfo> Writer::writeSelect(
    const SelectNode& select, const Scope* parent, std::string& out, const std::vector<SqlType>* storeTypes)
{
    // parent links the enclosing query's scope so that correlated references can reach it.
    Scope scope;
    scope.parent = parent;
    // start marks where this SELECT begins in out; writeTopWithTies cuts the text from here and
    // wraps it.
    const size_t start = out.size();
    std::string from;
    std::vector<std::string> groupConditions;
    if (select.from) {
        if (select.where) {
            // Joins that the WHERE clause null-rejects are appended to m_innerJoins, which this
            // method never clears.
            std::vector<const JoinRef*> inner = nullRejectedJoins(*select.from, *select.where);
            m_innerJoins.insert(m_innerJoins.end(), inner.begin(), inner.end());
        }
        // An ordered outer loop is chosen only for the statement's own top query under the
        // FirstRows plan.
        if (m_plan == Plan::FirstRows && &select == m_statementQuery) {
            m_outerLoopJoin = orderedOuterLoop(select, m_innerJoins);
        }
        // m_from and m_groupConditions are swapped out while the FROM clause is written. The
        // conditions it produces are kept for this WHERE clause, and the outer values are then
        // restored, so nested queries do not mix their state.
        const TableRef* outerFrom = std::exchange(m_from, select.from.get());
        std::vector<std::string> outerConditions = std::exchange(m_groupConditions, {});
        writeTableRef(*select.from, scope, from);
        groupConditions = std::exchange(m_groupConditions, std::move(outerConditions));
        m_from = outerFrom;
    }
    out += select.distinct ? "SELECT DISTINCT " : "SELECT ";
    std::vector<ColumnInfo> outputs;
    std::vector<std::string> itemSql;
    // itemSql keeps each item's SQL before any store conversion, which is the text the DISTINCT
    // check in orderKey compares. Only the first storeTypes->size() items are converted. Under
    // WITH TIES every item is named by position, and otherwise an unnamed item gets no alias.
    // outputs records the user's name and the type before conversion.
    auto addItem = [&](std::string sql, SqlType type, const std::string& name) {
        itemSql.push_back(sql);
        if (storeTypes && outputs.size() < storeTypes->size()) {
            sql = convert(std::move(sql), type, (*storeTypes)[outputs.size()], ConversionPurpose::Store);
        }
        out += (outputs.empty() ? "" : ", ") + sql;
        if (select.withTies) {
            out += " AS " + tieColumn(outputs.size());
        } else if (!name.empty()) {
            out += " AS " + quoteName(name); // lets ORDER BY name the item in simple and compound queries
        }
        outputs.push_back({name, type});
    };
    for (const SelectItem& item : select.items) {
        // A star expands every scope source whose name matches its qualifier, or every source when
        // it has none; scope.sources was filled by writeTableRef.
        if (item.expr->kind() == ExprKind::Star) {
            const std::string& qualifier = item.expr->as<StarExpr>().qualifier;
            bool matched = false;
            for (const SourceInfo& source : scope.sources) {
                if (!qualifier.empty() && !sameName(source.name, qualifier)) {
                    continue;
                }
                matched = true;
                for (size_t c = 0; c < source.columns.size(); ++c) {
                    const ColumnInfo& column = source.columns[c];
                    // A grouped join's columns are correlated aggregates: the join itself is not in the FROM clause.
                    addItem(source.group ? correlatedColumn(*source.group, c)
                                         : quoteName(source.name) + '.' + quoteName(column.name),
                        column.type, column.name);
                }
            }
            // No source matched: either there is no FROM clause or the qualifier binds to nothing.
            if (!matched) {
                throw TranslateError(qualifier.empty()
                        ? "SELECT * with no tables specified is not valid."
                        : "The multi-part identifier \"" + qualifier + "\" could not be bound.",
                    item.expr->pos());
            }
            continue;
        }
        std::string sql;
        SqlType type = writeExpr(*item.expr, scope, sql);
        collateComputedText(*item.expr, type, sql);
        // The output name is the alias, else the column of a bare column reference, else empty.
        std::string name = item.hasAlias               ? item.alias
            : item.expr->kind() == ExprKind::ColumnRef ? item.expr->as<ColumnRefExpr>().column
                                                       : std::string();
        addItem(std::move(sql), type, name);
    }
    // itemsEnd marks the end of the select list, where writeTopWithTies inserts the hidden ORDER
    // BY items.
    const size_t itemsEnd = out.size();
    if (!from.empty()) {
        out += " FROM " + from;
    }
    if (select.where) {
        std::string where;
        writeExpr(*select.where, scope, where);
        // WHERE comes first and is parenthesised only when group conditions follow, so an OR
        // inside it cannot bind across the added ANDs.
        groupConditions.insert(groupConditions.begin(), groupConditions.empty() ? where : "(" + where + ")");
    }
    for (size_t i = 0; i < groupConditions.size(); ++i) {
        out += (i ? " AND " : " WHERE ") + groupConditions[i];
    }
    for (size_t i = 0; i < select.groupBy.size(); ++i) {
        out += i ? ", " : " GROUP BY ";
        std::string sql;
        SqlType type = writeExpr(*select.groupBy[i], scope, sql);
        collateComputedText(*select.groupBy[i], type, sql);
        out += sql;
    }
    if (select.having) {
        out += " HAVING ";
        writeExpr(*select.having, scope, out);
    }
    // outputs and distinctItems are set only after FROM, WHERE, GROUP BY and HAVING are written,
    // so only ORDER BY and TOP resolve against the select list.
    scope.outputs = &outputs;
    scope.distinctItems = select.distinct ? &itemSql : nullptr;
    if (select.withTies) {
        writeTopWithTies(select, scope, out, start, itemsEnd);
        return outputs;
    }
    writeOrderBy(select, scope, out);
    // TOP becomes a LIMIT placed after ORDER BY; WITH TIES has already returned above.
    if (select.top) {
        out += " LIMIT ";
        writeExpr(*select.top, scope, out);
    }
    return outputs;
}

std::vector<ColumnInfo> Writer::writeUnion(
    const UnionNode& node, const Scope* parent, std::string& out, const std::vector<SqlType>* storeTypes)
{
    auto branch = [&](const QueryNode& query, std::string& sql, const std::vector<SqlType>* types) {
        // SQLite takes LIMIT only at the end of a compound query: a branch with TOP becomes a subquery.
        bool limited = query.kind() == QueryKind::Select && query.as<SelectNode>().top;
        // The subquery wrapper lets the branch keep its LIMIT; this applies only to a SELECT
        // branch, not to a nested union.
        sql += limited ? "SELECT * FROM (" : "";
        std::vector<ColumnInfo> columns = writeQueryBody(query, parent, sql, types);
        sql += limited ? ")" : "";
        return columns;
    };
    std::string leftSql;
    std::string rightSql;
    // Both branches get storeTypes, so INSERT ... SELECT ... UNION converts each branch to the
    // target columns.
    std::vector<ColumnInfo> left = branch(*node.left, leftSql, storeTypes);
    std::vector<ColumnInfo> right = branch(*node.right, rightSql, storeTypes);
    if (left.size() != right.size()) {
        throw TranslateError("All queries combined using a UNION operator must have an equal number of "
                             "expressions in their target lists.",
            node.pos());
    }
    // Each column takes the type of highest precedence of its branches, and a branch whose values are of another
    // kind is written again converting them (an int column refuses a text that is not a number).
    std::vector<SqlType> common;
    // For each position, commonType combines the two branch types. A rewrite is needed when a
    // known common kind differs from either branch's kind; Unknown and Null common kinds never
    // force one.
    bool convertBranches = false;
    for (size_t i = 0; i < left.size(); ++i) {
        common.push_back(commonType(left[i].type, right[i].type));
        bool known = common[i].kind != TypeKind::Unknown && common[i].kind != TypeKind::Null;
        convertBranches = convertBranches
            || (known && (left[i].type.kind != common[i].kind || right[i].type.kind != common[i].kind));
        // The returned outputs keep the left branch's names with the common types.
        left[i].type = common[i];
    }
    // Both branches are written again with the common types as conversion targets; with storeTypes
    // they were already converted to the target columns, so no rewrite happens.
    if (convertBranches && !storeTypes) {
        leftSql.clear();
        rightSql.clear();
        branch(*node.left, leftSql, &common);
        branch(*node.right, rightSql, &common);
    }
    out += leftSql + (node.all ? " UNION ALL " : " UNION ") + rightSql;
    // A fresh scope with only the outputs and no parent, so a union's ORDER BY resolves only to
    // positions, output names or expressions without sources.
    Scope scope;
    scope.outputs = &left;
    writeOrderBy(node, scope, out);
    return left;
}

void Writer::writeOrderBy(const QueryNode& query, Scope& scope, std::string& out)
{
    // Each key is resolved by orderKey; only its SQL is used here.
    for (size_t i = 0; i < query.orderBy.size(); ++i) {
        const OrderItem& item = query.orderBy[i];
        out += (i ? ", " : " ORDER BY ") + orderKey(*item.expr, scope).sql;
        if (item.descending) {
            out += " DESC";
        }
    }
}

OrderKey Writer::orderKey(const Expr& expr, Scope& scope)
{
    const std::vector<ColumnInfo>& outputs = *scope.outputs;
    // An integer literal is a 1-based position in the select list. For example, ORDER BY 2 with 3
    // items gives output 1 and SQL "2", while ORDER BY 4 throws.
    if (expr.kind() == ExprKind::Literal && expr.as<LiteralExpr>().type == LiteralType::Integer) {
        // A position in the select list (its literal is pinned: it is part of the cached SQL).
        long position = std::stol(expr.as<LiteralExpr>().text);
        if (position < 1 || position > static_cast<long>(outputs.size())) {
            throw TranslateError("The ORDER BY position number " + std::to_string(position)
                    + " is out of range of the number of items in the select list.",
                expr.pos());
        }
        return {static_cast<int>(position - 1), std::to_string(position)};
    }
    // A name from the select list wins over any source column of the same name and is written as
    // the quoted output name.
    if (const int output = namedOutput(expr, outputs); output >= 0) {
        return {output, quoteName(expr.as<ColumnRefExpr>().column)}; // a select-list name comes first, as in SQL Server
    }
    // Any other key is an expression. Under DISTINCT its written SQL must equal the SQL of some
    // item, compared as text before store conversion.
    std::string sql;
    SqlType type = writeExpr(expr, scope, sql);
    collateComputedText(expr, type, sql);
    const std::vector<std::string>* items = scope.distinctItems;
    if (items && std::find(items->begin(), items->end(), sql) == items->end()) {
        // The distinct rows have no value of it to order by.
        throw TranslateError(
            "ORDER BY items must appear in the select list if SELECT DISTINCT is specified.", expr.pos());
    }
    return {-1, std::move(sql)};
}

/** SQLite has no WITH TIES. The query, its items named by position and its ORDER BY expressions added as hidden
 *  items, goes inside a query that ranks its rows by the ORDER BY; around that, the rows ranked within n are kept:
 *  RANK() counts the rows strictly before a row, so a row that ties with the n-th has that row's rank. */
void Writer::writeTopWithTies(const SelectNode& select, Scope& scope, std::string& out, size_t start, size_t itemsEnd)
{
    // Ranking needs an ORDER BY; without one, the statement is refused.
    if (select.orderBy.empty()) {
        throw TranslateError(
            "The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY clause.", select.pos());
    }
    std::string hidden;
    std::string keys;
    for (size_t i = 0; i < select.orderBy.size(); ++i) {
        const OrderItem& item = select.orderBy[i];
        OrderKey key = orderKey(*item.expr, scope);
        // A key that is a select item reuses that item's __cN column, and any other key becomes a
        // hidden __kN item. For example, with ORDER BY b DESC, a+1 over items a, b, the keys
        // become "__c2" DESC, "__k2", and only a+1 is added as hidden.
        std::string column = quoteName("__k" + std::to_string(i + 1));
        if (key.output >= 0) {
            column = tieColumn(static_cast<size_t>(key.output));
        } else {
            hidden += ", " + key.sql + " AS " + column;
        }
        keys += (i ? ", " : "") + column + (item.descending ? " DESC" : "");
    }
    std::string top;
    writeExpr(*select.top, scope, top);
    std::string items;
    // The outer list maps each __cN back to the user's name, so hidden keys and the rank do not
    // reach the result.
    for (size_t i = 0; i < scope.outputs->size(); ++i) {
        const std::string& name = (*scope.outputs)[i].name;
        items += (i ? ", " : "") + tieColumn(i) + (name.empty() ? "" : " AS " + quoteName(name));
    }
    // This SELECT's text is cut from out, and the hidden items are inserted at itemsEnd (offset
    // from start) before it is rebuilt as the ranked wrapper.
    std::string inner = out.substr(start);
    inner.insert(itemsEnd - start, hidden);
    out.resize(start);
    out += "SELECT " + items + " FROM (SELECT *, RANK() OVER (ORDER BY " + keys + ") AS \"__rank\" FROM (" + inner
        + ")) WHERE \"__rank\" <= " + top + " ORDER BY " + keys;
}

} // namespace db::embedded::tsql
