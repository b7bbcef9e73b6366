#include "app/MachineConfig.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>

namespace app {

QString machineConfigPath()
{
    const QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("INVREQ_MACHINE_CONFIG"));
    return path.isEmpty() ? QStringLiteral("/etc/inventory-request/login.ini") : path;
}

SqlServerLogin readMachineSqlServerLogin(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    QSettings file(path, QSettings::IniFormat);
    return {file.value(QStringLiteral("SqlServer/UserID")).toString(),
        file.value(QStringLiteral("SqlServer/Password")).toString()};
}

} // namespace app
