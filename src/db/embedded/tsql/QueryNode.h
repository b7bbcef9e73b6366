#pragma once

#include "db/embedded/tsql/Expr.h"
#include "db/embedded/tsql/TableRef.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace db::embedded::tsql {

enum class QueryKind { Select, Union };

class QueryNode;
using QueryNodePtr = std::unique_ptr<QueryNode>;

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

/** A common table expression of a WITH clause. */
struct CommonTable {
    std::string name;
    std::vector<std::string> columns; // optional column list
    QueryNodePtr query;
    SourcePos pos;
};

/** A query: a SELECT or a UNION of queries; ORDER BY and WITH belong to the whole query. */
class QueryNode {
public:
    QueryNode(QueryKind kind, SourcePos pos)
        : m_kind(kind)
        , m_pos(pos)
    {
    }
    virtual ~QueryNode() = default;
    QueryNode(const QueryNode&) = delete;
    QueryNode& operator=(const QueryNode&) = delete;

    QueryKind kind() const { return m_kind; }
    SourcePos pos() const { return m_pos; }

    /** This node as the subclass T; throws std::logic_error when the kind differs. */
    template <class T>
    const T& as() const
    {
        if (m_kind != T::nodeKind) {
            throw std::logic_error("query node downcast to the wrong kind");
        }
        return static_cast<const T&>(*this);
    }

    std::vector<CommonTable> with;
    std::vector<OrderItem> orderBy;

private:
    QueryKind m_kind;
    SourcePos m_pos;
};

} // namespace db::embedded::tsql
