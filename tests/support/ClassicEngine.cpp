/*
 * Builds a second Firebird root out of links to the installed one and gives back the environment
 * that sends a child process to it. The engine loaded in this process names the installed root;
 * the new one differs from it in its firebird.conf and in holding real copies of the intl files.
 * The process's own environment stays as it was.
 */
#include "ClassicEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <firebird/Interface.h>

namespace ClassicEngine {

QProcessEnvironment environment(const QString &folder)
{
    const QString root = QDir(folder).filePath(QStringLiteral("firebird-classic"));
    const QString lock = QDir(folder).filePath(QStringLiteral("firebird-classic-lock"));
    // The configuration file is created last, so its presence marks a root whose links and copies
    // were already attempted; later calls skip straight to the environment.
    if (!QFileInfo::exists(QDir(root).filePath(QStringLiteral("firebird.conf")))) {
        const QDir installed(QString::fromLocal8Bit(
            Firebird::fb_get_master_interface()->getConfigManager()->getRootDirectory()));
        QDir().mkpath(root);
        QDir().mkpath(lock);
        const QStringList entries =
            installed.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QString &entry : entries) {
            // A link named firebird.conf would make the write below go through to the installed
            // file.
            if (entry == QLatin1String("firebird.conf") || entry == QLatin1String("intl"))
                continue;
            QFile::link(installed.filePath(entry), QDir(root).filePath(entry));
        }
        // The character sets are found only as files of the root's own folder, not through
        // links to the installed ones.
        const QDir intl(installed.filePath(QStringLiteral("intl")));
        QDir(root).mkpath(QStringLiteral("intl"));
        for (const QString &entry : intl.entryList(QDir::Files))
            QFile::copy(intl.filePath(entry), QDir(root).filePath(QStringLiteral("intl/") + entry));
        QFile installedConf(installed.filePath(QStringLiteral("firebird.conf")));
        QByteArray conf =
            installedConf.open(QIODevice::ReadOnly) ? installedConf.readAll() : QByteArray();
        // The leading line break keeps the setting on a line of its own when the installed text
        // ends without one.
        conf += "\nServerMode = Classic\n";
        QFile own(QDir(root).filePath(QStringLiteral("firebird.conf")));
        if (own.open(QIODevice::WriteOnly))
            own.write(conf);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace ClassicEngine
