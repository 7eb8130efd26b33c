/*
 * Announces a window to other processes through a lock file and a state file beside it, and
 * answers questions about it from the same files. The beacon takes the lock, then writes "1" or
 * "0" whenever the window's enabled state changes; findEnabled checks the lock first and reads the
 * state only if it is held. Both sides derive the path from title and folder, so setFolder has to
 * run before a beacon is made.
 */
#include "platform/ui/TopLevelWindows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

namespace {

QString g_folder;

QString folder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString statePath(const QString &lockPath)
{
    return lockPath + QStringLiteral(".estado");
}

} // namespace

namespace TopLevelWindows {

void setFolder(const QString &path)
{
    g_folder = path;
}

QString announcementPath(const QString &title)
{
    // Hashing gives a file name of fixed length whatever characters the title holds.
    const QByteArray digest =
        QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(folder()).filePath(QStringLiteral("brenta-janela-%1.lock")
                                       .arg(QString::fromLatin1(digest)));
}

bool findEnabled(const QString &title)
{
    const QString path = announcementPath(title);
    if (!QFile::exists(path))
        return false;
    QLockFile probe(path);
    // Only a lock whose program is gone is stale, however long the program has been running.
    probe.setStaleLockTime(0);
    // Taking the lock means nobody holds it: the announcing program is gone.
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    // An error other than a held lock, such as missing permission, counts as not announced.
    if (probe.error() != QLockFile::LockFailedError)
        return false;
    QFile state(statePath(path));
    if (!state.open(QIODevice::ReadOnly))
        return false;
    return state.readAll().startsWith('1');
}

} // namespace TopLevelWindows

// The title is read once, so a later change of it does not move the announcement. If another
// holder has the lock, this beacon writes nothing and watches nothing.
WindowBeacon::WindowBeacon(QWidget *window)
    : QObject(window),
      m_window(window),
      m_path(TopLevelWindows::announcementPath(window->windowTitle())),
      m_lock(std::make_unique<QLockFile>(m_path))
{
    // Stale locks of programs that are gone are taken over; one of a running program stays.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        writeState();
        window->installEventFilter(this);
    }
}

WindowBeacon::~WindowBeacon()
{
    if (m_lock->isLocked()) {
        // Removed while the lock is still held; after unlocking, the file could already belong to
        // the next holder.
        QFile::remove(statePath(m_path));
        m_lock->unlock();
    }
}

bool WindowBeacon::announced() const
{
    return m_lock->isLocked();
}

bool WindowBeacon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::EnabledChange)
        writeState();
    return QObject::eventFilter(watched, event);
}

void WindowBeacon::writeState()
{
    // QSaveFile replaces the file on commit, so a reader does not meet a half-written state.
    QSaveFile state(statePath(m_path));
    if (!state.open(QIODevice::WriteOnly))
        return;
    state.write(m_window && m_window->isEnabled() ? "1" : "0");
    state.commit();
}
