/*
 * Answers the user's data folder and asks for its creation at each call, so a folder deleted
 * meanwhile is made again. An empty override brings back Qt's local data location.
 */
#include "platform/os/UserDataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &overriddenUserDataFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString UserDataFolder::path()
{
    QString folder = overriddenUserDataFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    return folder;
}

QString UserDataFolder::filePath(const QString &name)
{
    return QDir(path()).filePath(name);
}

void UserDataFolder::setPath(const QString &folder)
{
    overriddenUserDataFolder() = folder;
}
