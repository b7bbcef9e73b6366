#pragma once

#include "db/Connection.h"
#include "db/Error.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/** A real connection that fails one chosen statement before it reaches the server, as a server would refuse it,
 *  and records every statement text it was given. */
class FailingConnection : public db::Connection {
public:
    /** Passes statements on to inner, which the caller keeps; the statement numbered failAt (from 1) fails. */
    explicit FailingConnection(db::Connection& inner, int failAt = 0)
        : m_inner(inner)
        , m_failAt(failAt)
    {
    }
    explicit FailingConnection(std::unique_ptr<db::Connection> inner)
        : m_owned(std::move(inner))
        , m_inner(*m_owned)
    {
    }

    /** The statement with this 1-based number, counted from now, fails; 0 fails none. */
    void failAt(int statement)
    {
        m_failAt = statement;
        m_statements.clear();
        m_committed = false;
        m_failedAfterCommit = false;
    }
    const std::vector<std::string>& statements() const { return m_statements; }
    /** Whether the chosen statement was reached, so that it failed. */
    bool failed() const { return m_failAt > 0 && static_cast<int>(m_statements.size()) >= m_failAt; }
    /** Whether a transaction was committed before the chosen statement failed: the failure came after the work. */
    bool failedAfterCommit() const { return m_failedAfterCommit; }

    void interrupt() override { m_inner.interrupt(); }
    void beginTrans() override { m_inner.beginTrans(); }
    void commitTrans() override
    {
        m_inner.commitTrans();
        m_committed = true;
    }
    void rollbackTrans() override { m_inner.rollbackTrans(); }
    void lockExclusive(const std::string& resource) override { m_inner.lockExclusive(resource); }
    std::string defaultDatabase() const override { return m_inner.defaultDatabase(); }
    void setDefaultDatabase(const std::string& database) override { m_inner.setDefaultDatabase(database); }
    std::string serverName() const override { return m_inner.serverName(); }

protected:
    db::Recordset doOpen(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        count(sql);
        return m_inner.open(sql, parameters);
    }
    long doExecute(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        count(sql);
        return m_inner.execute(sql, parameters);
    }
    std::vector<db::StatementResult> doOpenResults(const std::string& sql) override
    {
        count(sql);
        return m_inner.openResults(sql);
    }
    db::Recordset doOpenReadOnly(const std::string& sql) override
    {
        count(sql);
        return m_inner.openReadOnly(sql);
    }

private:
    void count(const std::string& sql)
    {
        m_statements.push_back(sql);
        if (static_cast<int>(m_statements.size()) != m_failAt)
            return;
        m_failedAfterCommit = m_committed;
        throw db::Error::fromServer("FailingConnection", "injected failure at: " + sql);
    }

    std::unique_ptr<db::Connection> m_owned;
    db::Connection& m_inner;
    int m_failAt = 0;
    std::vector<std::string> m_statements;
    bool m_committed = false;
    bool m_failedAfterCommit = false;
};

} // namespace testing_support
