#pragma once

#include "app/modEncryption.h"
#include "db/embedded/EmbeddedConnection.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

/** An embedded server with the suite's tables and only the rows a test writes through it. */
class FixtureServer {
public:
    /** A server in a temporary folder of its own, as a screen test starts the program on: the hospital (site
     *  "DEMO"), no switch on, and whatever users, locations and requests the test adds. */
    FixtureServer()
        : m_dir(std::in_place)
        , m_folder(m_dir->filePath(QStringLiteral("server")))
    {
        create();
        exec("INSERT INTO INVENTORY..tbHospitalInfo (Company, Address1, ClientName, AllowWDZeroOnHand, IsWDEntered) "
             "VALUES ('FIXTURE HOSPITAL', 'NOWHERE', 'DEMO', 0, 0)");
    }

    /** A server with every table empty in this folder, which the caller keeps. */
    explicit FixtureServer(const QString& folder)
        : m_folder(folder)
    {
        create();
    }

    QString folder() const { return m_folder; }

    /** The server's own connection, for code under test that reads through one. */
    db::Connection& connection() { return *m_db; }

    /** Runs a statement on the server (T-SQL, as the program writes it). */
    void exec(const std::string& sql) { m_db->execute(sql); }
    /** Reads rows from the server (T-SQL). */
    db::Recordset open(const std::string& sql) { return m_db->open(sql); }

    /** The rows of a statement as text: fields joined by "|", rows by ";". */
    std::string rowsOf(const std::string& sql)
    {
        const db::Recordset rows = open(sql);
        std::string text;
        for (std::size_t r = 0; r < rows.recordCount(); ++r) {
            for (std::size_t c = 0; c < rows.fieldCount(); ++c)
                text += (c > 0 ? "|" : "") + rows.at(r, c).toText();
            text += r + 1 < rows.recordCount() ? ";" : "";
        }
        return text;
    }

    void site(const std::string& code) { exec("UPDATE INVENTORY..tbHospitalInfo SET ClientName = '" + code + "'"); }

    void switchOn(int key)
    {
        exec("INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue, Description) VALUES ('" + std::to_string(key)
            + "', '1', 'on')");
    }

    /** An employee who may log into the program with this password when deptCode is 4, the program's own. */
    void user(const std::string& id, const std::string& lastName, const std::string& firstName,
        const std::string& password, const std::string& deptCode = "4")
    {
        const std::string scrambled = modEncryption::EncryptDecrypt("E", modEncryption::kPasswordKey, password);
        exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, Password, LastName, FirstName) VALUES ('" + id + "', '"
            + scrambled + "', '" + lastName + "', '" + firstName + "')");
        exec("INSERT INTO PASSWORD..tbPasswordAccess (EmployeeID, DeptCode) VALUES ('" + id + "', '" + deptCode + "')");
    }

    /** Employee 0001 (CRUZ, ANA), who logs in with the password "demo". */
    void demoUser() { user("0001", "CRUZ", "ANA", "demo"); }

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
        const std::string file = m_folder.toStdString() + "/" + database + ".db";
        const bool done = sqlite3_open(file.c_str(), &handle) == SQLITE_OK
            && sqlite3_exec(handle, ("DROP TABLE " + table).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        const std::string message = handle ? sqlite3_errmsg(handle) : "no handle";
        sqlite3_close(handle);
        if (!done)
            throw std::runtime_error("Cannot drop " + table + ": " + message);
    }

    /** Every row of every table of the four databases, as one text, read from the files (so only what is
     *  committed): what a test compares before and after an action that must leave the stored data as it was. */
    std::string everyRow() const
    {
        std::string all;
        for (const auto& database : db::embedded::schema::databaseNames()) {
            sqlite3* handle = nullptr;
            const std::string file = db::embedded::schema::databaseFile(m_folder.toStdString(), database).string();
            sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
            std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(handle, &sqlite3_close);
            for (std::string table : sortedRows(handle,
                     "SELECT name FROM sqlite_master WHERE type = 'table' "
                     "AND name NOT LIKE 'sqlite%'")) {
                table.pop_back(); // the "|" after the one column
                all += database + "." + table + "\n";
                for (const auto& row : sortedRows(handle, "SELECT * FROM \"" + table + "\""))
                    all += row + "\n";
            }
        }
        return all;
    }

private:
    void create()
    {
        db::embedded::schema::createServer(
            m_folder.toStdString(), [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
        // Fixtures shape their tables through the connection, so it allows CREATE and DROP.
        m_db = std::make_unique<db::embedded::EmbeddedConnection>(m_folder.toStdString(),
            db::embedded::tsql::FunctionSettings{}, db::embedded::EmbeddedConnection::SchemaChanges::Allowed);
    }

    // The rows of a query, each as its values followed by "|", in text order.
    static std::vector<std::string> sortedRows(sqlite3* handle, const std::string& sql)
    {
        std::vector<std::string> rows;
        const auto collect = [](void* out, int count, char** values, char**) {
            std::string row;
            for (int i = 0; i < count; ++i)
                row += std::string(values[i] ? values[i] : "NULL") + "|";
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            return 0;
        };
        if (sqlite3_exec(handle, sql.c_str(), collect, &rows, nullptr) != SQLITE_OK)
            throw std::runtime_error("Cannot read the stored rows (" + sql + "): " + sqlite3_errmsg(handle));
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::optional<QTemporaryDir> m_dir; // only when the server makes its own folder
    QString m_folder;
    std::unique_ptr<db::embedded::EmbeddedConnection> m_db;
};

} // namespace testing_support
