#pragma once

#include <QString>

namespace app {

/** The SQL Server login a machine is set up with, so that users need not know it. */
struct SqlServerLogin {
    QString userID;
    QString password;
};

/** Where the machine's configuration file lives: INVREQ_MACHINE_CONFIG when set, else
 *  /etc/inventory-request/login.ini. */
QString machineConfigPath();

/** Reads the [SqlServer] section (UserID, Password) of the machine's configuration file; empty when the file or
 *  the keys are missing. Throws std::runtime_error, saying how to mend it, when the file is readable by others
 *  than its owner. */
SqlServerLogin readMachineSqlServerLogin(const QString& path = machineConfigPath());

} // namespace app
