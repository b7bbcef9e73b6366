/*
 * Reads and writes per-user settings, addressed as application, section and key, in an INI store.
 * Each call opens the store afresh, either the user's file for that application or the one file
 * set by useSettingsFile. keyPath adds the application name as an extra prefix only in the
 * single-file case, so several applications can share that one file.
 */
#include "app/SettingsStore.h"

#include <QSettings>
#include <memory>
#include <stdexcept>

namespace app {

namespace {

// A function-local static holds the override path; it stays empty, meaning the user's store, until
// useSettingsFile sets it.
QString& settingsFile()
{
    static QString path;
    return path;
}

// A fresh QSettings is made on each call and dropped on return, so every read sees the file as it
// is now.
std::unique_ptr<QSettings> openStore(const QString& application)
{
    if (!settingsFile().isEmpty())
        return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    // One file per application name, in the user's configuration folder.
    return std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("inventory-request"), application);
}

// Example: application "Inventory Request", section "Login" and key "Server" give "Login/Server"
// in the user's store, and "Inventory Request/Login/Server" in a shared test file.
QString keyPath(const QString& application, const QString& section, const QString& key)
{
    // The file may be shared by several application names in tests: keep them apart.
    const QString prefix = settingsFile().isEmpty() ? QString() : application + QLatin1Char('/');
    return prefix + section + QLatin1Char('/') + key;
}

} // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue)
{
    const auto store = openStore(application);
    return store->value(keyPath(application, section, key), defaultValue).toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value)
{
    const auto store = openStore(application);
    store->setValue(keyPath(application, section, key), value);
    // sync is called before status is read, so a failed write to disk is reported now rather than
    // being lost when the store is destroyed.
    store->sync();
    if (store->status() != QSettings::NoError)
        throw std::runtime_error(
            "The setting " + key.toStdString() + " could not be saved in " + store->fileName().toStdString() + ".");
}

void useSettingsFile(const QString& path) { settingsFile() = path; }

} // namespace app
