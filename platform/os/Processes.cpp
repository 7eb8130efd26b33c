#include "platform/os/Processes.h"

#include "platform/os/ProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

namespace {

// How long an ended program is given to go before it is killed.
constexpr int kGraceMs = 2000;

struct Child
{
    QString name; // upper case, without ".exe"
    bool helper = false;
    bool ownChild = false; // a direct child: collected here with waitpid
};

QMutex &childrenLock()
{
    static QMutex m;
    return m;
}

std::map<qint64, Child> &trackedChildren()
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

bool isZombie(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    return end >= 0 && text.mid(end + 2, 1) == "Z";
}

bool processAlive(qint64 pid, const Child &child)
{
    if (child.ownChild) {
        int status = 0;
        const pid_t r = ::waitpid(pid_t(pid), &status, WNOHANG);
        if (r == pid_t(pid))
            return false; // ended, and collected now
        if (r == 0)
            return true;
        // Collected by someone else (ECHILD): probe it as any other process.
    }
    // A detached child is reparented, so waitpid does not apply; signal 0 probes it. A child
    // that has ended but not yet been collected by its new parent no longer runs.
    if (::kill(pid_t(pid), 0) != 0)
        return false;
    return !isZombie(pid);
}

// Everything the child needs, made before the fork: between fork and exec only
// async-signal-safe calls are allowed (the engine's threads may hold the allocator's lock).
struct ExecImage
{
    QByteArray path;
    std::vector<QByteArray> args;
    std::vector<QByteArray> env;
    std::vector<char *> argv;
    std::vector<char *> envp;
    int maxFd = 1024;

    ExecImage(const QString &program, const QStringList &arguments, bool helper)
    {
        path = QFile::encodeName(program);
        args.push_back(path);
        for (const QString &a : arguments)
            args.push_back(a.toLocal8Bit());
        const QByteArray parent = QByteArray(Processes::kParentPidVariable) + '=';
        for (char **e = environ; e && *e; ++e) {
            if (!QByteArray(*e).startsWith(parent))
                env.emplace_back(*e);
        }
        if (helper)
            env.push_back(parent + QByteArray::number(qint64(::getpid())));
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            maxFd = int(qMin<rlim_t>(limit.rlim_cur, 1 << 20));
    }
};

// In the child: default signal handling, no blocked signal, no inherited file beyond the
// standard three, then the program. On failure the reason goes to `errorFd`.
[[noreturn]] void execClean(const ExecImage &image, int errorFd)
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int s = 1; s < NSIG; ++s) {
        if (s != SIGKILL && s != SIGSTOP)
            ::sigaction(s, &standard, nullptr); // the C library's own signals refuse: harmless
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Every descriptor above the standard three closes at exec (the error pipe included,
    // which then tells the parent that the exec went through).
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = 3; fd < image.maxFd; ++fd)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    ::execve(image.path.constData(), image.argv.data(), image.envp.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(errorFd, &error, sizeof error);
    ::_exit(127);
}

// Reads until the other ends are closed; answers the bytes read.
ssize_t readPipe(int fd, void *buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, static_cast<char *>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

void collectChild(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// A helper: a direct child of this process. Answers its id, 0 when it could not start.
// posix_spawn starts it without copying this process's page tables as fork would (with the
// engine's cache and the screens mapped, a fork took tens of milliseconds of the caller's
// time, and every page it touched afterwards was copied): default signal handling, no
// blocked signal, no inherited file beyond the standard three, and an exec that fails is
// answered here.
pid_t spawnHelper(const ExecImage &image)
{
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
        return 0;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        ::posix_spawnattr_destroy(&attributes);
        return 0;
    }
    // Without the closing the helper would inherit the database and every other open file.
    if (::posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
        return 0;
    }
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, image.path.constData(), &actions, &attributes,
                                    const_cast<char *const *>(image.argv.data()),
                                    const_cast<char *const *>(image.envp.data()));
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : 0;
}

// A detached program: started by an intermediate process in a session of its own, which
// ends at once, so the program is nobody's child here and outlives this process.
pid_t spawnDetached(const ExecImage &image)
{
    int errors[2], ids[2];
    if (::pipe2(errors, O_CLOEXEC) != 0)
        return 0;
    if (::pipe2(ids, O_CLOEXEC) != 0) {
        ::close(errors[0]);
        ::close(errors[1]);
        return 0;
    }
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(errors[0]);
        ::close(ids[0]);
        ::setsid();
        const pid_t pid = ::fork();
        if (pid == 0)
            execClean(image, errors[1]);
        [[maybe_unused]] const ssize_t n = ::write(ids[1], &pid, sizeof pid);
        ::_exit(0);
    }
    ::close(errors[1]);
    ::close(ids[1]);
    pid_t pid = -1;
    int error = 0;
    if (middle > 0) {
        if (readPipe(ids[0], &pid, sizeof pid) != ssize_t(sizeof pid))
            pid = -1;
        if (readPipe(errors[0], &error, sizeof error) == ssize_t(sizeof error))
            pid = -1;
        collectChild(middle);
    }
    ::close(errors[0]);
    ::close(ids[0]);
    return pid > 0 ? pid : 0;
}

