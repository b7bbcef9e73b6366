// FROM clauses: tables of the four databases, WITH tables, derived tables, joins, the catalog views.
#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/CatalogViews.h"
#include "db/embedded/tsql/ColumnRefExpr.h"
#include "db/embedded/tsql/ComparisonExpr.h"
#include "db/embedded/tsql/ConjunctionExpr.h"
#include "db/embedded/tsql/GroupedJoins.h"
#include "db/embedded/tsql/JoinRef.h"
#include "db/embedded/tsql/LiteralExpr.h"
#include "db/embedded/tsql/SelectNode.h"
#include "db/embedded/tsql/SubqueryRef.h"
#include "db/embedded/tsql/Writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace db::embedded::tsql {

namespace {

void addSource(Scope& scope, SourceInfo source, SourcePos pos)
{
    for (const SourceInfo& existing : scope.sources) {
        if (sameName(existing.name, source.name)) {
            throw TranslateError("The objects \"" + existing.name + "\" and \"" + source.name
                    + "\" in the FROM clause have the same exposed names.",
                pos);
        }
    }
    scope.sources.push_back(std::move(source));
}

} // namespace

void Writer::writeTableRef(const TableRef& ref, Scope& scope, std::string& out)
{
    switch (ref.kind()) {
    case TableRefKind::BaseTable:
        writeBaseTable(ref.as<BaseTableRef>(), scope, out);
        return;
    case TableRefKind::Join:
        writeJoin(ref.as<JoinRef>(), scope, out);
        return;
    case TableRefKind::Subquery: {
        // A derived table sees the enclosing queries, not its sibling sources.
        std::string sql;
        std::vector<ColumnInfo> columns = writeQuery(*ref.as<SubqueryRef>().query, scope.parent, sql);
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name.empty()) {
                throw TranslateError(
                    "No column name was specified for column " + std::to_string(i + 1) + " of '" + ref.alias + "'.",
                    ref.pos());
            }
            for (size_t j = 0; j < i; ++j) {
                if (sameName(columns[i].name, columns[j].name)) {
                    throw TranslateError(
                        "The column '" + columns[i].name + "' was specified multiple times for '" + ref.alias + "'.",
                        ref.pos());
                }
            }
        }
        out += '(' + sql + ") AS " + quoteName(ref.alias);
        addSource(scope, {ref.alias, std::move(columns)}, ref.pos());
        return;
    }
    }
}

void Writer::writeBaseTable(const BaseTableRef& table, Scope& scope, std::string& out)
{
    std::string exposed = table.alias.empty() ? table.name : table.alias;
    if (table.database.empty() && table.schema.empty()) {
        for (auto it = m_commonTables.rbegin(); it != m_commonTables.rend(); ++it) {
            if (sameName(it->name, table.name)) {
                out += quoteName(it->name) + (table.alias.empty() ? "" : " AS " + quoteName(table.alias));
                addSource(scope, {exposed, it->columns}, table.pos());
                return;
            }
        }
    }
    if (sameName(table.schema, "INFORMATION_SCHEMA") || sameName(table.schema, "sys")) {
        const std::string database = databaseOf(table.database, table.pos());
        std::optional<CatalogView> view
            = catalogView(table.schema, table.name, database, m_catalog.routines(database), m_settings.databases);
        if (!view) {
            throw TranslateError("Invalid object name '" + table.schema + "." + table.name + "'.", table.pos());
        }
        out += '(' + view->sql + ") AS " + quoteName(exposed);
        addSource(scope, {exposed, std::move(view->columns)}, table.pos());
        return;
    }
    if (!table.schema.empty() && !sameName(table.schema, "dbo")) {
        throw TranslateError("Invalid object name '" + table.schema + "." + table.name + "'.", table.pos());
    }
    std::string database = databaseOf(table.database, table.pos());
    std::vector<ColumnInfo> columns = tableColumns(table, database);
    out += quoteName(database) + '.' + quoteName(table.name);
    if (!table.alias.empty()) {
        out += " AS " + quoteName(table.alias);
    }
    if (&table == m_outerLoopTable) {
        out += " INDEXED BY " + quoteName(m_outerLoopIndex);
    }
    addSource(scope, {exposed, std::move(columns)}, table.pos());
}

