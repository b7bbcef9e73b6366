#pragma once

#include <QString>

namespace app {

/** Reads a per-user setting by application, section and key; the default when it was never saved. */
QString GetSetting(
    const QString& application, const QString& section, const QString& key, const QString& defaultValue = {});

/** Saves a per-user setting by application, section and key. Throws std::runtime_error when it cannot be written. */
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);

/** Keeps every setting in this INI file instead of the user's store (tests use a temporary file); "" restores the
 *  user's store. */
void useSettingsFile(const QString& path);

} // namespace app
