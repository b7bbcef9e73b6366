#pragma once

#include "db/embedded/tsql/Error.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace db::embedded::tsql {

enum class ExprKind {
    Literal,
    Parameter,
    Variable,
    ColumnRef,
    Star,
    Function,
    Cast,
    Operator,
    Comparison,
    Conjunction,
    Not,
    IsNull,
    Between,
    Like,
    InList,
    Subquery,
    Case,
};

/** A node of an expression tree. Children are owned; downcast with as<T>(), which checks the kind. */
class Expr {
public:
    Expr(ExprKind kind, SourcePos pos)
        : m_kind(kind)
        , m_pos(pos)
    {
    }
    virtual ~Expr() = default;
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;

    ExprKind kind() const { return m_kind; }
    SourcePos pos() const { return m_pos; }

    /** This node as the subclass T; throws std::logic_error when the kind differs. */
    template <class T>
    const T& as() const
    {
        if (m_kind != T::nodeKind) {
            throw std::logic_error("expression node downcast to the wrong kind");
        }
        return static_cast<const T&>(*this);
    }

private:
    ExprKind m_kind;
    SourcePos m_pos;
};

using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

} // namespace db::embedded::tsql
