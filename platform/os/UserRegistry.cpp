#include "platform/os/UserRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace {

QString g_storePath;

std::unique_ptr<QSettings> store()
{
    if (!g_storePath.isEmpty())
        return std::make_unique<QSettings>(g_storePath, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Brenta"), QStringLiteral("registro"));
}

// "KORVA\KORVA" becomes the group "KORVA/KORVA".
QString path(const QString &key, const QString &name)
{
    QString group = key;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (group.endsWith(QLatin1Char('/')))
        group.chop(1);
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

} // namespace

namespace UserRegistry {

QString readString(const QString &key, const QString &name)
{
    return store()->value(path(key, name)).toString();
}

void writeString(const QString &key, const QString &name, const QString &value)
{
    auto s = store();
    // It keeps keys of the user's secrets (the mail settings' among them): the user's alone
    // from the moment it exists (a file rewritten later keeps its permissions).
    const QString file = s->fileName();
    if (!QFile::exists(file)) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile made(file);
        if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            made.close();
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    s->setValue(path(key, name), value);
    s->sync();
}

void setStorePath(const QString &iniPath)
{
    g_storePath = iniPath;
}

} // namespace UserRegistry
