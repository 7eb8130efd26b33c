#pragma once

#include <QString>

// The values the program keeps per user (what Windows keeps in the current user's registry
// hive): a key path such as "KORVA\\KORVA" and named string values, stored with QSettings in
// the user's configuration folder. Nothing here touches settings of the desktop itself.
namespace UserRegistry {

// The value; empty when the key or the value is missing.
QString readString(const QString &key, const QString &name);
// Writes the value, creating the key when it is missing.
void writeString(const QString &key, const QString &name, const QString &value);

// Keeps the values in this ini file instead of the user's configuration folder (tests);
// an empty path restores the default.
void setStorePath(const QString &iniPath);

} // namespace UserRegistry
