#pragma once

#include "db/Connection.h"
#include "db/Error.h"

#include <string>
#include <vector>

namespace receivingtest {

/** A connection that passes every statement on to a real one, but for the one numbered failAt (from 1), which
 *  fails before it reaches the server. failAt 0 fails nothing and just counts. */
class FailingConnection : public db::Connection {
public:
    FailingConnection(db::Connection& real, int failAt)
        : m_real(real)
        , m_failAt(failAt)
    {
    }

    const std::vector<std::string>& statements() const { return m_statements; }

    void beginTrans() override { m_real.beginTrans(); }
    void commitTrans() override { m_real.commitTrans(); }
    void rollbackTrans() override { m_real.rollbackTrans(); }
    void lockExclusive(const std::string& resource) override { m_real.lockExclusive(resource); }
    std::string defaultDatabase() const override { return m_real.defaultDatabase(); }
    void setDefaultDatabase(const std::string& database) override { m_real.setDefaultDatabase(database); }
    std::string serverName() const override { return m_real.serverName(); }

protected:
    db::Recordset doOpen(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        check(sql);
        return m_real.open(sql, parameters);
    }

    long doExecute(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        check(sql);
        return m_real.execute(sql, parameters);
    }

private:
    void check(const std::string& sql)
    {
        m_statements.push_back(sql);
        if (static_cast<int>(m_statements.size()) == m_failAt)
            throw db::Error::fromServer("FailingConnection", "injected failure at: " + sql);
    }

    db::Connection& m_real;
    int m_failAt;
    std::vector<std::string> m_statements;
};

} // namespace receivingtest
