/*
 * Base node of a batch's statement tree. Each statement carries its kind and source position and
 * is owned through StatementPtr. A node is read back as its concrete subclass with as<T>(), which
 * compares T::nodeKind with the stored kind before the static_cast.
 */
#pragma once

#include "db/embedded/tsql/Error.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace db::embedded::tsql {

enum class StatementKind {
    Select,
    Insert,
    Update,
    Delete,
    Declare,
    SetVariable,
    Exec,
    CreateTable,
    DropTable,
    Transaction,
    Use
};

/** One statement of a batch. */
class Statement {
public:
    Statement(StatementKind kind, SourcePos pos)
        : m_kind(kind)
        , m_pos(pos)
    {
    }
    virtual ~Statement() = default;
    // Copying is deleted, so a node moves only with the unique_ptr that owns it.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    StatementKind kind() const { return m_kind; }
    SourcePos pos() const { return m_pos; }

    /** This node as the subclass T; throws std::logic_error when the kind differs. */
    template <class T>
    const T& as() const
    {
        // A subclass's static nodeKind must equal the kind it passes to this constructor, or every
        // downcast to it throws here.
        if (m_kind != T::nodeKind) {
            throw std::logic_error("statement node downcast to the wrong kind");
        }
        return static_cast<const T&>(*this);
    }

private:
    StatementKind m_kind;
    SourcePos m_pos;
};

using StatementPtr = std::unique_ptr<Statement>;
using StatementList = std::vector<StatementPtr>;

} // namespace db::embedded::tsql