void Writer::writeJoin(const JoinRef& join, Scope& scope, std::string& out)
{
    writeTableRef(*join.left, scope, out);
    if (writeGroupedJoin(join, scope)) {
        return;
    }
    bool inner = std::find(m_innerJoins.begin(), m_innerJoins.end(), &join) != m_innerJoins.end();
    switch (inner ? JoinType::Inner : join.type) {
    case JoinType::Inner:
        out += &join == m_outerLoopJoin ? " CROSS JOIN " : " INNER JOIN ";
        break;
    case JoinType::Left:
        out += " LEFT JOIN ";
        break;
    case JoinType::Right:
        if (sqlite3_libversion_number() < 3039000) {
            unsupported("RIGHT JOIN on SQLite before 3.39", join.pos());
        }
        out += " RIGHT JOIN ";
        break;
    case JoinType::Cross:
        out += " JOIN ";
        break;
    }
    writeTableRef(*join.right, scope, out);
    if (join.condition) {
        out += " ON ";
        writeExpr(*join.condition, scope, out);
    }
}

bool Writer::writeGroupedJoin(const JoinRef& join, Scope& scope)
{
    const QueryNode* right = nullptr;
    std::vector<std::string> renamed;
    if (join.right->kind() == TableRefKind::Subquery) {
        right = join.right->as<SubqueryRef>().query.get();
    } else if (const auto& table = join.right->as<BaseTableRef>(); table.database.empty() && table.schema.empty()) {
        for (size_t i = m_commonQueries.size(); i-- > 0 && !right;) {
            if (sameName(m_commonQueries[i]->name, table.name)) {
                right = m_commonQueries[i]->query.get();
                renamed = m_commonQueries[i]->columns;
            }
        }
    }
    std::optional<GroupedJoin> grouped
        = right ? groupedJoin(join, *right, renamed, *m_from, m_innerJoins) : std::nullopt;
    if (!grouped) {
        return false;
    }
    // The grouped query's columns as a derived table would give them; its text is not used, nor its parameters.
    size_t parameters = m_step->params.size();
    std::string unused;
    std::vector<ColumnInfo> columns = writeQuery(*right, scope.parent, unused);
    m_step->params.resize(parameters);
    for (size_t i = 0; i < columns.size(); ++i) {
        columns[i].name = i < renamed.size() ? renamed[i] : columns[i].name;
        for (size_t j = 0; j < i; ++j) {
            if (columns[i].name.empty() || sameName(columns[i].name, columns[j].name)) {
                return false; // written as a join, which reports the error
            }
        }
    }
    CorrelatedGroup& group = m_groups.emplace_back();
    group.query = grouped->grouped;
    group.outerKeyType = writeExpr(*grouped->outerKey, scope, group.outerKey);
    group.parent = scope.parent;
    if (grouped->inner && inOwnGroup(*grouped)) {
        m_groupConditions.push_back('(' + group.outerKey + " IS NOT NULL)");
    } else if (grouped->inner) {
        Scope inner;
        inner.parent = group.parent;
        std::string table;
        writeBaseTable(group.query->from->as<BaseTableRef>(), inner, table);
        m_groupConditions.push_back("EXISTS (SELECT 1 FROM " + table + " WHERE " + groupCondition(group, inner) + ')');
    }
    std::string exposed = join.right->alias.empty() ? join.right->as<BaseTableRef>().name : join.right->alias;
    addSource(scope, {exposed, std::move(columns), &group}, join.right->pos());
    return true;
}

// The outer row is a row of the grouped table itself, keyed by the group key's column, and the grouped query keeps
// every row: the row is in its own group, so the group exists whenever its key is not NULL (the request list joins
// the request lines to their documents' totals). The EXISTS test would look that up once per row.
bool Writer::inOwnGroup(const GroupedJoin& grouped)
{
    const auto& key = grouped.outerKey->as<ColumnRefExpr>();
    const auto& groupKey = grouped.grouped->groupBy[0]->as<ColumnRefExpr>();
    const auto& table = grouped.grouped->from->as<BaseTableRef>();
    if (grouped.grouped->where || !sameName(key.column, groupKey.column)) {
        return false;
    }
    std::vector<const TableRef*> sources{m_from};
    while (!sources.empty()) {
        const TableRef* source = sources.back();
        sources.pop_back();
        if (source->kind() == TableRefKind::Join) {
            sources.push_back(source->as<JoinRef>().left.get());
            sources.push_back(source->as<JoinRef>().right.get());
            continue;
        }
        if (source->kind() != TableRefKind::BaseTable) {
            continue;
        }
        const auto& outer = source->as<BaseTableRef>();
        const std::string exposed = outer.alias.empty() ? outer.name : outer.alias;
        bool commonTable = std::any_of(m_commonTables.begin(), m_commonTables.end(),
            [&](const SourceInfo& common) { return sameName(common.name, outer.name); });
        if (sameName(exposed, key.qualifier)) {
            return !commonTable && outer.schema.empty() && table.schema.empty() && sameName(outer.name, table.name)
                && databaseOf(outer.database, outer.pos()) == databaseOf(table.database, table.pos());
        }
    }
    return false;
}

