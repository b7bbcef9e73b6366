#pragma once

#include "db/embedded/tsql/BaseTableRef.h"
#include "db/embedded/tsql/SqlType.h"
#include "db/embedded/tsql/Statement.h"

#include <memory>
#include <string>
#include <vector>

namespace db::embedded::tsql {

/** CREATE TABLE t (column type [NULL | NOT NULL] [PRIMARY KEY], ... [, PRIMARY KEY (columns)]). */
class CreateTableStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::CreateTable;

    struct Column {
        std::string name;
        SqlType type;
        bool notNull = false;
        bool primaryKey = false;
    };

    CreateTableStatement(SourcePos pos, std::unique_ptr<BaseTableRef> target_)
        : Statement(nodeKind, pos)
        , target(std::move(target_))
    {
    }

    std::unique_ptr<BaseTableRef> target;
    std::vector<Column> columns;
    std::vector<std::string> primaryKey; // a table constraint PRIMARY KEY (a, b)
};

/** DROP TABLE [IF EXISTS] t. */
class DropTableStatement : public Statement {
public:
    static constexpr StatementKind nodeKind = StatementKind::DropTable;

    DropTableStatement(SourcePos pos, std::unique_ptr<BaseTableRef> target_, bool ifExists_)
        : Statement(nodeKind, pos)
        , target(std::move(target_))
        , ifExists(ifExists_)
    {
    }

    std::unique_ptr<BaseTableRef> target;
    bool ifExists;
};

} // namespace db::embedded::tsql
