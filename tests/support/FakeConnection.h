#pragma once

#include "db/Connection.h"
#include "db/Error.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/** A result built in a test: column names and rows of values. */
inline db::Recordset rows(const std::vector<std::string>& names, const std::vector<db::Recordset::Row>& values = {})
{
    std::vector<db::Column> columns;
    for (const auto& name : names)
        columns.push_back({name, db::ValueType::Text});
    return db::Recordset(columns, values);
}

/** A connection that answers exact statement texts with prepared results and records every statement it ran.
 *  A statement it was not told about fails, so a test also checks the texts the routines send. An answer given
 *  with parameter texts is only for a statement run with those values. */
class FakeConnection : public db::Connection {
public:
    void answer(const std::string& sql, db::Recordset result, const std::vector<std::string>& parameterTexts = {})
    {
        m_answers[{sql, parameterTexts}] = std::move(result);
    }
    void fail(const std::string& sql, const std::string& message) { m_failures[sql] = message; }
    /** Answers every statement it was not told about with this result: for a routine's reading of a result a
     *  server cannot give (a Null in a column the server always fills), whose statement a server test checks. */
    void answerEvery(db::Recordset result) { m_fallback = std::move(result); }

    const std::vector<std::string>& statements() const { return m_statements; }
    /** Forgets the statements run so far, such as those of a test's login. */
    void clearStatements()
    {
        m_statements.clear();
        m_parameterLists.clear();
    }
    /** The parameters each statement ran with, in the order of statements(). */
    const std::vector<std::vector<db::Parameter>>& parameterLists() const { return m_parameterLists; }

    void beginTrans() override { }
    void commitTrans() override { }
    void rollbackTrans() override { }
    void lockExclusive(const std::string&) override { }
    std::string defaultDatabase() const override { return m_database; }
    void setDefaultDatabase(const std::string& database) override { m_database = database; }
    std::string serverName() const override { return "fake-server"; }

protected:
    db::Recordset doOpen(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        m_statements.push_back(sql);
        m_parameterLists.push_back(parameters);
        if (const auto failure = m_failures.find(sql); failure != m_failures.end())
            throw db::Error::fromServer("FakeConnection", failure->second);
        std::vector<std::string> texts;
        for (const auto& parameter : parameters)
            texts.push_back(parameter.value.toText());
        auto found = m_answers.find({sql, texts});
        if (found == m_answers.end())
            found = m_answers.find({sql, {}});
        if (found != m_answers.end())
            return found->second;
        if (m_fallback)
            return *m_fallback;
        throw db::Error::fromServer("FakeConnection", "unexpected statement: " + sql);
    }

    long doExecute(const std::string& sql, const std::vector<db::Parameter>& parameters) override
    {
        return static_cast<long>(doOpen(sql, parameters).recordCount());
    }

    std::vector<db::StatementResult> doOpenResults(const std::string& sql) override { return {{doOpen(sql, {})}}; }

private:
    std::map<std::pair<std::string, std::vector<std::string>>, db::Recordset> m_answers;
    std::map<std::string, std::string> m_failures;
    std::optional<db::Recordset> m_fallback;
    std::vector<std::string> m_statements;
    std::vector<std::vector<db::Parameter>> m_parameterLists;
    std::string m_database = "INVENTORY";
};

} // namespace testing_support
