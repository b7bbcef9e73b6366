/*
 * Wraps a real db::Connection so that a test can make one chosen statement fail, as a refusing
 * server would. Transaction, lock and database-name calls pass straight through and are not
 * counted; only open and execute are logged and counted, so the number given to failAt counts only
 * those. Calling failAt clears the log, so counting starts again from that call.
 */
#pragma once

#include "db/Connection.h"
#include "db/Error.h"

#include <memory>
#include <string>
#include <vector>

namespace requesttest {

/** A real connection that fails one chosen statement, as a server would refuse it, and records every statement
 *  text it was given. */
class FailingConnection : public db::Connection {
public:
    explicit FailingConnection(std::unique_ptr<db::Connection> inner)
        : m_inner(std::move(inner))
    {
    }

    /** The statement with this 1-based number, counted from now, fails; 0 fails none. */
    void failAt(int statement)
    {
        // Clearing the log here is what makes the number count from now rather than from the start
        // of the connection.
        m_failAt = statement;
        m_statements.clear();
    }
    const std::vector<std::string>& statements() const { return m_statements; }

    void beginTrans() override { m_inner->beginTrans(); }
    void commitTrans() override { m_inner->commitTrans(); }
    void rollbackTrans() override { m_inner->rollbackTrans(); }
    void lockExclusive(const std::string& resource) override { m_inner->lockExclusive(resource); }
    std::string defaultDatabase() const override { return m_inner->defaultDatabase(); }
    void setDefaultDatabase(const std::string& database) override { m_inner->setDefaultDatabase(database); }
    std::string serverName() const override { return m_inner->serverName(); }

protected:
    db::Recordset doOpen(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        count(sql);
        return m_inner->open(sql, parameters);
    }
    long doExecute(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        count(sql);
        return m_inner->execute(sql, parameters);
    }

private:
    void count(const std::string& sql)
    {
        // The failing statement is logged before the throw, so statements() ends with its text,
        // and it never reaches the inner connection.
        m_statements.push_back(sql);
        // After the failure the count goes past m_failAt, so each failAt call makes at most one
        // statement fail.
        if (static_cast<int>(m_statements.size()) == m_failAt)
            throw db::Error::fromServer("FailingConnection", "injected failure at: " + sql);
    }

    std::unique_ptr<db::Connection> m_inner;
    int m_failAt = 0;
    std::vector<std::string> m_statements;
};

} // namespace requesttest
