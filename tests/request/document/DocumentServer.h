/*
 * Gives each test a fresh fixture server in its own temporary folder, seeded with a hospital row,
 * two users acting for ward 30, the warehouse 20, two units, three items and the numbering
 * counters, and then logs in as 0001. The login goes through a server opener that wraps the
 * embedded connection in a FailingConnection and keeps a plain pointer to it, so a test can make a
 * statement fail or read the statement log through connection(). rowsOf turns a query into one
 * line of text for a single comparison, and requestFor builds a ward-30 request to save. App state
 * and the settings file are reset before and after each test, so no login or setting carries over
 * to the next.
 */
#pragma once

#include "FailingConnection.h"
#include "FixtureServer.h"
#include "app/AppState.h"
#include "app/HospitalInfo.h"
#include "app/SettingsStore.h"
#include "db/embedded/EmbeddedConnection.h"
#include "request/document/RequestDocument.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace requesttest {

using testing_support::FailingConnection;

/** A fixture server with a hospital, two locations, three items and the counters, logged in as 0001 on a connection
 *  that a test can make fail at any statement; 0001 and 0002 act for the ward 30. */
class DocumentServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Settings go to a file in this test's own temporary folder, so tests never share or
        // overwrite one another's settings.
        app::useSettingsFile(m_folder.filePath("settings.ini"));
        app::resetState();
        m_server = std::make_unique<testing_support::FixtureServer>(m_folder.filePath("server"));
        m_server->exec("INSERT INTO INVENTORY..tbHospitalInfo (Company, Address1, ClientName, AllowWDZeroOnHand, "
                       "IsWDEntered) VALUES ('FIXTURE HOSPITAL', 'NOWHERE', 'DEMO', 0, 0)");
        m_server->demoUser();
        m_server->user("0002", "REYES", "BEN", "demo");
        m_server->location("20", "CENTRAL WAREHOUSE", true);
        m_server->location("30", "WARD A");
        m_server->assign("0001", "30");
        m_server->assign("0002", "30");
        m_server->exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'BOX')");
        m_server->exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (2, 'PC')");
        for (const char* item :
            {"'1001', 'GAUZE', '4X4', 1", "'1002', 'SYRINGE', '5ML', 2", "'1003', 'TAPE', '1IN', 2"})
            m_server->exec(
                "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID, ItemStatus) "
                "VALUES ("
                + std::string(item) + ", 0)");
        // The counters start at known values (document sequence 40; request-order 14, change-order
        // NULL, RJEP 3, OF 7), and the numbering tests expect exactly these starting points.
        m_server->exec("INSERT INTO INVENTORY..tbInvMRISDocnum (SequenceNumber) VALUES (40)");
        m_server->exec("INSERT INTO INVENTORY..tbInvCANumber (RONumber, CONumber, RJEPNumber, OFNumber) "
                       "VALUES (14, NULL, 3, 7)");
        logIn("0001");
    }

    void TearDown() override
    {
        app::resetState();
        app::useSettingsFile({});
    }

    /** Logs in again as another employee. */
    void logIn(const std::string& employee)
    {
        const std::string folder = m_folder.filePath("server").toStdString();
        // A new user object is made on each call, so logIn replaces the earlier login instead of
        // adding to it.
        app::state().CurrentUser = std::make_unique<Tavrin_User::clsCurrentUser>();
        app::state().CurrentUser->PasswordDeptCode = "4";
        app::state().CurrentUser->setServerOpener([this](const std::string& server) {
            auto connection
                = std::make_unique<FailingConnection>(std::make_unique<db::embedded::EmbeddedConnection>(server));
            // The pointer is taken before ownership leaves with the returned unique_ptr;
            // connection() dereferences it, so it may only be used after a login has opened a
            // connection.
            m_connection = connection.get();
            return connection;
        });
        // attemptLogin gives back an empty text on success and the reason for refusal otherwise,
        // so comparing with QString() also prints any reason in the failure message.
        ASSERT_EQ(app::state().CurrentUser->attemptLogin({folder, employee, "demo", "", ""}), QString());
        modInventory::LoadHospitalInfo();
    }

    testing_support::FixtureServer& server() { return *m_server; }
    FailingConnection& connection() { return *m_connection; }
    db::Connection& db() { return app::InvConnection(); }

    /** The rows of a statement, each row's fields joined by "|", rows by ";". */
    std::string rowsOf(const std::string& sql)
    {
        const db::Recordset rows = db().open(sql);
        std::string text;
        for (std::size_t r = 0; r < rows.recordCount(); ++r) {
            if (r > 0)
                text += ";";
            for (std::size_t c = 0; c < rows.fieldCount(); ++c)
                text += (c > 0 ? "|" : "") + rows.at(r, c).toText();
        }
        return text;
    }

    /** A request from ward 30 to the warehouse 20 with these item codes, quantity 2 and cost 1.5 each. */
    static request::document::RequestDocument requestFor(std::initializer_list<const char*> items)
    {
        request::document::RequestDocument document;
        document.locationId = "20";
        document.targetLocationId = "30";
        document.remarks = "WARD STOCK";
        for (const char* item : items)
            document.lines.push_back(
                {item, std::string("ITEM ") + item, "", "2", "1.5", "3.0000", "Y", "N", "", "", std::nullopt});
        return document;
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<testing_support::FixtureServer> m_server;
    FailingConnection* m_connection = nullptr;
};

} // namespace requesttest
