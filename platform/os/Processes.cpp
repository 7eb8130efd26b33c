#include "platform/os/Processes.h"

#include "platform/os/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <map>
#include <sys/wait.h>

namespace {

struct Child
{
    QString name; // upper case, without ".exe"
};

QMutex &lock()
{
    static QMutex m;
    return m;
}

std::map<qint64, Child> &children()
{
    static std::map<qint64, Child> c;
    return c;
}

QString normalName(QString name)
{
    name = QFileInfo(name).fileName().toUpper();
    if (name.endsWith(QLatin1String(".EXE")))
        name.chop(4);
    return name;
}

bool alive(qint64 pid)
{
    // A detached child is reparented, so waitpid does not apply; signal 0 probes it. A child
    // that has ended but not yet been collected by its new parent no longer runs.
    if (::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    return end < 0 || text.mid(end + 2, 1) != "Z";
}

} // namespace

namespace Processes {

QString resolve(const QString &program)
{
    QStringList candidates{program};
    if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        candidates << program.left(program.size() - 4);
    for (const QString &c : candidates) {
        const QFileInfo direct(c);
        if (direct.isAbsolute()) {
            if (direct.isFile() && direct.isExecutable())
                return direct.absoluteFilePath();
            continue;
        }
        const QFileInfo local(ProgramFolder::path() + c);
        if (local.isFile() && local.isExecutable())
            return local.absoluteFilePath();
        const QString found = QStandardPaths::findExecutable(c);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

qint64 start(const QString &program, const QStringList &arguments)
{
    const QString path = resolve(program);
    if (path.isEmpty())
        return 0;
    qint64 pid = 0;
    if (!QProcess::startDetached(path, arguments, QString(), &pid) || pid <= 0)
        return 0;
    QMutexLocker l(&lock());
    children()[pid] = Child{normalName(path)};
    return pid;
}

int endByName(const QString &executableName)
{
    const QString wanted = normalName(executableName);
    QMutexLocker l(&lock());
    int ended = 0;
    for (auto it = children().begin(); it != children().end();) {
        if (it->second.name != wanted) {
            ++it;
            continue;
        }
        if (alive(it->first) && ::kill(pid_t(it->first), SIGTERM) == 0)
            ++ended;
        it = children().erase(it);
    }
    return ended;
}

bool isRunning(const QString &executableName)
{
    const QString wanted = normalName(executableName);
    QMutexLocker l(&lock());
    for (const auto &[pid, child] : children()) {
        if (child.name == wanted && alive(pid))
            return true;
    }
    return false;
}

} // namespace Processes
