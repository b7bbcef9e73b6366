#pragma once

#include "app/modEncryption.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"

#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace requesttest {

/** An embedded server in a temporary folder with the suite's tables and only the rows a test writes: the hospital
 *  (site "DEMO"), no switch on, and whatever users, locations and requests the test adds. */
class FixtureServer {
public:
    FixtureServer()
    {
        schema::createServer(folder().toStdString(), [](sqlite3* handle) { tsql::registerFunctions(handle); });
        m_db = std::make_unique<db::EmbeddedConnection>(folder().toStdString());
        exec("INSERT INTO INVENTORY..tbHospitalInfo (Company, Address1, ClientName, AllowWDZeroOnHand, IsWDEntered) "
             "VALUES ('FIXTURE HOSPITAL', 'NOWHERE', 'DEMO', 0, 0)");
    }

    QString folder() const { return m_dir.filePath(QStringLiteral("server")); }

    /** Runs a statement on the server (T-SQL, as the program writes it). */
    void exec(const std::string& sql) { m_db->execute(sql); }

    void site(const std::string& code) { exec("UPDATE INVENTORY..tbHospitalInfo SET ClientName = '" + code + "'"); }

    void switchOn(int key)
    {
        exec("INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue, Description) VALUES ('" + std::to_string(key)
            + "', '1', 'on')");
    }

    /** An employee who may log into the program with this password. */
    void user(
        const std::string& id, const std::string& lastName, const std::string& firstName, const std::string& password)
    {
        const std::string scrambled = modEncryption::EncryptDecrypt("E", modEncryption::kPasswordKey, password);
        exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, Password, LastName, FirstName) VALUES ('" + id + "', '"
            + scrambled + "', '" + lastName + "', '" + firstName + "')");
        exec("INSERT INTO PASSWORD..tbPasswordAccess (EmployeeID, DeptCode) VALUES ('" + id + "', '4')");
    }

    /** A location; a ward holds 1 in both kind columns, a warehouse or dispensing area 0 in its own. */
    void location(const std::string& id, const std::string& name, bool warehouse = false, bool dispensing = false)
    {
        exec("INSERT INTO INVENTORY..tbInvLocation (LocationID, Location, Status, isWarehouse, isDispensingArea) "
             "VALUES ('"
            + id + "', '" + name + "', 'A', " + (warehouse ? "0" : "1") + ", " + (dispensing ? "0" : "1") + ")");
    }

    void assign(const std::string& userId, const std::string& locationId)
    {
        exec("INSERT INTO INVENTORY..tbInvUserLocation (UserID, LocationID) VALUES ('" + userId + "', '" + locationId
            + "')");
    }

    /** Removes a table behind the program's back, so that its next statement on it fails. */
    void dropTable(const std::string& database, const std::string& table)
    {
        sqlite3* handle = nullptr;
        const std::string file = folder().toStdString() + "/" + database + ".db";
        const bool done = sqlite3_open(file.c_str(), &handle) == SQLITE_OK
            && sqlite3_exec(handle, ("DROP TABLE " + table).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        const std::string message = handle ? sqlite3_errmsg(handle) : "no handle";
        sqlite3_close(handle);
        if (!done)
            throw std::runtime_error("Cannot drop " + table + ": " + message);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::EmbeddedConnection> m_db;
};

} // namespace requesttest
