/*
 * Settles which folder counts as the program's: a folder set for this process wins, then
 * BRENTA_HOME, then the folder of the executable.
 */
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &overridden()
{
    static QString value;
    return value;
}
} // namespace

namespace ProgramFolder {

QString withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder;
    return folder + '/';
}

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    const QByteArray home = qgetenv("BRENTA_HOME");
    if (!home.isEmpty())
        return withTrailingSlash(QDir(QString::fromLocal8Bit(home)).absolutePath());
    QString dir;
    // Qt knows the folder only once an application object exists; before that the link
    // /proc/self/exe is followed and its last part cut, so "/opt/x/app" gives "/opt/x".
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
    return withTrailingSlash(dir);
}

bool isWindowsPath(const QString &path)
{
    const QString p = path.trimmed();
    return p.contains(QLatin1Char('\\'))
           || (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter());
}

void setPath(const QString &folder)
{
    // An empty folder removes the override.
    overridden() = withTrailingSlash(folder);
}

} // namespace ProgramFolder
