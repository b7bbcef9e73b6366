#pragma once

#include "db/embedded/tsql/Error.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace db::embedded::tsql {

enum class TableRefKind { BaseTable, Subquery, Join };

/** A source in a FROM clause. */
class TableRef {
public:
    TableRef(TableRefKind kind, SourcePos pos)
        : m_kind(kind)
        , m_pos(pos)
    {
    }
    virtual ~TableRef() = default;
    TableRef(const TableRef&) = delete;
    TableRef& operator=(const TableRef&) = delete;

    TableRefKind kind() const { return m_kind; }
    SourcePos pos() const { return m_pos; }

    /** This node as the subclass T; throws std::logic_error when the kind differs. */
    template <class T>
    const T& as() const
    {
        if (m_kind != T::nodeKind) {
            throw std::logic_error("table node downcast to the wrong kind");
        }
        return static_cast<const T&>(*this);
    }

    std::string alias; // empty when none

private:
    TableRefKind m_kind;
    SourcePos m_pos;
};

using TableRefPtr = std::unique_ptr<TableRef>;

} // namespace db::embedded::tsql