std::string Writer::groupCondition(const CorrelatedGroup& group, Scope& inner)
{
    std::string condition;
    if (group.query->where) {
        condition += '(';
        writeExpr(*group.query->where, inner, condition);
        condition += ") AND ";
    }
    std::string key;
    SqlType keyType = writeExpr(*group.query->groupBy[0], inner, key);
    writeComparison(std::move(key), keyType, "=", group.outerKey, group.outerKeyType, condition);
    return condition;
}

std::string Writer::correlatedColumn(const CorrelatedGroup& group, size_t index)
{
    Scope inner;
    inner.parent = group.parent;
    std::string table;
    writeBaseTable(group.query->from->as<BaseTableRef>(), inner, table);
    const Expr& item = *group.query->items[index].expr;
    std::string sql;
    collateComputedText(item, writeExpr(item, inner, sql), sql);
    std::string key;
    writeExpr(*group.query->groupBy[0], inner, key);
    return "(SELECT " + sql + " FROM " + table + " WHERE " + groupCondition(group, inner) + " GROUP BY " + key + ')';
}

// SQLite keeps the left table of a CROSS JOIN as the outer loop. Walked through an index in ORDER BY order, that
// table yields the rows in display order, so no sort of the whole result stands before the first row: the plan for a
// result read as it is shown (an empty item search lists a ward's 55,000 items; its first screenful came after
// they were all sorted). The rows are the inner join's either way.
//
// When the ORDER BY columns follow, in an index, columns that the WHERE clause sets equal to a text
// (`A.Status = 'A' … ORDER BY A.TransDate` on (Status, TransDate)), the table is also read INDEXED BY that index:
// SQLite, which plans for the whole result, would rather start from a narrower index and sort (the approved
// requests of a user's four units: 178,587 lines sorted before the first row). INDEXED BY only chooses the index.
// Not when another column of the table is set equal to a value: that one may find a few rows at once.
const JoinRef* Writer::orderedOuterLoop(const SelectNode& select, const std::vector<const JoinRef*>& innerJoins)
{
    m_outerLoopTable = nullptr;
    if (select.orderBy.empty() || select.from->kind() != TableRefKind::Join) {
        return nullptr;
    }
    const JoinRef* join = &select.from->as<JoinRef>();
    while (join->left->kind() == TableRefKind::Join) {
        join = &join->left->as<JoinRef>();
    }
    bool inner
        = join->type == JoinType::Inner || std::find(innerJoins.begin(), innerJoins.end(), join) != innerJoins.end();
    if (!inner || join->left->kind() != TableRefKind::BaseTable) {
        return nullptr;
    }
    const auto& table = join->left->as<BaseTableRef>();
    bool commonTable = std::any_of(m_commonTables.begin(), m_commonTables.end(),
        [&](const SourceInfo& common) { return sameName(common.name, table.name); });
    if ((commonTable && table.database.empty()) || !table.schema.empty()) {
        return nullptr;
    }
    const std::string exposed = table.alias.empty() ? table.name : table.alias;
    std::vector<std::string> columns;
    for (const OrderItem& item : select.orderBy) {
        const ColumnRefExpr* column = orderedColumn(select, *item.expr, exposed);
        if (item.descending != select.orderBy[0].descending || !column) {
            return nullptr;
        }
        columns.push_back(column->column);
    }
    const std::string database = databaseOf(table.database, table.pos());
    std::optional<std::vector<std::string>> fixed = fixedTextColumns(select, table, database, exposed);
    auto sameColumns = [](auto first, auto last, auto other) {
        return std::equal(
            first, last, other, [](const std::string& a, const std::string& b) { return sameName(a, b); });
    };
    auto isFixed = [&](const std::string& column) {
        return std::any_of(fixed->begin(), fixed->end(), [&](const std::string& f) { return sameName(f, column); });
    };
    std::vector<CatalogIndex> indexes = m_catalog.indexes(database, table.name);
    for (const CatalogIndex& index : indexes) {
        if (!index.withoutNullKeys && index.columns.size() >= columns.size()
            && sameColumns(columns.begin(), columns.end(), index.columns.begin())) {
            return join;
        }
    }
    for (const CatalogIndex& index : fixed ? indexes : std::vector<CatalogIndex>{}) {
        size_t prefix = std::find_if_not(index.columns.begin(), index.columns.end(), isFixed) - index.columns.begin();
        // The equalities compare under TSQL_CI: an index in another collation cannot find their rows by them.
        bool collated = index.collations.size() >= prefix
            && std::all_of(index.collations.begin(), index.collations.begin() + static_cast<long>(prefix),
                [](const std::string& collation) { return sameName(collation, "TSQL_CI"); });
        if (prefix > 0 && collated && prefix == fixed->size() && index.columns.size() >= prefix + columns.size()
            && sameColumns(columns.begin(), columns.end(), index.columns.begin() + static_cast<long>(prefix))) {
            m_outerLoopTable = &table;
            m_outerLoopIndex = index.name;
            return join;
        }
    }
    return nullptr;
}