// Ends the processes: asks each to end, waits for them, kills those still running after
// the grace period. Answers how many were running.
int endProcesses(const std::vector<std::pair<qint64, Child>> &list)
{
    std::vector<std::pair<qint64, Child>> running;
    for (const auto &entry : list) {
        if (processAlive(entry.first, entry.second) && ::kill(pid_t(entry.first), SIGTERM) == 0)
            running.push_back(entry);
    }
    const int count = int(running.size());
    QElapsedTimer clock;
    clock.start();
    while (!running.empty()) {
        for (auto it = running.begin(); it != running.end();) {
            if (!processAlive(it->first, it->second))
                it = running.erase(it);
            else
                ++it;
        }
        if (running.empty())
            break;
        if (clock.elapsed() >= kGraceMs) {
            for (const auto &[pid, child] : running) {
                ::kill(pid_t(pid), SIGKILL);
                if (child.ownChild)
                    collectChild(pid_t(pid));
            }
            break;
        }
        QThread::usleep(500);
    }
    return count;
}

template <typename Wanted>
int endMatching(Wanted wanted)
{
    std::vector<std::pair<qint64, Child>> list;
    {
        QMutexLocker l(&childrenLock());
        for (auto it = trackedChildren().begin(); it != trackedChildren().end();) {
            if (wanted(it->second)) {
                list.emplace_back(*it);
                it = trackedChildren().erase(it);
            } else {
                ++it;
            }
        }
    }
    return endProcesses(list);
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

qint64 start(const QString &program, const QStringList &arguments, Lifetime lifetime)
{
    const QString path = resolve(program);
    if (path.isEmpty())
        return 0;
    const bool helper = lifetime == Lifetime::Helper;
    const ExecImage image(path, arguments, helper);
    const pid_t pid = helper ? spawnHelper(image) : spawnDetached(image);
    if (pid <= 0)
        return 0;
    QMutexLocker l(&childrenLock());
    trackedChildren()[pid] = Child{normalName(path), helper, helper};
    return pid;
}

int endByName(const QString &executableName)
{
    const QString wanted = normalName(executableName);
    return endMatching([&](const Child &c) { return c.name == wanted; });
}

int endHelpers()
{
    return endMatching([](const Child &c) { return c.helper; });
}

bool isRunning(const QString &executableName)
{
    const QString wanted = normalName(executableName);
    QMutexLocker l(&childrenLock());
    for (auto it = trackedChildren().begin(); it != trackedChildren().end();) {
        if (it->second.name != wanted) {
            ++it;
        } else if (processAlive(it->first, it->second)) {
            return true;
        } else {
            it = trackedChildren().erase(it);
        }
    }
    return false;
}

} // namespace Processes
