#pragma once

#include "FixtureServer.h"
#include "LoggedIn.h"
#include "app/SettingsStore.h"
#include "db/ValueParameter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/** A fixture server with all tables empty but for employee 0001 (FixtureServer::demoUser), logged in on it; each
 *  test writes only the rows it needs through db(), the current user's connection. */
class RecordServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        app::useSettingsFile(m_folder.filePath("settings.ini"));
        app::resetState();
        const QString server = m_folder.filePath("server");
        FixtureServer(server).demoUser();
        m_server = server.toStdString();
        ASSERT_EQ(logInToServer(m_server), QString());
    }

    void TearDown() override
    {
        app::resetState();
        app::useSettingsFile({});
    }

    db::Connection& db() { return app::InvConnection(); }

    /** Writes the rows of a result into a table of the same columns, each value bound with its own type. */
    void insert(const std::string& table, const db::Recordset& rows)
    {
        std::string columns;
        std::string marks;
        for (std::size_t c = 0; c < rows.fieldCount(); ++c) {
            columns += (c > 0 ? ", [" : "[") + rows.column(c).name + "]";
            marks += c > 0 ? ", ?" : "?";
        }
        for (const db::Recordset::Row& row : rows.rows()) {
            std::vector<db::Parameter> values;
            for (const db::Value& value : row)
                values.push_back(db::parameterOf(value));
            db().execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values);
        }
    }

    /** Runs CREATE or DROP on the server behind the program's back: the program's connection refuses them. */
    void changeSchema(const std::string& sql)
    {
        db::embedded::EmbeddedConnection(m_server, {}, db::embedded::EmbeddedConnection::SchemaChanges::Allowed)
            .execute(sql);
    }

private:
    QTemporaryDir m_folder;
    std::string m_server;
};

} // namespace testing_support
