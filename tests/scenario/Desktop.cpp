#include "Desktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSize>
#include <QThread>
#include <dlfcn.h>
#ifdef __SANITIZE_ADDRESS__
extern "C" void __asan_init();
#endif
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The guardian: it reads the folders to remove, one a line, for as long as the test process
// holds its input open; when that ends (the test process ended, however) it ends every process
// whose environment carries the marker ($1, "NAME=value"), asked to stop and then killed, and
// removes the folders. It runs in a session of its own, so that a signal sent to the test's
// process group does not end it before it has done its work, and writes nowhere (what read
// the test's output may be gone).
const char *const kGuardianScript = R"sh(
trap '' HUP PIPE
marker=$1
folders=
while IFS= read -r line; do folders="$folders
$line"; done
marked() {
    grep -lzxF -- "$marker" /proc/[0-9]*/environ 2>/dev/null | while IFS= read -r e; do
        p=${e#/proc/}; p=${p%/environ}
        read -r stat 2>/dev/null < "/proc/$p/stat" || continue
        state=${stat##*) }
        [ "${state%% *}" = Z ] || echo "$p"
    done
}
left=$(marked)
[ -n "$left" ] && kill -TERM $left 2>/dev/null
tries=0
while [ -n "$left" ] && [ $tries -lt 50 ]; do
    sleep 0.1
    left=$(marked)
    tries=$((tries + 1))
done
[ -n "$left" ] && kill -KILL $left 2>/dev/null
printf '%s\n' "$folders" | while IFS= read -r f; do [ -n "$f" ] && rm -rf -- "$f"; done
exit 0
)sh";

// Whether a process has ended (a zombie has: only its exit status is left to collect).
bool isGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    return end < 0 || text.mid(end + 2, 1) == "Z";
}

} // namespace

Desktop::Desktop() = default;

Desktop::~Desktop()
{
    endPrograms();
    for (QProcess *p : {&m_windowManager, &m_server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // The guardian ends what a process of the display may have started on its way out.
    if (m_guardianInput >= 0) {
        ::close(m_guardianInput);
        QElapsedTimer clock;
        clock.start();
        while (!isGone(m_guardianPid) && clock.elapsed() < 30000)
            QThread::msleep(20);
    }
}

QProcessEnvironment Desktop::markedEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kMarker), m_probes.path());
    if (m_number > 0)
        env.insert(QStringLiteral("DISPLAY"), display());
    return env;
}

bool Desktop::startGuardian(QString *error)
{
    // Its input is a pipe whose writing end only this process holds (closed on exec, so no
    // program started here inherits it): it reads the end of the file when this process ends.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *error = QStringLiteral("no pipe for the guardian");
        return false;
    }
    // Started apart (in a session of its own, and no child of this process), so that the
    // test runner, which ends a test that ran out of time with the processes under it, does
    // not end the guardian with it. The guardian itself carries no marker: it would end itself.
    QProcess guardian;
    guardian.setProgram(QStringLiteral("/bin/sh"));
    guardian.setArguments({QStringLiteral("-c"), QString::fromLatin1(kGuardianScript),
                           QStringLiteral("scenario-guardian"),
                           QString::fromLatin1(kMarker) + QLatin1Char('=') + m_probes.path()});
    guardian.setStandardInputFile(QStringLiteral("/proc/self/fd/%1").arg(ends[0]));
    // Nothing to say, and nowhere to say it once the test process has ended.
    guardian.setStandardOutputFile(QProcess::nullDevice());
    guardian.setStandardErrorFile(QProcess::nullDevice());
    const bool started = guardian.startDetached(&m_guardianPid);
    ::close(ends[0]);
    if (!started) {
        ::close(ends[1]);
        *error = QStringLiteral("the guardian does not start: ") + guardian.errorString();
        return false;
    }
    m_guardianInput = ends[1];
    removeAtTheEnd(m_probes.path());
    return true;
}

void Desktop::removeAtTheEnd(const QString &folder)
{
    const QByteArray line = QFile::encodeName(folder) + '\n';
    if (m_guardianInput >= 0 && ::write(m_guardianInput, line.constData(), size_t(line.size())) < 0)
        std::fprintf(stderr, "the guardian will not remove %s\n", line.constData());
}

