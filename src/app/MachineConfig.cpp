#include "app/MachineConfig.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>

#include <stdexcept>

namespace app {

QString machineConfigPath()
{
    const QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("INVREQ_MACHINE_CONFIG"));
    return path.isEmpty() ? QStringLiteral("/etc/inventory-request/login.ini") : path;
}

SqlServerLogin readMachineSqlServerLogin(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Like a private key, a file holding a password is trusted only when no one but its owner can read it.
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        throw std::runtime_error("The machine's configuration file " + path.toStdString()
            + " holds the database password but other users can read it, so it is not used. Ask the administrator "
              "to make it readable by its owner only (chmod 600 "
            + path.toStdString() + ").");
    QSettings file(path, QSettings::IniFormat);
    return {file.value(QStringLiteral("SqlServer/UserID")).toString(),
        file.value(QStringLiteral("SqlServer/Password")).toString()};
}

} // namespace app