// An ORDER BY item that is a column of the first table: qualified by its name, or a name of the select list that is
// such a column (SQL Server looks the select list up first).
const ColumnRefExpr* Writer::orderedColumn(const SelectNode& select, const Expr& expr, const std::string& exposed)
{
    if (expr.kind() != ExprKind::ColumnRef) {
        return nullptr;
    }
    const auto& column = expr.as<ColumnRefExpr>();
    if (!column.qualifier.empty()) {
        return sameName(column.qualifier, exposed) ? &column : nullptr;
    }
    const ColumnRefExpr* named = nullptr;
    for (const SelectItem& item : select.items) {
        const bool isColumn = item.expr->kind() == ExprKind::ColumnRef;
        const std::string name = item.hasAlias ? item.alias : isColumn ? item.expr->as<ColumnRefExpr>().column : "";
        if (sameName(name, column.column)) {
            if (named || !isColumn) {
                return nullptr; // ambiguous, or an expression
            }
            named = &item.expr->as<ColumnRefExpr>();
        }
    }
    return named && sameName(named->qualifier, exposed) ? named : nullptr;
}

// The columns of the first table that the WHERE clause sets equal to a text (`T.c = 'x'` among its ANDed terms);
// nothing when it sets one equal to any other value, which SQLite may rather look up.
std::optional<std::vector<std::string>> Writer::fixedTextColumns(
    const SelectNode& select, const BaseTableRef& table, const std::string& database, const std::string& exposed)
{
    std::vector<std::string> fixed;
    std::vector<const Expr*> terms;
    if (select.where) {
        terms.push_back(select.where.get());
    }
    const std::vector<ColumnInfo> declared = tableColumns(table, database);
    while (!terms.empty()) {
        const Expr* term = terms.back();
        terms.pop_back();
        if (term->kind() == ExprKind::Conjunction && term->as<ConjunctionExpr>().isAnd) {
            terms.push_back(term->as<ConjunctionExpr>().left.get());
            terms.push_back(term->as<ConjunctionExpr>().right.get());
            continue;
        }
        if (term->kind() != ExprKind::Comparison || term->as<ComparisonExpr>().op != CompareType::Equal) {
            continue;
        }
        const auto& equality = term->as<ComparisonExpr>();
        const Expr* column = equality.left.get();
        const Expr* value = equality.right.get();
        if (column->kind() != ExprKind::ColumnRef) {
            std::swap(column, value);
        }
        bool isValue = value->kind() == ExprKind::Literal || value->kind() == ExprKind::Parameter
            || value->kind() == ExprKind::Variable;
        if (column->kind() != ExprKind::ColumnRef || !isValue
            || !sameName(column->as<ColumnRefExpr>().qualifier, exposed)) {
            continue;
        }
        const std::string& name = column->as<ColumnRefExpr>().column;
        bool text = value->kind() == ExprKind::Literal && value->as<LiteralExpr>().type == LiteralType::Text;
        bool textColumn = std::any_of(declared.begin(), declared.end(),
            [&](const ColumnInfo& c) { return sameName(c.name, name) && c.type.isText(); });
        if (!text || !textColumn) {
            return std::nullopt;
        }
        fixed.push_back(name);
    }
    return fixed;
}

} // namespace db::embedded::tsql
