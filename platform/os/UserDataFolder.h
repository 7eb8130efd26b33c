#pragma once

#include <QString>

// The user's own data folder for this program (lists kept between sessions on this
// workstation), never the current working folder. Made when first asked for.
namespace UserDataFolder {
QString path();
// The path of a file in that folder.
QString filePath(const QString &name);
// Overrides the folder for this process (tests point it at a temporary folder).
void setPath(const QString &folder);
} // namespace UserDataFolder