QList<qint64> Desktop::markedProcesses(const QList<qint64> &except) const
{
    const QByteArray marker = QByteArray(kMarker) + '=' + QFile::encodeName(m_probes.path());
    QList<qint64> out;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid() || except.contains(pid))
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(marker) && !isGone(pid))
            out << pid;
    }
    return out;
}

void Desktop::endPrograms() const
{
    if (!m_probes.isValid())
        return;
    const QList<qint64> except{m_server.processId(), m_windowManager.processId()};
    QList<qint64> left = markedProcesses(except);
    for (qint64 pid : left)
        ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (!left.isEmpty() && clock.elapsed() < 10000) {
        QThread::msleep(50);
        left.removeIf([](qint64 pid) { return isGone(pid); });
    }
    // What did not stop, and what a program asked to stop started on its way out (its restart).
    for (qint64 pid : markedProcesses(except))
        ::kill(pid_t(pid), SIGKILL);
}

bool Desktop::start(QString *error)
{
    if (!m_probes.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!startGuardian(error))
        return false;
    // A display number nobody uses: its lock file is absent, and the server confirms it by
    // creating its socket (another run may take the same number at the same moment).
    for (int number = 140; number < 240; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
            || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               QStringLiteral("-noreset")});
        m_server.setProcessEnvironment(markedEnvironment());
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        if (!m_server.waitForStarted(5000)) {
            *error = QStringLiteral("Xvfb does not start: ") + m_server.errorString();
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        // The display is this server's once its lock names it: a server of another run that
        // took the same number at the same moment makes the socket too, and ours then ends
        // (slowly on a busy machine) without it. A program started on the other run's display
        // would take that run's clicks and leave its own untouched.
        const auto ours = [&] {
            QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number));
            return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
                   && lock.open(QIODevice::ReadOnly)
                   && lock.readAll().trimmed().toLongLong() == m_server.processId();
        };
        // A limit, not a pause: on a busy machine the server may take long to start.
        while (clock.elapsed() < 60000 && m_server.state() == QProcess::Running && !ours())
            QThread::msleep(50);
        if (m_server.state() != QProcess::Running || !ours()) {
            m_server.kill();
            m_server.waitForFinished(5000);
            continue;
        }
        m_number = number;
        // Windows get their size and the focus from a window manager, as on a desktop.
        m_windowManager.setProcessEnvironment(markedEnvironment());
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_windowManager.waitForStarted(5000)) {
            *error = QStringLiteral("openbox does not start");
            return false;
        }
        // The window manager manages the screen once it names itself on the root window; a
        // window shown before would be neither framed nor placed by it.
        clock.restart();
        QString check;
        while (!runTool(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                        &check)
               || !check.contains(QLatin1String("window id"))) {
            if (clock.elapsed() > 60000 || m_windowManager.state() != QProcess::Running) {
                *error = QStringLiteral("openbox does not manage the screen");
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }
    *error = QStringLiteral("no free X display");
    return false;
}

namespace {

// The libraries to preload into the program: the probe, after AddressSanitizer's runtime in a
// sanitized build (the runtime refuses to start when another library comes before it).
QString preloadList(const QString &probeLibrary)
{
#ifdef __SANITIZE_ADDRESS__
    Dl_info runtime{};
    if (dladdr(reinterpret_cast<void *>(&__asan_init), &runtime) && runtime.dli_fname)
        return QFile::decodeName(runtime.dli_fname) + QLatin1Char(':') + probeLibrary;
#endif
    return probeLibrary;
}

} // namespace

QProcessEnvironment Desktop::environment(const QString &probeLibrary) const
{
    QProcessEnvironment env = markedEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LD_PRELOAD"), preloadList(probeLibrary));
    env.insert(QStringLiteral("BRENTA_PROBE_DIR"), m_probes.path());
    // Fixed pixel sizes, as on the shop's screen.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    return env;
}

bool Desktop::xdotool(const QStringList &arguments, QString *output) const
{
    return runTool(QStringLiteral("xdotool"), arguments, output);
}

