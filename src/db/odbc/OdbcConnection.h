#pragma once

#include "db/Connection.h"
#include "db/odbc/OdbcHandle.h"

#include <mutex>
#include <string>
#include <vector>

namespace db {

/** A connection through the ODBC driver manager, meant for SQL Server through FreeTDS (any ODBC driver works).
 *  Statement texts reach the server unchanged; text travels as UTF-8. */
class OdbcConnection : public Connection {
public:
    /** Connects with an ODBC connection string ("Driver=FreeTDS;Server=host;Port=1433;UID=u;PWD=p;..."). Throws
     *  Error with the driver's messages when the connection fails. */
    explicit OdbcConnection(std::string connectionString);
    /** Rolls back an open transaction and disconnects. */
    ~OdbcConnection() override;

    /** Starts a transaction; throws Error when one is already open. */
    void beginTrans() override;
    /** Commits the open transaction; throws Error when none is open or the commit fails (the transaction then
     *  stays open so that it can be rolled back). */
    void commitTrans() override;
    /** Rolls back the open transaction; throws Error when none is open or the rollback fails. */
    void rollbackTrans() override;
    /** SQL Server's application lock (sp_getapplock, exclusive, owned by the transaction), waiting up to 30
     *  seconds for another holder; throws Error when it is not granted. */
    void lockExclusive(const std::string& resource) override;

    /** The current catalog as the server reports it; for drivers without catalogs, the last one set. */
    std::string defaultDatabase() const override;
    /** Switches the current catalog; throws Error when the server refuses. Drivers without catalogs only
     *  remember the name. */
    void setDefaultDatabase(const std::string& database) override;

    /** The server's name as the driver reports it, else the connection string's Server part. */
    std::string serverName() const override;

    /** Cancels the running statement (SQLCancel); its call throws db::Interrupted. */
    void interrupt() override;

    /** The statement running on the connection, which interrupt() cancels. */
    struct Running {
        std::mutex lock; // held while the statement is set, cleared or cancelled, so it is never freed under SQLCancel
        void* statement = nullptr;
    };

protected:
    Recordset doOpen(const std::string& sql, const std::vector<Parameter>& parameters) override;
    long doExecute(const std::string& sql, const std::vector<Parameter>& parameters) override;
    std::vector<StatementResult> doOpenResults(const std::string& sql) override;

private:
    void setAutoCommit(bool on);

    std::string m_serverPart; // the Server= part of the connection string, never its password
    odbc::OdbcHandle m_environment;
    odbc::OdbcHandle m_connection; // declared after the environment, so freed before it
    bool m_connected = false;
    bool m_inTransaction = false;
    std::string m_rememberedDatabase;
    Running m_running;
};

} // namespace db