bool Desktop::runTool(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess p;
    p.setProcessEnvironment(markedEnvironment());
    p.start(program, arguments);
    if (!p.waitForFinished(20000))
        return false;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void Desktop::click(int x, int y) const
{
    // One request after the other to the X server: the button goes down where the pointer
    // was moved.
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("1")});
}

void Desktop::doubleClick(int x, int y) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("1")});
}

void Desktop::type(const QString &text) const
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

void Desktop::key(const QString &keys) const
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

bool Desktop::windowOrigin(const QString &id, QPoint *origin) const
{
    if (id.isEmpty() || id == QLatin1String("0"))
        return false;
    // xwininfo, not xdotool: xdotool's geometry of a window inside a window manager's frame
    // counts the frame's title bar twice.
    QString info;
    if (!runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &info)
        || !info.contains(QLatin1String("Map State: IsViewable")))
        return false;
    bool haveX = false, haveY = false;
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("Absolute upper-left X:")))
            origin->setX(t.section(QLatin1Char(':'), 1).trimmed().toInt(&haveX));
        else if (t.startsWith(QLatin1String("Absolute upper-left Y:")))
            origin->setY(t.section(QLatin1Char(':'), 1).trimmed().toInt(&haveY));
    }
    return haveX && haveY;
}

QStringList Desktop::windowSizes(int *widest, int *tallest) const
{
    // One call for every window: their geometries in the order found, then their names in the
    // same order, one a line (a window without a name gives an empty line).
    // A window that closes between the search and the questions about it (a wait window
    // going) fails the whole call: the listing is asked again.
    QString listing;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral(".*"),
                     QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                     QStringLiteral("%@"), QStringLiteral("getwindowname"), QStringLiteral("%@")},
                    &listing)
            && listing.contains(QLatin1String("WINDOW="))) {
            break;
        }
        listing.clear();
        QThread::msleep(100);
    }
    QList<QSize> sizes;
    QStringList names;
    for (const QString &line : listing.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("WINDOW=")))
            sizes << QSize();
        else if (line.startsWith(QLatin1String("WIDTH=")) && !sizes.isEmpty())
            sizes.last().setWidth(line.mid(6).toInt());
        else if (line.startsWith(QLatin1String("HEIGHT=")) && !sizes.isEmpty())
            sizes.last().setHeight(line.mid(7).toInt());
        else if (!line.startsWith(QLatin1String("X=")) && !line.startsWith(QLatin1String("Y="))
                 && !line.startsWith(QLatin1String("SCREEN=")))
            names << line;
    }
    QStringList out;
    int w = 0, h = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        w = std::max(w, sizes[i].width());
        h = std::max(h, sizes[i].height());
        out << QStringLiteral("%1 %2x%3")
                   .arg(names.value(i).trimmed())
                   .arg(sizes[i].width())
                   .arg(sizes[i].height());
    }
    if (widest)
        *widest = w;
    if (tallest)
        *tallest = h;
    return out;
}

qint64 Probe::newestProcess(const QString &executable) const
{
    qint64 best = 0;
    QDateTime bestTime;
    for (const QFileInfo &f : QDir(m_folder).entryInfoList(QDir::Files)) {
        const qint64 pid = f.fileName().toLongLong();
        if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
            continue;
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (QFileInfo(lines.value(1)).fileName() != executable)
            continue;
        // A process that has become a zombie is not alive.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const qsizetype end = text.lastIndexOf(')');
            if (end >= 0 && text.mid(end + 2, 1) == "Z")
                continue;
        }
        if (best == 0 || f.lastModified() > bestTime) {
            best = pid;
            bestTime = f.lastModified();
        }
    }
    return best;
}

QJsonObject Probe::ask(qint64 pid, const QString &request) const
{
    QFile file(QDir(m_folder).filePath(QString::number(pid)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString server = QString::fromUtf8(file.readLine()).trimmed();
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request.toUtf8() + '\n');
    socket.flush();
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    // A program busy with a long step answers once it processes events again.
    while (!socket.canReadLine() && clock.elapsed() < 60000
           && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(200);
    line = socket.readLine();
    return QJsonDocument::fromJson(line).object();
}
